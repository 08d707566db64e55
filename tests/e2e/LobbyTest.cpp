/*
 * Drives the running game's lobby from the outside: a test sets up save data, opens windows
 * through the UI manager or the popup queue, taps real widgets and advances frames, then checks
 * save counts, open windows, scenes and log text. Values such as pass levels go into the save
 * before the step that reads them, because the interface only shows them after an open or a
 * refresh. Video answers are scripted and arrive some frames after the tap, so several tests press
 * again or close the window inside that gap to show that a reward is paid once or not at all. The
 * level and camera left standing by the boot are shared with the lobby's offers, and one test
 * removes both to cover the lobby without them.
 */
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "channel/ads/AdSdkManager.h"
#include "channel/sdk/TolvoTestSdk.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Stage.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "foundation/save/Archive.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "gameplay/camera/FollowCamera.h"
#include "gameplay/cars/CarPlayer.h"
#include "gameplay/level/LevelRuntime.h"
#include "tests/e2e/LobbyFixture.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerExtension.h"
#include "ui/framework/bindings/MainDuanWeiWindowCollect.h"
#include "ui/framework/bindings/MainLanTuShopWindowCollect.h"
#include "ui/framework/bindings/MainMainWindowCollect.h"
#include "ui/framework/bindings/MainOfflineRewardWindowCollect.h"
#include "ui/framework/bindings/MainSignWindowCollect.h"
#include "ui/framework/bindings/MainTryOutWindowCollect.h"
#include "ui/screens/daily/OfflineRewardWindow.h"
#include "ui/screens/daily/SignWindow.h"
#include "ui/screens/main/DuanWeiWindow.h"
#include "ui/screens/main/LanTuShopWindow.h"
#include "ui/screens/main/MainWindow.h"
#include "ui/screens/main/TryOutWindow.h"

