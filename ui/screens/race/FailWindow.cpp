/*
 * Settles a lost level of the normal mode. OnShown works out the kill coins, shows them and starts
 * the countdown; the end of the countdown, a granted video and the become-stronger button all lead
 * to Back, which pays and closes. The member `left` is shared by these paths, so that Back pays
 * once whichever comes first. Asking for a video stops the countdown, and an answer without a
 * grant starts it again from full.
 */
#include "ui/screens/race/FailWindow.h"

#include "channel/ads/AdSceneId.h"
#include "channel/ads/AdSdkManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextField.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/save/Archive.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "foundation/timing/TweenTimers.h"
#include "gameplay/level/LevelRuntime.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WindowLiveness.h"
#include "ui/framework/bindings/MainFailWindowCollect.h"
#include "ui/screens/common/GuideManger.h"
#include "ui/screens/race/EndWindow.h"

FailWindow::FailWindow() : BoundWindow("FailWindow") {}

FailWindow::~FailWindow() = default;

bool FailWindow::IsDiamondLevel() const {
    return levelcfg && levelcfg->type() != LevelType::Normal;
}

void FailWindow::OnPageBuilt() {
    uis->adBtn->clicked.Set([this] { OnAd(); });
    uis->bianqiangBtn->clicked.Set([this] { OnBeStronger(); });
}

void FailWindow::OnShown() {
    levelcfg = Archive::GetCurLevelItem();
    if (!uis) return;
    const LevelRuntime* runtime = LevelRuntime::Singleton();
    const LevelStatistics* stats = runtime ? runtime->statistics.get() : nullptr;
    if (IsDiamondLevel()) {
        totalBaseReward = 0;
        uis->levelTypeCtr->SetSelectedPage("diamond");
    } else {
        // Coins are the table's value per kill times the kills: a value of 10 and 7 kills give 70.
        // A missing row, runtime or statistics counts as 0.
        const AnythingItem* perKill = ConfigsManager::Instance().AnythingSet.GetItem(AnythingId::KillCoins);
        totalBaseReward = (perKill ? perKill->intValue() : 0) * (stats ? stats->killAICount : 0);
        uis->levelTypeCtr->SetSelectedPage("normal");
    }
    uis->rewardCountTxt->SetText(std::to_string(totalBaseReward));
    startCooldown();
    deadReason = stats ? stats->hostDeadReason : 0;
    if (deadReason == 1) GuideManger::Singleton().OpenGuide(uis->bianqiangBtn.Get(), "bianqiang");
}

// The countdown is registered under the page's root, so the same root is the key that cancels it.
void FailWindow::cancelCooldown() {
    if (uis) TweenTimers::cancel(uis->root.Get());
}

void FailWindow::startCooldown() {
    if (!uis) return;
    // Drops a countdown that is still running, so two of them never both end in BackToLevelStart.
    cancelCooldown();
    engine::ui::Image* ring = uis->countdownImage.Get();
    ring->SetFillAmount(1);
    engine::Handle<engine::ui::Image> image(ring);
    const engine::Tween countdown = TweenTimers::value(uis->root.Get(), 1, 0, kCountdownSeconds);
    // Linear easing makes the ring shrink evenly over the 10 seconds: after 4 of them the fill is
    // 0.6.
    countdown.SetEase(engine::Ease::Linear)
        .OnUpdate([image, countdown] {
            if (engine::ui::Image* i = image.Get()) i->SetFillAmount(countdown.FloatValue());
        })
        .OnComplete([this] { BackToLevelStart(); });
}

void FailWindow::BackToLevelStart() {
    UIManager::Singleton().Close("BattleWindow");
    Back();
    LogicSceneManager::Singleton().SendMessage("ReStart");
}

void FailWindow::Back() {
    if (left) return;
    // Set before paying and closing, so a call that comes in during either returns at once.
    left = true;
    // A diamond level pays no coins here; its total is 0, and the report below still goes out with
    // that 0.
    if (!IsDiamondLevel()) Archive::AddCoin(totalBaseReward);
    if (AdSdkManager* ads = AdSdkManager::Instance())
        ads->ReportResConsume(EndWindow::RewardReason, totalBaseReward, 2, 1);
    CloseSelf();
}

void FailWindow::OnAd() {
    if (left) return;
    // The countdown must not run out behind the video, or the level would restart while the player
    // is still earning the revival.
    cancelCooldown();
    AdSdkManager* ads = AdSdkManager::Instance();
    if (!ads) {
        startCooldown();
        return;
    }
    // The answers can come after the window is gone, so they hold a handle and look the window up
    // again instead of keeping `this`.
    engine::Handle<FailWindow> self(this);
    ads->ShowVideo(
        IsDiamondLevel() ? AdSceneId::BonusContinue : AdSceneId::NormalContinue,
        [self] {
            FailWindow* window = self.Get();
            // A second answer, or one after the screen closed, revives nothing.
            if (!WindowLiveness::IsLive(window) || window->left) return;
            // Pays and closes first, then revives the car; no "ReStart" is sent, as that would
            // begin the level anew.
            window->Back();
            if (LevelRuntime* runtime = LevelRuntime::Singleton()) runtime->Rebirth();
            if (AdSdkManager* manager = AdSdkManager::Instance()) manager->ShowBanner(true);
        },
        [self] {
            FailWindow* window = self.Get();
            if (WindowLiveness::IsLive(window) && !window->left) window->startCooldown();
        });
}

void FailWindow::OnBeStronger() {
    if (left) return;
    if (AdSdkManager* ads = AdSdkManager::Instance()) ads->ReportLevelEnd(false);
    UIManager& uimgr = UIManager::Singleton();
    uimgr.Close("BattleWindow");
    // Copied before Back closes the window, so the guide check at the end reads no member after
    // the close.
    const int reason = deadReason;
    Back();
    LogicSceneManager::Singleton().SendMessage("ReStart");
    uimgr.SendMessage("MainWindow", 2);
    if (reason == 1) GuideManger::Singleton().OpenGuide("MainWindow/CarsPage/baoyangBtn", "bianqiang1");
}
