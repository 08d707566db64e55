/*
 * Shows the boss groups as locked or open and leads from an open one to the car choice. The page
 * fills cells already present in the list, in table order. Showing the window saves the ad
 * manager's current scene and switches it to boss; CloseList puts the old one back unless Choose
 * has set clickPlay, so the boss scene stays current during the car choice.
 */
#include "ui/screens/boss/BossSelectBossWindow.h"

#include "channel/ads/AdSdkManager.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Loader.h"
#include "engine/ui/TextField.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/save/Archive.h"
#include "ui/framework/UILayer.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/bindings/MainBossSelectBossWindowCollect.h"
#include "ui/framework/bindings/MainSelectBossItem1Collect.h"

BossSelectBossWindow::BossSelectBossWindow() : BoundWindow("BossSelectBossWindow") {}
BossSelectBossWindow::~BossSelectBossWindow() = default;

void BossSelectBossWindow::OnPageBuilt() {
    uis->closeBtn->clicked.Set([this] { CloseList(); });
    engine::ui::ListView* list = uis->bossList.Get();
    const auto& groups = ConfigsManager::Instance().bossSelectSet.getList();
    // The saved level is one below the tier compared here: a group unlocking at 3 is locked at
    // saved level 1 (tier 2) and open at 2 (tier 3).
    const int tier = Archive::GetDuanWeiLevel() + 1;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        auto* panel =
            list ? dynamic_cast<engine::ui::Panel*>(list->GetChildAt(static_cast<int>(i))) : nullptr;
        // Cells are not created here, so the first group without one ends the loop.
        if (!panel) {
            engine::Log::Error("BossSelectBossWindow: fewer cells than boss groups");
            break;
        }
        const bossSelectItem& group = *groups[i];
        MainSelectBossItem1Collect cell(panel);
        cell.SetText(UIManager::Singleton().curLanguage);
        const bool locked = tier < group.unlockLevel();
        if (cell.stateCtr) cell.stateCtr->SetSelectedPage(locked ? "lock" : "unlock");
        cell.nameTxt->SetText(TableExtension::GetLanguageText(group.name()));
        cell.bgLoader->SetUrl(UIManager::GetItemUrl("Main", group.bgName()));
        cell.lockBtn->SetTitle(TableExtension::GetLanguageTextFormat(UnlockTierText, group.unlockLevel()));
        // Cleared for every cell and set only for open ones, so a locked cell is left without a
        // handler.
        cell.tiaozhanBtn->clicked.Clear();
        const int id = group.id();
        if (!locked) cell.tiaozhanBtn->clicked.Set([this, id] { Choose(id); });
    }
}

void BossSelectBossWindow::OnShown() {
    if (AdSdkManager* ads = AdSdkManager::Instance()) {
        ads->ShowInter();
        ads->HideGameClubButton();
        // The current scene must be stored before the next line overwrites it.
        ads->SetPreivousScene(ads->CurrentScene());
        ads->SetCurrentScene(AdSdkManager::SceneName::boss);
    }
}

void BossSelectBossWindow::OnHide() {
    if (AdSdkManager* ads = AdSdkManager::Instance()) {
        ads->ShowGameClubButton();
        ads->ShowInter();
    }
}

void BossSelectBossWindow::Choose(int groupId) {
    // Set before CloseList reads it. The group is also saved before the car window opens, because
    // that page reads its boss from Archive.
    clickPlay = true;
    Archive::SetSelectBoss(groupId);
    UIManager::Singleton().Open("BossSelectHostCarWindow", UILayer::HUD1);
    CloseList();
}

void BossSelectBossWindow::CloseList() {
    if (!clickPlay)
        if (AdSdkManager* ads = AdSdkManager::Instance()) ads->SetCurrentScene(ads->PreivousScene());
    // Reset so that a later plain close restores the scene again.
    clickPlay = false;
    CloseSelf();
}