namespace {

using Answer = TolvoTestSdk::VideoSettings::Answer;

// The window classes in the order the game registers them, with those whose screens are not built
// yet marked.
struct TableRow {
    // Compared as text with the script name the window manager holds, so it must match the
    // registered spelling exactly.
    const char* name;
    // A false here drops the row from the expected registrations while it still counts towards the
    // table's fixed size.
    bool built;
};
// Row order is part of the check: the names are compared as a sequence, so two swapped rows fail
// even though the same windows exist.
constexpr TableRow kRegistryTable[] = {
    {"VeskoYSZCWindow", true},
    {"VeskoYSZCTongYiWindow", true},
    {"OneLifePassFunctionTipWindow", true},
    {"NewBossUnlockWindow", true},
    {"LanTuShopWindow", true},
    {"SceneEditorWindow", true},
    {"MainWindow", true},
    {"EndWindow", true},
    {"BattleWindow", true},
    {"FailWindow", true},
    {"SettingWindow", true},
    {"PauseWindow", true},
    {"CarAttributeWindow", true},
    {"CarComponentWindow", true},
    {"TipsWindow", true},
    {"RewardWindow", true},
    {"DuanWeiWindow", true},
    {"PackWindow", true},
    {"TryOutWindow", true},
    {"VersionUpdateWindow", true},
    {"IDFAWindow", true},
    {"SignWindow", true},
    {"OfflineRewardWindow", true},
    {"WatchAdRewardWindow", true},
    {"ItemFlyWindow", true},
    {"OpenBaoXiangWindow", true},
    {"OneLifePassWindow", true},
    {"OneLifePassInfoWindow", true},
    {"OneLifePassEndWindow", true},
    {"OneLifePassFailWindow", true},
    {"RateWindow", true},
    {"FullScreenLoadingWindow", true},
    {"OneLifePassTipWindow", true},
    {"GuideWindow", true},
    {"RemoveAdWindow", true},
    {"FirstIAPWindow", true},
    {"IAPBuyWindow", true},
    {"BossMainWindow", true},
    {"BossEndWindow", true},
    {"BossFailWindow", true},
    {"DaFuWengMainWindow", true},
    {"DaFuWengRandomEventRewardWindow", true},
    {"DaFuWengAIBattleFailWindow", true},
    {"DaFuWengAIBattleGiveUpTipWindow", true},
    {"DaFuWengAIBattleSuccessWindow", true},
    {"DaFuWengBuyShaiZiCountWindow", true},
    {"DaFuWengTangGuoLevelInfosWindow", true},
    {"DaFuWengZhiDingShaiZiWindow", true},
    {"DaFuWengBaoXiangWindow", true},
    {"BossSelectHostCarWindow", true},
    {"BossSelectBossWindow", true},
    {"ShengDanWindow", true},
    {"YinSiWindow", true},
    {"SelfInfoQueryWindow", true},
    {"OpenUrlWindow", true},
    {"JianKangWindow", true},
};

// Adds to the lobby fixture a tap helper and a way to pick a car that can still be offered for
// trial or as blueprints.
class LobbyTest : public LobbyFixture {
protected:
    // A tap on the middle of a widget, through the interface's stage, then a few frames.
    void Tap(const engine::ui::Widget* widget) { TapStage(widget); }
    // A garage car the player does not own, with its row.
    static const CarItem* LockedCar() {
        // The first unowned id in the garage list wins, so repeated calls give the same car until
        // the save gains it.
        const AnythingItem* garage = Tables().AnythingSet.GetItem(AnythingId::GarageCars);
        for (std::int32_t id : garage->intArray())
            if (!Archive::HaveCar(id)) return Tables().CarSet.GetItem(id);
        // Null means every garage car is owned; callers assert on the result before they read the
        // row.
        return nullptr;
    }
};

// Builds the expected names from the table and the actual ones from the manager, then compares the
// two whole sequences. No window is opened: registration at boot is enough.
TEST_F(LobbyTest, EveryBuiltWindowClassIsRegisteredAtBootInTheTableOrder) {
    // Pins the table's length, so adding or removing a window means changing this number as well
    // as the row.
    ASSERT_EQ(std::size(kRegistryTable), 56u);
    std::vector<std::string> expected, registered;
    for (const TableRow& row : kRegistryTable)
        if (row.built) expected.push_back(row.name);
    for (const auto& info : Ui().GetWindowInfos()) registered.push_back(info->scptName);
    EXPECT_EQ(registered, expected);
    // One registered window belongs to another package: with 56 built rows, "Main" must hold 55,
    // and the check below finds the scene editor alone in "Editor".
    EXPECT_EQ(Ui().GetPackageWins().at("Main").size(), expected.size() - 1);
    EXPECT_EQ(Ui().GetPackageWins().at("Editor"), std::vector<std::string>{"SceneEditorWindow"});
}

// Walks from the battle page to the shop and the car page and back again, checking at each stop
// that the page, the logic scene and the analytics scene moved together.
TEST_F(LobbyTest, TheMainMenuSwitchesPagesScenesAndAnalyticsAndShowsItsRedDots) {
    MainWindow* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    const MainMainWindowCollect& uis = *lobby->uis;
    EXPECT_EQ(Ui().GetTopWindow(), "MainWindow");
    EXPECT_EQ(lobby->SelectedPage(), "battle");
    EXPECT_EQ(uis.coinBtn->GetTitle(), std::to_string(Archive::GetCoin()));
    // A new install can sign today; the rank button waits for enough levels.
    EXPECT_TRUE(uis.BattlePage.signBtn->GetChild("RedPot")->IsVisible());
    // The pass level count is still below the rank button's threshold here; the same button is
    // checked again once the count has been raised.
    EXPECT_FALSE(uis.BattlePage.duanweiBtn->IsVisible());
    EXPECT_TRUE(uis.shopBtn->GetChild("redPot")->IsVisible());  // the free daily box is untaken

    // Writes the threshold itself, so the check also covers the boundary: reaching the minimum is
    // enough, exceeding it is not required.
    Archive::SetTotalPassLevelCount(
        Tables().AnythingSet.GetItem(AnythingId::RankButtonMinLevels)->intValue());
    Archive::AddCoin(25);  // a coin change refreshes counters and dots
    EXPECT_TRUE(uis.BattlePage.duanweiBtn->IsVisible());
    EXPECT_EQ(uis.coinBtn->GetTitle(), std::to_string(Archive::GetCoin()));

    // What one tab must lead to: the page name, the logic scene's name and the scene reported to
    // analytics.
    struct Case {
        const engine::ui::Button* tab;
        const char* page;
        const char* scene;
        AdSdkManager::SceneName analytics;
    };
    // The car tab comes last, which leaves the lobby off the battle page and gives the Back key
    // below somewhere to return from.
    for (const Case c : {Case{uis.shopBtn.Get(), "shop", "ShopScene", AdSdkManager::SceneName::shop},
                         Case{uis.carBtn.Get(), "car", "CarsScene", AdSdkManager::SceneName::car}}) {
        SCOPED_TRACE(c.page);
        Tap(c.tab);
        EXPECT_EQ(lobby->SelectedPage(), c.page);
        // Stops the test on a missing scene, since the next line reads its name through the
        // pointer.
        ASSERT_NE(LogicSceneManager::Singleton().GetCurScene(), nullptr);
        EXPECT_EQ(LogicSceneManager::Singleton().GetCurScene()->sceneName, c.scene);
        EXPECT_EQ(AdSdkManager::Instance()->CurrentScene(), c.analytics);
    }
    // Back leads to the battle page, whose scene (the normal mode) the manager is asked for by name.
    log.Clear();
    Seconds(1.0f);
    Ui().OnKeyDown(27);
    EXPECT_EQ(lobby->SelectedPage(), "battle");
    EXPECT_EQ(AdSdkManager::Instance()->CurrentScene(), AdSdkManager::SceneName::main);
    EXPECT_EQ(LogicSceneManager::Singleton().GetCurScene()->sceneName, "MainScene");
    // A second Back on the battle page has no page left to return to and must leave the selection
    // alone.
    Ui().OnKeyDown(27);
    EXPECT_EQ(lobby->SelectedPage(), "battle");
}

// Queues two popups while another window covers the lobby, then uncovers it and follows the queue:
// earnings first, sign-in after the earnings close, and an empty queue at the end.
TEST_F(LobbyTest, TheQueueOpensOfflineEarningsBeforeSignInOnceTheLobbyIsOnTop) {
    // Offline earnings are gated by passed levels; without this count the return of focus would
    // queue nothing and the size check below would fail.
    Archive::SetTotalPassLevelCount(
        Tables().AnythingSet.GetItem(AnythingId::OfflineRewardMinLevels)->intValue());
    ASSERT_NE(OpenLobby(), nullptr);
    // Keeps the lobby from being the top window, which is what holds the queue back until this
    // window closes.
    Ui().Open("SettingWindow", UILayer::HUD1);
    Frames(3);
    // Sign-in first, as the normal-mode scene queues it, then the earnings when focus returns.
    UIManagerExtension::RegisterPopup(Ui(), "SignWindow", 2, 0);
    // The clock must move between losing and regaining focus: that gap is the time away, and the
    // 30 minutes come back as the window's offline time of 30.
    engine->SetFocus(false);
    clock->Advance(std::chrono::minutes(30));
    engine->SetFocus(true);
    Frames(5);
    // Both popups wait and neither has opened, so the queue's own order, not the order of
    // registration, decides what shows first.
    ASSERT_EQ(Window<MainWindow>("MainWindow")->PopupQueue().size(), 2u);
    EXPECT_FALSE(Ui().IsOpen("OfflineRewardWindow"));
    EXPECT_FALSE(Ui().IsOpen("SignWindow"));

    Ui().Close("SettingWindow");
    Frames(3);
    EXPECT_TRUE(Ui().IsOpen("OfflineRewardWindow"));
    EXPECT_FALSE(Ui().IsOpen("SignWindow"));
    auto* earnings = Window<OfflineRewardWindow>("OfflineRewardWindow");
    ASSERT_NE(earnings, nullptr);
    EXPECT_EQ(earnings->offlineTime, 30);

    // Read just before the tap, so the difference is only what closing the window pays: the base
    // reward for 30 minutes.
    const int coins = Archive::GetCoin();
    Tap(earnings->uis->closeBtn.Get());
    EXPECT_EQ(Archive::GetCoin(), coins + OfflineRewardWindow::BaseReward(30));
    Frames(3);
    EXPECT_TRUE(Ui().IsOpen("SignWindow"));
    EXPECT_TRUE(Window<MainWindow>("MainWindow")->PopupQueue().empty());
}

// Popups wait in the lobby window's own queue, so one registered before that window is opened has
// nowhere to wait and does not appear after the lobby opens.
TEST_F(LobbyTest, APopupQueuedWhileTheLobbyIsClosedIsLost) {
    UIManagerExtension::RegisterPopup(Ui(), "SignWindow", 2, 0);
    MainWindow* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_TRUE(lobby->PopupQueue().empty());
    EXPECT_FALSE(Ui().IsOpen("SignWindow"));
}

// Claims one tier twice from the ladder and compares item counts around each press, then returns
// to the lobby. The camera's active flag is followed throughout, because the ladder switches the
// race view off and must give it back.
TEST_F(LobbyTest, TheRankLadderPaysAReachedTierOnceAndTellsTheBadge) {
    // Must be stored before the lobby opens, as the badge's reward marker is checked straight
    // after opening.
    Archive::Set("duanwei_level", 2);
    Archive::SetTotalPassLevelCount(
        Tables().AnythingSet.GetItem(AnythingId::RankButtonMinLevels)->intValue());
    MainWindow* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    engine::ui::Button* badge = lobby->uis->BattlePage.duanweiBtn.Get();
    EXPECT_EQ(badge->GetController("haveReward")->GetSelectedPage(), "true");
    // The ladder covers the race view of the boot's level, whose camera rig goes off behind it.
    FollowCamera* camera = FollowCamera::Singleton();
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(camera->GetSceneObject()->ActiveFlag());
    Tap(badge);
    ASSERT_TRUE(Ui().IsOpen("DuanWeiWindow"));
    EXPECT_FALSE(camera->GetSceneObject()->ActiveFlag());
    EXPECT_EQ(AdSdkManager::Instance()->CurrentScene(), AdSdkManager::SceneName::rankGift);

    // The drawn tier cell of row id 2.
    auto* ladder = Ui().GetWindow("DuanWeiWindow")->GetContentPane()->GetChild<engine::ui::Panel>("content");
    // The ladder is a list of groups, each with its own list of tier cells, hence the two nested
    // loops. A cell is recognised by the row id in its custom data, not by its position.
    auto* groups = ladder->GetChild<engine::ui::ListView>("allList");
    engine::ui::Panel* tier2 = nullptr;
    for (int g = 0; g < groups->NumChildren() && !tier2; ++g) {
        auto* tiers = dynamic_cast<engine::ui::Panel*>(groups->GetChildAt(g))
                          ->GetChild<engine::ui::ListView>("itemList");
        for (int i = 0; i < tiers->NumChildren(); ++i)
            if (tiers->GetChildAt(i)->GetCustomData() == "2")
                tier2 = dynamic_cast<engine::ui::Panel*>(tiers->GetChildAt(i));
    }
    ASSERT_NE(tier2, nullptr);
    // Snapshots items 1, 2 and 3 together, so the test need not know which of them the tier pays:
    // a claim shows as a difference in at least one, a refused claim as equal vectors.
    const auto counts = [] {
        std::vector<int> c;
        for (int item : {1, 2, 3}) c.push_back(Archive::GetItemCount(item));
        return c;
    };
    const std::vector<int> before = counts();
    // Fires the click handler directly instead of tapping the stage, so the cell need not be
    // scrolled into view.
    tier2->clicked.Call();
    EXPECT_TRUE(Archive::DuanWeiLevelGetRewardState(2));
    EXPECT_NE(counts(), before);
    const std::vector<int> after = counts();
    // The reward state is already set, so this press must leave the counts as the first one left
    // them.
    tier2->clicked.Call();
    EXPECT_EQ(counts(), after);
    // Tier 3 is the player's own and still unclaimed, so the badge keeps its marker until then.
    EXPECT_EQ(badge->GetController("haveReward")->GetSelectedPage(),
              Archive::DuanWeiLevelGetRewardState(3) ? "false" : "true");

    // Back to the lobby, the race view is there again.
    Tap(Window<DuanWeiWindow>("DuanWeiWindow")->uis->backBtn.Get());
    Frames(30);
    EXPECT_FALSE(Ui().IsOpen("DuanWeiWindow"));
    EXPECT_TRUE(camera->GetSceneObject()->ActiveFlag());
}

// Takes the offer free, then through a delayed video pressed twice, then with videos that fail or
// are skipped. The handle to the player's car tells a rebuilt car from an untouched one.
TEST_F(LobbyTest, TheTrialOfferIsFreeTheFirstTimeThenCountsOneDelayedVideoOnce) {
    const CarItem* car = LockedCar();
    ASSERT_NE(car, nullptr);
    // The boot's level, whose player car a taken trial rebuilds as the offered one.
    LevelRuntime* level = LevelRuntime::Singleton();
    ASSERT_NE(level, nullptr);
    // This handle turns empty once the car it refers to is destroyed, which is how the checks
    // below see that the old car is gone.
    engine::Handle<CarPlayer> host = level->host;
    ASSERT_TRUE(host);
    ASSERT_NE(host->cfg()->id(), car->id());
    // True only if the previously held car is gone and the level now runs the offered one as its
    // trial. It then moves the handle to the new car, so a second call needs another rebuild to
    // succeed.
    const auto rebuiltAsTrial = [&] {
        const engine::Handle<CarPlayer> now = level->host;
        const bool rebuilt = !host && now && now->cfg()->id() == car->id() && level->tryOutCarId == car->id();
        host = now;
        return rebuilt;
    };
    ASSERT_NE(OpenLobby(), nullptr);

    UIManagerExtension::RegisterPopup(Ui(), "TryOutWindow", 100, 1, car->id());
    Frames(3);
    auto* offer = Window<TryOutWindow>("TryOutWindow");
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->isFirst);
    EXPECT_FALSE(offer->uis->closeBtn->IsVisible());
    // The stage holds the car still for two seconds, then turns it.
    auto* stage = offer->sceneRoot.Get() ? offer->sceneRoot->GetComponent<engine::Animation>() : nullptr;
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(stage->GetState("car_show_rotate"), nullptr);
    EXPECT_EQ(stage->GetState("car_show_rotate")->speed, 0);
    Frames(150);
    EXPECT_EQ(stage->GetState("car_show_rotate")->speed, 1);
    Tap(offer->uis->adBtn.Get());
    EXPECT_TRUE(rebuiltAsTrial());
    // The count wraps at the car's trial number: with a trial number of 3 the first run stores 1,
    // with a trial number of 1 it stores 0.
    EXPECT_EQ(Archive::GetTryOutCarCount(car->id()), 1 % car->trialNum());
    EXPECT_FALSE(Ui().IsOpen("TryOutWindow"));

