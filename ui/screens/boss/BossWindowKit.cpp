/*
 * Turns a boss's reward ids into list cells or payable amounts, and holds the shared route back to
 * the lobby. FillRewards only displays and Rewards only computes; paying is left to the caller.
 */
#include "ui/screens/boss/BossWindowKit.h"

#include "engine/core/Log.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Panel.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "ui/framework/UILayer.h"
#include "ui/framework/UIManager.h"

void BossWindowKit::FillRewards(engine::ui::ListView* list, const bossItem* boss) {
    if (!list) return;
    // Cleared before the boss is tested, so a null boss leaves an empty list and not the previous
    // cells.
    list->RecycleAll();
    if (!boss) return;
    for (const int rewardId : boss->rewardIds())
        UIManagerExtension::SetItemInfoByRewardId(dynamic_cast<engine::ui::Panel*>(list->AddPooledRow()),
                                                  rewardId);
}

UIManagerExtension::RewardList BossWindowKit::Rewards(const bossItem* boss, int multiplier) {
    UIManagerExtension::RewardList rewards;
    if (!boss) return rewards;
    for (const int rewardId : boss->rewardIds()) {
        const RewardItemItem* row = ConfigsManager::Instance().RewardItemSet.GetItem(rewardId);
        // The empty test protects front() below, which is undefined on an empty vector.
        if (!row || row->count().empty()) {
            engine::Log::Error("boss " + std::to_string(boss->id()) + ": reward " + std::to_string(rewardId) +
                               " has no row or no count");
            continue;
        }
        // Only the first count is used: counts {10, 20} with multiplier 2 give 20.
        rewards.push_back({row->itemId(), row->count().front() * multiplier});
    }
    return rewards;
}

void BossWindowKit::BackToLobby() {
    LogicSceneManager& scenes = LogicSceneManager::Singleton();
    // The scene is entered before it is told to load, and the car choice opens last.
    scenes.EnterScene("MainScene");
    scenes.SendMessage("LoadLevel");
    UIManager::Singleton().Open("BossSelectHostCarWindow", UILayer::HUD1);
}
