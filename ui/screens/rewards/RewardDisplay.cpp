/*
 * Looks up item rows in the design tables and builds components of the package "Main"; either
 * result can be null, so callers test it before use.
 */
#include "ui/screens/rewards/RewardDisplay.h"

#include "engine/core/Log.h"
#include "engine/ui/Panel.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "ui/framework/UIManager.h"

const itemItem* RewardDisplay::ItemRow(std::int32_t itemId) {
    return ConfigsManager::Instance().itemSet.GetItem(itemId);
}

engine::ui::WidgetPtr<engine::ui::Panel> RewardDisplay::CreateComponent(const std::string& resName) {
    engine::ui::WidgetPtr<engine::ui::Panel> made = UIManager::CreateUIPage("Main", resName, false);
    if (!made) engine::Log::Error("UI包缺少组件: Main/" + resName);
    return made;
}