    // Later offers need a video; two presses while it plays count one run.
    Video(Answer::AfterFrames, 20);
    Frames(30);
    UIManagerExtension::RegisterPopup(Ui(), "TryOutWindow", 100, 1, car->id());
    Frames(3);
    offer = Window<TryOutWindow>("TryOutWindow");
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(offer->isFirst);
    EXPECT_TRUE(offer->uis->closeBtn->IsVisible());
    // Taken before the presses, so one counted run gives runs + 1, wrapped: from 1 with a trial
    // number of 3 it becomes 2, while two counted presses would give 0.
    const int runs = Archive::GetTryOutCarCount(car->id());
    Tap(offer->uis->adBtn.Get());
    Tap(offer->uis->adBtn.Get());
    // The video is still playing after both taps, so the offer must stay open until the answer
    // arrives.
    EXPECT_TRUE(Ui().IsOpen("TryOutWindow"));
    Frames(30);
    EXPECT_TRUE(rebuiltAsTrial());
    EXPECT_EQ(Archive::GetTryOutCarCount(car->id()), (runs + 1) % car->trialNum());
    EXPECT_FALSE(Ui().IsOpen("TryOutWindow"));

    // A failed or skipped video leaves the offer open and the car as it was.
    for (const Answer answer : {Answer::Failed, Answer::Skipped}) {
        Video(answer);
        Frames(30);
        UIManagerExtension::RegisterPopup(Ui(), "TryOutWindow", 100, 1, car->id());
        Frames(3);
        offer = Window<TryOutWindow>("TryOutWindow");
        ASSERT_NE(offer, nullptr);
        Tap(offer->uis->adBtn.Get());
        Frames(30);
        EXPECT_TRUE(Ui().IsOpen("TryOutWindow"));
        // Clears the offer away before the next answer is tried, so the next round looks at a
        // newly opened window.
        Tap(offer->uis->closeBtn.Get());
        Frames(30);
    }
    // A live handle proves the car was not destroyed, and the comparison below that the level did
    // not switch to another one.
    EXPECT_TRUE(host);
    EXPECT_EQ(level->host.Get(), host.Get());
}

