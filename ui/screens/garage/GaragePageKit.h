#pragma once

#include <cstdint>
#include <vector>

#include "foundation/design_tables/ConfigsManager.h"

namespace engine::ui {
class Panel;
}
class UIManager;

// What the lobby's garage and shop pages share: the design tables, the tuning rows, the garage car
// list, the rewarded-video check with its refusal tip, and item pictures on a cell.
class GaragePageKit {
public:
    GaragePageKit() = delete;

    // The tip both pages show when no rewarded video is ready.
    static constexpr const char* kNoVideoTip = "尚未准备广告";

    static const ConfigsManager& Tables() { return ConfigsManager::Instance(); }
    // A tuning row; none, with an error line, when the design data lacks it.
    static const AnythingItem* Tuning(AnythingId id);
    // The garage cars in list order; empty, with an error line, without their tuning row.
    static std::vector<std::int32_t> GarageCarIds();
    // A rewarded video is ready; when none is, the refusal tip shows.
    static bool VideoReadyOrTip(UIManager& uimgr);
    static bool VideoReady();
    // The loaders "iconLoader" and "bgLoader" of an item cell, from package "Main".
    static void FillItemLoaders(engine::ui::Panel* cell, const itemItem& item);
};
