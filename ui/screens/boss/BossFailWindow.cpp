/*
 * Pays and shows the rewards of a lost boss fight while the page is built, so neither button pays
 * anything. Revive resumes the running level after a video; Exit reports the loss, closes the
 * battle window and returns to the lobby.
 */
#include "ui/screens/boss/BossFailWindow.h"

#include "channel/ads/AdSceneId.h"
#include "channel/ads/AdSdkManager.h"
#include "engine/ui/Button.h"
#include "foundation/save/Archive.h"
#include "gameplay/level/LevelRuntime.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/bindings/MainBossFailWindowCollect.h"
#include "ui/screens/boss/BossWindowKit.h"

BossFailWindow::BossFailWindow() : BoundWindow("BossFailWindow") {}
BossFailWindow::~BossFailWindow() = default;

void BossFailWindow::OnPageBuilt() {
    uis->adBtn->clicked.Set([this] { Revive(); });
    uis->exitBtn->clicked.Set([this] { Exit(); });
    const bossItem* boss = Archive::GetBossCfg();
    BossWindowKit::FillRewards(uis->rewardList.Get(), boss);
    // Without a boss the list is empty and nothing is paid.
    for (const RewardItem& reward : BossWindowKit::Rewards(boss, 1))
        Archive::AddItemCount(reward.itemId, reward.count);
}

void BossFailWindow::Revive() {
    AdSdkManager* ads = AdSdkManager::Instance();
    if (!ads) return;
    engine::Handle<BossFailWindow> self(this);
    ads->ShowVideo(AdSceneId::BossContinue, [self] {
        BossFailWindow* window = self.Get();
        // The flag lets one window revive the car once, even if the video answers again. A window
        // closed during the video revives nothing.
        if (!window || window->IsClose() || window->revived) return;
        window->revived = true;
        window->CloseSelf();
        if (LevelRuntime* level = LevelRuntime::Singleton()) level->Rebirth();
    });
}

void BossFailWindow::Exit() {
    if (AdSdkManager* ads = AdSdkManager::Instance()) ads->ReportLevelEnd(false);
    CloseSelf();
    UIManager::Singleton().Close("BattleWindow");
    BossWindowKit::BackToLobby();
}