// Goes through the shop's free fragment, video, diamond purchase and diamond video in one window,
// checking each against the balance left by the one before.
TEST_F(LobbyTest, TheBlueprintOfferPaysEachOfferOnceAndNothingAfterItCloses) {
    const CarItem* trial = LockedCar();
    ASSERT_NE(trial, nullptr);
    // The boot's level runs with the trial car, as a taken trial offer leaves it.
    ASSERT_NE(LevelRuntime::Singleton(), nullptr);
    // The shop takes its right-hand car from the level's trial car, so this must happen before the
    // window opens.
    LevelRuntime::Singleton()->CreateTryOutCar(trial->id());
    Ui().Open("LanTuShopWindow", UILayer::HUD3);
    Frames(40);
    auto* shop = Window<LanTuShopWindow>("LanTuShopWindow");
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(shop->uis, nullptr);
    EXPECT_EQ(shop->rightCarId, trial->id());
    EXPECT_EQ(shop->uis->firstCtr->GetSelectedPage(), "yes");
    const int fragment = trial->suiPianId();

    const int start = Archive::GetItemCount(fragment);
    Tap(shop->uis->directGetBtn.Get());
    EXPECT_EQ(Archive::GetItemCount(fragment), start + 1);
    EXPECT_FALSE(shop->uis->directGetBtn->IsVisible());

    // A delayed video pressed twice pays its three fragments once.
    Video(Answer::AfterFrames, 20);
    Tap(shop->uis->adBtn.Get());
    Tap(shop->uis->adBtn.Get());
    // The answer is still pending, so only the free fragment has been added. From a start of 0 the
    // count is 1 here and 4 once the video's three arrive; paying both presses would give 7.
    EXPECT_EQ(Archive::GetItemCount(fragment), start + 1);
    Frames(30);
    EXPECT_EQ(Archive::GetItemCount(fragment), start + 1 + LanTuShopWindow::kVideoFragments);
    EXPECT_FALSE(shop->uis->adBtn->IsVisible());

    // Diamonds exactly at the price buy five fragments of the left car.
    const CarItem* left = Tables().CarSet.GetItem(shop->leftCarId);
    ASSERT_NE(left, nullptr);
    const int price = Tables().itemSet.GetItem(left->suiPianId())->discountPrice();
    // Adds the difference, which is negative when the player holds more than the price: with 80
    // held and a price of 50 it adds -30. The balance then equals the price, the lowest that can
    // buy.
    Archive::AddDiamond(price - Archive::GetDiamond());
    const int leftStart = Archive::GetItemCount(left->suiPianId());
    Tap(shop->uis->diamondBuyBtn.Get());
    EXPECT_EQ(Archive::GetDiamond(), 0);
    EXPECT_EQ(Archive::GetItemCount(left->suiPianId()), leftStart + LanTuShopWindow::kDiamondFragments);

    // The diamond video answers after the window closed: nothing is paid.
    Tap(shop->uis->adGetDiamondBtn.Get());
    Tap(shop->uis->closeBtn.Get());
    EXPECT_FALSE(Ui().IsOpen("LanTuShopWindow"));
    Frames(30);
    EXPECT_EQ(Archive::GetDiamond(), 0);
    // Zero diamonds would also result from a tap that did nothing, so the log is checked for a
    // trace of this video's placement.
    EXPECT_TRUE(log.Contains("LevelShopGem"));
}

