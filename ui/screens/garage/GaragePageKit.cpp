/*
 * Shared helpers for the garage pages: reading tuning rows, checking for a video and filling item
 * icons. Missing rows, SDK or panels yield an empty result, false or no action.
 */
#include "ui/screens/garage/GaragePageKit.h"

#include <string>

#include "channel/sdk/TolvoSdk.h"
#include "engine/core/Log.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Panel.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerExtension.h"

// Returns null after logging when the row is absent, so callers test the result, as GarageCarIds
// does.
const AnythingItem* GaragePageKit::Tuning(AnythingId id) {
    const AnythingItem* row = Tables().AnythingSet.GetItem(id);
    if (!row) engine::Log::Error("大厅页面: 缺少配置行 AnythingSet " + std::to_string(static_cast<int>(id)));
    return row;
}

std::vector<std::int32_t> GaragePageKit::GarageCarIds() {
    const AnythingItem* row = Tuning(AnythingId::GarageCars);
    return row ? row->intArray() : std::vector<std::int32_t>{};
}

bool GaragePageKit::VideoReady() {
    // The instance check comes first so that the pointer is not followed without an SDK.
    return TolvoSdk::HasInstance() && TolvoSdk::Instance()->GetVideoFlag();
}

bool GaragePageKit::VideoReadyOrTip(UIManager& uimgr) {
    if (VideoReady()) return true;
    UIManagerExtension::ShowTip(uimgr, std::string(kNoVideoTip));
    return false;
}

// The two loaders are independent: a cell with only one of them still gets that one filled.
void GaragePageKit::FillItemLoaders(engine::ui::Panel* cell, const itemItem& item) {
    if (!cell) return;
    if (auto* icon = cell->GetChild<engine::ui::Loader>("iconLoader"))
        icon->SetUrl(UIManager::GetItemUrl("Main", item.icon()));
    if (auto* bg = cell->GetChild<engine::ui::Loader>("bgLoader"))
        bg->SetUrl(UIManager::GetItemUrl("Main", item.bgIcon()));
}
