/*
 * Settles a finished level: it works out a base reward, lets the player multiply it by stopping a
 * moving flag, and pays it into the save. OnShown sets the base and starts a timer that keeps
 * sampling the flag. From there either ad() leads to onAdEnd, which pays the multiplied sum, or
 * onNoThank pays the plain base. Both check and set paid, so one window pays by one route only.
 * Either way ends in close(), which shuts the race display too and asks for the next level.
 */
#include "ui/screens/race/EndWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "channel/ads/AdSceneId.h"
#include "channel/ads/AdSdkManager.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Image.h"
#include "engine/ui/Loader.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Transition.h"
#include "engine/ui/WidgetTweens.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "foundation/save/Archive.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "foundation/timing/TweenTimers.h"
#include "gameplay/actors/Actor.h"
#include "gameplay/level/LevelRuntime.h"
#include "ui/framework/PanelParts.h"
#include "ui/framework/UILayer.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WindowLiveness.h"
#include "ui/framework/bindings/MainEndWindowCollect.h"

namespace {

constexpr int kCoinSound = 1006;
constexpr int kDiamondSound = 1007;
constexpr float kSampleSeconds = 0.04f;
// The longest icon flight is 0.3 seconds out and 1.44 back, 1.74 in all, so shares paid on landing
// arrive before the window closes. Longer flights need a longer wait here.
constexpr float kCloseAfterGrant = 2;
constexpr float kBlueprintOfferDelay = 1.4f;

const AnythingItem* Tuning(AnythingId id) {
    return ConfigsManager::Instance().AnythingSet.GetItem(id);
}

// The three multipliers (centre, middle, outer) of the level's kind; 1 where the row is short.
float Multiplier(bool diamond, int zone) {
    const AnythingItem* row =
        Tuning(diamond ? AnythingId::DiamondRewardMultipliers : AnythingId::NormalRewardMultipliers);
    if (!row || zone < 0 || zone >= static_cast<int>(row->floatArray().size())) return 1;
    return row->floatArray()[static_cast<std::size_t>(zone)];
}

AdSdkManager* Ads() {
    return AdSdkManager::Instance();
}

engine::ui::Transition* FlagMove(MainEndWindowCollect& uis) {
    return uis.multBar.root->GetTransition("flagMove");
}

}  // namespace

EndWindow::EndWindow() : BoundWindow("EndWindow") {}

EndWindow::~EndWindow() = default;

int EndWindow::Zone(float d) {
    if (d <= 0.158f) return 0;
    if (d <= 0.357f) return 1;
    return 2;
}

int EndWindow::CoinReward(int rank, int kills) {
    const AnythingItem* byRank = Tuning(AnythingId::RankCoins);
    const AnythingItem* perKill = Tuning(AnythingId::KillCoins);
    int coins = 0;
    if (byRank && !byRank->intArray().empty()) {
        const auto& list = byRank->intArray();
        // Ranks count from 1, and any beyond the list take its last entry. With a list of 100, 60,
        // 30 and 5 coins per kill, rank 5 with 2 kills earns 30 + 10 = 40.
        const int at = std::clamp(rank - 1, 0, static_cast<int>(list.size()) - 1);
        coins = list[static_cast<std::size_t>(at)];
    }
    return coins + (perKill ? perKill->intValue() : 0) * kills;
}

std::string EndWindow::FloatText(float value) {
    char text[32];
    // This format drops trailing zeros, so 2.0 reads "2" and 1.5 stays "1.5".
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return text;
}

engine::ui::Panel* EndWindow::WindowRoot() const {
    return uis ? uis->root.Get() : nullptr;
}

// Without a level row the level counts as a normal one and pays coins.
bool EndWindow::IsDiamondLevel() const {
    return levelcfg && levelcfg->type() != LevelType::Normal;
}

void EndWindow::OnPageBuilt() {
    // Reacts to the finger going down, not to the finished click, so the flag stops at the moment
    // of the press.
    uis->endBtn->touchBegan.Set([this] { ad(); });
    uis->closeBtn->clicked.Set([this] { onNoThank(); });
    // The key is read before it is written. The answer is kept in isFirst, which lets ad() pay
    // without a video and hides the ad icon.
    isFirst = !engine::Prefs::HasKey(FirstEndKey);
    engine::Prefs::SetInt(FirstEndKey, 1);
    engine::Prefs::Save();
    const LevelRuntime* runtime = LevelRuntime::Singleton();
    // After a level with a try-out car, the blueprint shop is offered with a short delay. The call
    // is tied to the root, so hiding the window first cancels it.
    if (runtime && runtime->tryOutCarId > 0)
        TweenTimers::delayedCall(WindowRoot(), kBlueprintOfferDelay,
                                 [] { UIManager::Singleton().Open("LanTuShopWindow", UILayer::HUD3, true); });
    refreshCoin();
    EventDispatcher& bus = EventDispatcher::Singleton();
    bus.AddListener(EventID::CoinChange, this, &EndWindow::refreshCoin);
    bus.AddListener(EventID::DiamondChange, this, &EndWindow::refreshCoin);
}