// With no level standing (no level runtime, no camera rig) the ladder opens and closes, a taken trial
// only counts, and the blueprint offer has no trial car to show.
TEST_F(LobbyTest, WithoutALevelTheLobbyOffersBuildNoCar) {
    // Destroyed at once and not at the end of a frame, because the singletons must read null
    // before the lobby is opened.
    if (LevelRuntime* level = LevelRuntime::Singleton())
        engine::Object::DestroyAtOnce(level->GetSceneObject());
    if (FollowCamera* camera = FollowCamera::Singleton())
        engine::Object::DestroyAtOnce(camera->GetSceneObject());
    ASSERT_EQ(LevelRuntime::Singleton(), nullptr);
    ASSERT_EQ(FollowCamera::Singleton(), nullptr);
    Archive::SetTotalPassLevelCount(
        Tables().AnythingSet.GetItem(AnythingId::RankButtonMinLevels)->intValue());
    MainWindow* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);

    Tap(lobby->uis->BattlePage.duanweiBtn.Get());
    ASSERT_TRUE(Ui().IsOpen("DuanWeiWindow"));
    Tap(Window<DuanWeiWindow>("DuanWeiWindow")->uis->backBtn.Get());
    Frames(30);
    EXPECT_FALSE(Ui().IsOpen("DuanWeiWindow"));

    const CarItem* car = LockedCar();
    ASSERT_NE(car, nullptr);
    UIManagerExtension::RegisterPopup(Ui(), "TryOutWindow", 100, 1, car->id());
    Frames(3);
    auto* offer = Window<TryOutWindow>("TryOutWindow");
    ASSERT_NE(offer, nullptr);
    Tap(offer->uis->adBtn.Get());
    // The run is counted as with a level standing, by the same wrap at the trial number, although
    // no car can be rebuilt.
    EXPECT_EQ(Archive::GetTryOutCarCount(car->id()), 1 % car->trialNum());
    EXPECT_FALSE(Ui().IsOpen("TryOutWindow"));
    EXPECT_EQ(LevelRuntime::Singleton(), nullptr);

    Ui().Open("LanTuShopWindow", UILayer::HUD3);
    Frames(40);
    auto* shop = Window<LanTuShopWindow>("LanTuShopWindow");
    ASSERT_NE(shop, nullptr);
    // With no level there is no trial car id to take over, so the right-hand side stays at 0 and
    // the window logs the error checked next, which says that trial car 0 does not exist.
    EXPECT_EQ(shop->rightCarId, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LanTuShopWindow: 试用车不存在: 0"));
}

