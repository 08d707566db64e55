#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/UITypes.h"

namespace engine::ui {
class Panel;
}
class itemItem;

// What the reward displays share: item rows and the components they make.
class RewardDisplay {
public:
    RewardDisplay() = delete;

    // The item's design row; none for an id without one.
    static const itemItem* ItemRow(std::int32_t itemId);
    // A component of package "Main"; none (with a log line) when the package lacks it.
    static engine::ui::WidgetPtr<engine::ui::Panel> CreateComponent(const std::string& resName);
};