void EndWindow::refreshCoin() {
    if (!uis) return;
    uis->coinBtn->SetTitle(std::to_string(Archive::GetCoin()));
    uis->diamondBtn->SetTitle(std::to_string(Archive::GetDiamond()));
}

void EndWindow::OnShown() {
    if (AdSdkManager* ads = Ads()) ads->ShowBanner(true);
    refreshCoin();
    // Must come before the first IsDiamondLevel call, since the reward kind, the multipliers and
    // the payment all follow from this row.
    levelcfg = Archive::GetCurLevelItem();
    if (!uis) return;
    const bool diamond = IsDiamondLevel();
    auto& bar = uis->multBar;
    bar.mult1Txt->SetText("x" + FloatText(Multiplier(diamond, 0)));
    bar.mult2lTxt->SetText("x" + FloatText(Multiplier(diamond, 1)));
    bar.mult2rTxt->SetText("x" + FloatText(Multiplier(diamond, 1)));
    bar.mult3lTxt->SetText("x" + FloatText(Multiplier(diamond, 2)));
    bar.mult3rTxt->SetText("x" + FloatText(Multiplier(diamond, 2)));
    // Samples about 25 times a second to keep the button in step with the flag. It may run on
    // while the flag is paused, as the reading then stays the same.
    TweenTimers::loopCall(
        WindowRoot(), kSampleSeconds,
        [this] {
            UpdateMultValue();
            return true;
        },
        true);

    const LevelRuntime* runtime = LevelRuntime::Singleton();
    const LevelStatistics* stats = runtime ? runtime->statistics.get() : nullptr;
    if (diamond) {
        totalBaseReward = stats ? stats->curLevelGetDiamond : 0;
    } else {
        const Actor* host = runtime ? runtime->HostActor() : nullptr;
        // The host's live rank comes first, then the recorded one, and first place if neither
        // exists.
        const int rank = host ? host->rank() : (stats ? stats->hostRank : 1);
        totalBaseReward = CoinReward(rank, stats ? stats->killAICount : 0);
    }
    uis->rewardCountTxt->SetText(std::to_string(totalBaseReward));
    const char* kind = diamond ? "diamond" : "coin";
    uis->rewardTypeCtr->SetSelectedPage(kind);
    PanelParts::SelectPage(uis->endBtn.Get(), "rewardType", kind);

    // Stars are added before the tier is read, so the badge and number below reflect the new
    // total.
    Archive::AddStar(3);
    const int tier = Archive::GetDuanWeiLevel();
    const auto& ranks = ConfigsManager::Instance().rankSet.getList();
    // The tier is an index from 0, shown to the player from 1. Outside the list the picture is
    // left as it was.
    if (tier >= 0 && tier < static_cast<int>(ranks.size()))
        uis->duanweiLoader->SetUrl(UIManager::GetItemUrl(
            "Main", "ranking_icon" + std::to_string(ranks[static_cast<std::size_t>(tier)]->bigRank())));
    uis->duanweiLevelTxt->SetText(std::to_string(tier + 1));
    if (engine::ui::Widget* adIcon = uis->endBtn->GetChild("adLoader")) adIcon->SetVisible(!isFirst);
}

void EndWindow::UpdateMultValue() {
    if (!uis) return;
    const float width = uis->multBar.root->GetWidth();
    const float x = uis->multBar.barImage->GetX();
    // With a width of 600 and x at 420, the fraction is 0.7 and the distance 0.2, which is zone 1.
    // An unmeasured bar counts as centred.
    const float d = width > 0 ? std::fabs(x / width - 0.5f) : 0;
    curMultValue = Multiplier(IsDiamondLevel(), Zone(d));
    PanelParts::SetChildText(uis->endBtn.Get(), "multTxt", "x" + FloatText(curMultValue));
    uis->endBtn->SetTitle(FloatText(curMultValue * static_cast<float>(totalBaseReward)));
}

void EndWindow::ad() {
    if (!uis || paid) return;
    engine::ui::Transition* flag = FlagMove(*uis);
    if (isFirst) {
        if (flag) flag->SetPaused(true);
        // Sampled again after the pause, because the timer's last value may be up to one interval
        // old and the payment uses curMultValue.
        UpdateMultValue();
        onAdEnd();
        return;
    }
    AdSdkManager* ads = Ads();
    if (!ads) return;
    // The flag is stopped only when a video is ready, while ShowVideo is called in both cases. The
    // second callback sets the flag moving again so the player can have another go.
    if (ads->HasVideo()) {
        if (flag) flag->SetPaused(true);
        UpdateMultValue();
    }
    engine::Handle<EndWindow> self(this);
    ads->ShowVideo(
        IsDiamondLevel() ? AdSceneId::BonusSuccess : AdSceneId::NormalSuccess,
        [self] {
            EndWindow* window = self.Get();
            // An answer after the screen closed, or after another answer paid, pays nothing.
            if (WindowLiveness::IsLive(window)) window->onAdEnd();
        },
        [self] {
            EndWindow* window = self.Get();
            if (WindowLiveness::IsLive(window) && window->uis)
                if (engine::ui::Transition* f = FlagMove(*window->uis)) f->SetPaused(false);
        });
}