// Checks two popups against one delayed video setting: sign-in is pressed twice before the answer,
// and the earnings window is closed before it.
TEST_F(LobbyTest, LobbyPopupsPayOnceWhateverTheDelayedVideoDoes) {
    Video(Answer::AfterFrames, 20);
    // Sign-in: two presses of the double claim while the video plays sign one day, twice over.
    Ui().Open("SignWindow", UILayer::HUD1);
    Frames(3);
    auto* sign = Window<SignWindow>("SignWindow");
    ASSERT_NE(sign, nullptr);
    const int days = Archive::GetSignDayCount();
    Tap(sign->uis->doubleBtn.Get());
    Tap(sign->uis->doubleBtn.Get());
    Frames(30);
    // Counting both presses would give days + 2; the check below adds that the day's sign-in is
    // used up.
    EXPECT_EQ(Archive::GetSignDayCount(), days + 1);
    EXPECT_FALSE(Archive::CanSign());

    // Offline earnings: the base amount taken, the video that ends later adds nothing.
    Ui().OpenWithMsg("OfflineRewardWindow", UILayer::HUD1, 1, std::int32_t{10});
    Frames(3);
    auto* earnings = Window<OfflineRewardWindow>("OfflineRewardWindow");
    ASSERT_NE(earnings, nullptr);
    const int coins = Archive::GetCoin();
    // Starts the video, and the close that follows pays the base amount while it still plays. The
    // 30 frames after that outlast the 20-frame video, so a late payment would show in the coin
    // count.
    Tap(earnings->uis->doubleBtn.Get());
    Tap(earnings->uis->closeBtn.Get());
    Frames(30);
    EXPECT_EQ(Archive::GetCoin(), coins + OfflineRewardWindow::BaseReward(10));
}

// Feeds touches to the input source itself, not to a widget, as the event is expected from any
// first touch.
TEST_F(LobbyTest, TheFirstTouchOfTheRunIsTrackedOnceFromTheInput) {
    log.Clear();
    Frames(3);
    // Shows that running frames alone does not log the event, so the count at the end comes from
    // the touches.
    EXPECT_FALSE(log.Contains("player_first_touch"));
    engine::Input::Source().TouchBegin(0, {200, 300});
    Frames(2);
    engine::Input::Source().TouchEnd(0, {200, 300});
    // A second finger is a new touch in the same run and must not be reported again.
    engine::Input::Source().TouchBegin(1, {210, 310});
    Frames(2);
    EXPECT_EQ(log.Count("eventName: player_first_touch"), 1);
}

}  // namespace