void EndWindow::onAdEnd() {
    if (!uis || paid) return;
    // Set before anything is paid, so a second answer or a late message finds the reward already
    // taken.
    paid = true;
    GetContentPane()->SetTouchable(false);
    TweenTimers::delayedCall(WindowRoot(), kCloseAfterGrant, [this] { close(); });
    // Rounds up in the player's favour: 1.5 times 25 is 37.5 and pays 38.
    const int total = static_cast<int>(std::ceil(curMultValue * static_cast<float>(totalBaseReward)));
    const bool diamond = IsDiamondLevel();
    // The icons carry equal whole shares and the remainder is paid at once below. For 38 split
    // over 10 icons, each would carry 3 and 8 would be paid directly, so nothing is lost to the
    // division.
    for (int i = 0; i < kFlyIcons; ++i) FlyIcon(diamond, total / kFlyIcons);
    ResHelper::PlaySound(diamond ? kDiamondSound : kCoinSound);
    AddReward(total % kFlyIcons);
    ReportReward(total);
}

// Sends one icon in two legs, a quick scatter around the button and then a slower flight to the
// matching counter. The share is paid at the end of the second leg, or after the first if the icon
// has gone by then.
void EndWindow::FlyIcon(bool diamond, int share) {
    engine::ui::Panel* pane = GetContentPane();
    auto made = UIManager::CreateObject("Main", "FlyComponent");
    auto* icon = dynamic_cast<engine::ui::Panel*>(made.get());
    if (!pane || !icon) {
        AddReward(share);  // no icon to carry it: the share is still paid
        return;
    }
    pane->AddChild(std::move(made));
    if (engine::ui::Controller* kind = icon->GetController("icon"))
        kind->SetSelectedPage(diamond ? "diamond" : "coin");
    const engine::Vector2 from = uis->endBtn->GetXY();
    icon->SetXY(from);
    engine::Vector2 target = (diamond ? uis->diamondBtn : uis->coinBtn)->GetXY();
    target.y += 50;
    const engine::Vector2 spread{from.x + static_cast<float>(engine::Random::Between(-300, 300)),
                                 from.y + static_cast<float>(engine::Random::Between(-100, 100))};
    const float out = engine::Random::Between(0.1f, 0.3f);
    const float in = engine::Random::Between(1.0f, 1.44f);
    engine::Handle<engine::ui::Panel> flying(icon);
    engine::Handle<EndWindow> self(this);
    icon->AnimateMove(spread, out)
        .SetEase(engine::ui::EaseType::QuadOut)
        .OnComplete([flying, self, target, in, share] {
            engine::ui::Panel* o = flying.Get();
            if (!o) {
                if (EndWindow* window = self.Get()) window->AddReward(share);
                return;
            }
            o->AnimateMove(target, in)
                .SetEase(engine::ui::EaseType::QuadOut)
                .OnComplete([flying, self, share] {
                    if (engine::ui::Panel* landed = flying.Get())
                        if (engine::ui::Panel* parent = landed->GetParent()) parent->DisposeChild(landed);
                    if (EndWindow* window = self.Get()) window->AddReward(share);
                });
        });
}

// The currency is looked up at the time of payment, so levelcfg must stay unchanged until the last
// icon has landed.
void EndWindow::AddReward(int count) {
    if (IsDiamondLevel())
        Archive::AddDiamond(count);
    else
        Archive::AddCoin(count);
}

void EndWindow::ReportReward(int amount) {
    if (AdSdkManager* ads = Ads()) ads->ReportResConsume(RewardReason, amount, IsDiamondLevel() ? 1 : 2, 1);
}

void EndWindow::onNoThank() {
    if (paid) return;
    paid = true;
    // Pays the base without the multiplier, in one sum and with no icons, so the window can close
    // at once.
    AddReward(totalBaseReward);
    ReportReward(totalBaseReward);
    close();
}

void EndWindow::HandleMessage(std::int32_t msgId, const std::any&) {
    // Message 1 declines the offer from outside, with the same result as the close button.
    if (msgId == 1) onNoThank();
}

void EndWindow::close() {
    if (AdSdkManager* ads = Ads()) ads->ShowInter();
    UIManager& uimgr = UIManager::Singleton();
    uimgr.Close("BattleWindow");
    // The name is read while the window still exists, and nothing after this line uses a member.
    uimgr.Close(GetName());
    LogicSceneManager::Singleton().SendMessage("LoadLevel");
}

void EndWindow::OnHide() {
    // Stops the timers hung on the root. The sampling loop and the delayed close hold a plain
    // this, so they must not run on after the window.
    if (engine::ui::Panel* root = WindowRoot()) TweenTimers::cancel(root);
}

void EndWindow::OnClose() {
    EventDispatcher& bus = EventDispatcher::Singleton();
    // Undoes the two listeners added in OnPageBuilt. They last from build to close, not from show
    // to hide, so a new one there needs its counterpart here.
    bus.RemoveListener(EventID::CoinChange, this, &EndWindow::refreshCoin);
    bus.RemoveListener(EventID::DiamondChange, this, &EndWindow::refreshCoin);
}
