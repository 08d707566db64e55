#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "channel/sdk/TolvoTestSdk.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Stage.h"
#include "engine/ui/TextField.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/save/Archive.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "foundation/scenes/LogicSceneRegistry.h"
#include "gameplay/board/DaFuWengScene.h"
#include "gameplay/board/ShaiZi.h"
#include "gameplay/cars/CarDaFuWeng.h"
#include "gameplay/cars/CarPlayer.h"
#include "gameplay/level/LevelRuntime.h"
#include "gameplay/modes/MainScene.h"
#include "tests/game_support/GameFixture.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/bindings/MainDaFuWengAIBattleFailWindowCollect.h"
#include "ui/framework/bindings/MainDaFuWengAIBattleGiveUpTipWindowCollect.h"
#include "ui/framework/bindings/MainDaFuWengBuyShaiZiCountWindowCollect.h"
#include "ui/framework/bindings/MainDaFuWengMainWindowCollect.h"
#include "ui/framework/bindings/MainDaFuWengRandomEventRewardWindowCollect.h"
#include "ui/framework/bindings/MainMainWindowCollect.h"
#include "ui/screens/board/DaFuWengBattleWindows.h"
#include "ui/screens/board/DaFuWengEventWindows.h"
#include "ui/screens/board/DaFuWengMainWindow.h"
#include "ui/screens/board/DaFuWengSideWindows.h"
#include "ui/screens/main/MainWindow.h"

namespace {

using Answer = TolvoTestSdk::VideoSettings::Answer;

// Board rows of the default design tables.
enum Row {
    Start = 1,
    BigChest = 2,
    Coin = 3,
    Diamond = 4,
    Empty = 5,
    Event = 6,
    Enemy = 7,
    Teleport = 8,
    Candy = 9
};

// The normal mode behind the lobby, where the board's back button leads, until the game has its own.
class LobbySceneStandIn : public LogicSceneBase {
public:
    void Init() override { ExitDestory = false; }
};

// The real game from a new install, entered into the board from the lobby's battle page, with a
// level runtime standing as the normal mode leaves it behind the board.
class BoardTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_NE(Boot(), nullptr);
        engine::Random::Seed(7);
        // The normal mode's own level when the boot loaded one.
        race = LevelRuntime::Singleton();
        if (!race) race = engine::SceneObject::Create("race")->AddComponent<LevelRuntime>();
        if (!LogicSceneRegistry::Has("MainScene"))
            LogicSceneRegistry::Register<LobbySceneStandIn>("MainScene");
    }
    static UIManager& Ui() { return UIManager::Singleton(); }
    static DaFuWengScene* Board() { return DaFuWengScene::Singleton(); }

    // A saved board: every cell empty but those given, cell 1 the start and 15 the big chest.
    static void SaveBoard(const std::vector<std::pair<int, int>>& cells) {
        Archive::SetDaFuWengLevelId(1);
        for (int cell = 1; cell <= DaFuWengScene::GridCount; ++cell)
            Archive::SetDaFuWengGridToEmptyGrid(cell);
        Archive::SetDaFuWengGridToItemCfgId(1, Start);
        Archive::SetDaFuWengGridToItemCfgId(15, BigChest);
        for (const auto& [cell, row] : cells) Archive::SetDaFuWengGridToItemCfgId(cell, row);
    }
    void Tap(const engine::ui::Widget* widget) { TapStage(widget); }
    // Opens the lobby as the normal mode does and taps the board button of its battle page.
    void EnterFromLobby() { ASSERT_NO_FATAL_FAILURE(OpenBoard()); }
    void OpenBoard() {
        Archive::SetTotalPassLevelCount(10);
        Ui().Open("MainWindow", UILayer::MainUI);
        Ui().SendMessage("MainWindow", 4);
        Frames(3);
        auto* lobby = dynamic_cast<MainWindow*>(Ui().GetWindow("MainWindow"));
        ASSERT_TRUE(lobby && lobby->uis);
        // A new install's lobby offers its sign-in first; the player closes it.
        for (const char* popup : {"SignWindow", "OfflineRewardWindow", "TryOutWindow"}) Ui().Close(popup);
        Seconds(0.5f);
        ASSERT_EQ(Ui().GetTopWindow(), "MainWindow");
        ASSERT_TRUE(lobby->uis->BattlePage.dafuwenBtn->IsVisible());
        // Ten levels in, the lobby's board tutorial lies over the whole page; these tests are about
        // the board, so the lobby's button is pressed by its handler.
        lobby->uis->BattlePage.dafuwenBtn->clicked.Call();
        Frames(2);
        ASSERT_NE(Board(), nullptr);
        Seconds(2.0f);  // the 28 cells are placed one by one, the robot after the last
        ASSERT_EQ(Board()->GetState(), DaFuWengState::Play);
        ASSERT_TRUE(Board()->host);
    }
    // Runs until the board is back in `state` (bounded).
    bool RunUntil(DaFuWengState state, float seconds = 30) {
        for (float t = 0; t < seconds; t += 0.1f) {
            if (Board() && Board()->GetState() == state) return true;
            Seconds(0.1f);
        }
        return Board() && Board()->GetState() == state;
    }
    // Hops the robot from `from` (1-based) by `count` and waits for the event.
    void Hop(int from, int count) {
        Board()->hostCurGridIndex = from - 1;
        Board()->HostMoveGrid(count);
        Seconds(DaFuWengScene::HopTime * count + 0.2f);
    }
    int RobotCell() const { return Board()->hostCurGridIndex + 1; }
    template <class W>
    static W* Window(const std::string& name) {
        return dynamic_cast<W*>(Ui().GetWindow(name));
    }

    LevelRuntime* race = nullptr;
};

TEST_F(BoardTest, ANewInstallGeneratesAndKeepsItsBoardCellByCell) {
    ASSERT_NO_FATAL_FAILURE(EnterFromLobby());
    EXPECT_EQ(Archive::GetDaFuWengLevelId(), 1);
    EXPECT_FALSE(Archive::FirstRandomDaFuWeng());
    EXPECT_TRUE(Ui().IsOpen("DaFuWengMainWindow"));
    EXPECT_FALSE(Ui().IsOpen("MainWindow"));
    ASSERT_EQ(Board()->gridTransforms.size(), 28u);
    std::vector<int> saved;
    for (int cell = 1; cell <= 28; ++cell) {
        const dafuwenGridItem* row = Archive::GetDaFuWengGridData(cell);
        ASSERT_NE(row, nullptr);
        saved.push_back(row->id());
        EXPECT_EQ(Board()->GridTransform(cell)->GetSceneObject()->GetName(), std::to_string(row->id()));
        EXPECT_EQ(Board()->EnemyOn(cell) != nullptr, row->type() == DaFuWengGridType::Enemy) << cell;
    }
    EXPECT_EQ(saved[0], Start);
    EXPECT_EQ(saved[14], BigChest);
    EXPECT_EQ(RobotCell(), 1);
    // The board is seen through a camera of its own, the one a candy cell's icons start from.
    const engine::Camera* view = engine::Camera::Main();
    ASSERT_NE(view, nullptr);
    for (int cell = 1; cell <= 28; ++cell) {
        const engine::Vector3 at = view->WorldToPixel(Board()->GridTransform(cell)->GetPosition());
        EXPECT_GT(at.z, 0.0f) << cell;
        EXPECT_TRUE(at.x > 0 && at.x < static_cast<float>(engine::Screen::Width())) << cell;
        EXPECT_TRUE(at.y > 0 && at.y < static_cast<float>(engine::Screen::Height())) << cell;
    }

    // Leaving and coming back loads the same board; the robot's loss is no kill of the race.
    // A new install's first visit lays the tutorial over everything but the die button (the walk
    // through it is BoardWindowsTest's); the back button is pressed by its handler.
    Window<DaFuWengMainWindow>("DaFuWengMainWindow")->uis->backBtn->clicked.Call();
    Frames(2);
    EXPECT_EQ(Board(), nullptr);
    EXPECT_TRUE(Ui().IsOpen("MainWindow"));
    EXPECT_EQ(race->statistics->killAICount, 0);
    LogicSceneManager::Singleton().EnterScene("DaFuWengScene");
    Seconds(2.0f);
    for (int cell = 1; cell <= 28; ++cell)
        EXPECT_EQ(Archive::GetDaFuWengGridData(cell)->id(), saved[cell - 1]);
}

TEST_F(BoardTest, TheRandomAndTheChosenDieAreThrownAndReadAndTheRobotHopsThatFar) {
    SaveBoard({});
    ASSERT_NO_FATAL_FAILURE(EnterFromLobby());
    // A throw with no dice opens the purchase window and takes nothing.
    Archive::SetItemCount(3, 0);
    auto* hud = Window<DaFuWengMainWindow>("DaFuWengMainWindow");
    ASSERT_TRUE(hud && hud->uis);
    Tap(hud->uis->saiziBtn.Get());
    EXPECT_TRUE(Ui().IsOpen("DaFuWengBuyShaiZiCountWindow"));
    Ui().Close("DaFuWengBuyShaiZiCountWindow");

    Archive::SetItemCount(3, 2);
    const int candyBefore = Archive::GetItemCount(4);
    Tap(hud->uis->saiziBtn.Get());
    EXPECT_EQ(Archive::GetItemCount(3), 1);
    EXPECT_EQ(Board()->GetState(), DaFuWengState::UseShaiZi);
    Tap(hud->uis->saiziBtn.Get());  // refused while the die rolls
    EXPECT_EQ(Archive::GetItemCount(3), 1);
    ASSERT_TRUE(RunUntil(DaFuWengState::Play));
    const int thrown = RobotCell() - 1;
    EXPECT_GE(thrown, 1);
    EXPECT_LE(thrown, 6);
    EXPECT_EQ(Archive::GetDaFuWengHostLastGridIndex(), RobotCell());
    Seconds(2.5f);  // the candy of the throw flies in
    EXPECT_EQ(Archive::GetItemCount(4), candyBefore + 2);

    for (int count : {4, 6}) {
        SCOPED_TRACE(count);
        const int from = RobotCell();
        Board()->ZhiDingShaiZi(count);
        ASSERT_TRUE(RunUntil(DaFuWengState::Play));
        EXPECT_EQ(RobotCell(), (from - 1 + count) % 28 + 1);
        EXPECT_EQ(Archive::GetItemCount(3), 1);  // a chosen die spends none
    }

    // A die whose faces read no count ends the throw where it began: the cell pays no second time.
    const int from = RobotCell(), coins = Archive::GetCoin();
    Archive::SetDaFuWengGridToItemCfgId(from, Coin);
    engine::SceneObject* die =
        ResHelper::Instantiate(DaFuWengScene::RandomShaiZi, Board()->saiziSceneRoot.Get());
    ASSERT_NE(die, nullptr);
    for (int i = 0; i < die->GetTransform()->ChildCount(); ++i)
        die->GetTransform()->GetChild(i)->GetSceneObject()->SetName("face");
    die->AddComponent<ShaiZi>()->Use();
    ASSERT_TRUE(RunUntil(DaFuWengState::Play));
    EXPECT_EQ(RobotCell(), from);
    EXPECT_EQ(Archive::GetCoin(), coins);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "骰子的面没有点数"));
}

TEST_F(BoardTest, EveryCellKindRunsItsEventAndWindow) {
    SaveBoard({{3, Coin}, {5, Diamond}, {7, Candy}, {9, Event}, {20, Teleport}});
    ASSERT_NO_FATAL_FAILURE(EnterFromLobby());
    const int coins = Archive::GetCoin(), diamonds = Archive::GetDiamond(), candy = Archive::GetItemCount(4);
    Hop(1, 1);  // empty cell 2
    EXPECT_EQ(Archive::GetCoin(), coins);
    Hop(2, 1);  // coins
    EXPECT_EQ(Archive::GetCoin(), coins + 200);
    EXPECT_EQ(Board()->GetState(), DaFuWengState::Play);
    Hop(3, 2);  // over empty 4 onto diamonds; the cell passed over pays nothing
    EXPECT_EQ(Archive::GetDiamond(), diamonds + 10);
    Hop(5, 2);  // candy flies to the heads-up window
    Seconds(2.5f);
    EXPECT_EQ(Archive::GetItemCount(4), candy + 5);
    Hop(7, 2);  // the random event window; the board is free at once
    EXPECT_TRUE(Ui().IsOpen("DaFuWengRandomEventRewardWindow"));
    EXPECT_EQ(Board()->GetState(), DaFuWengState::Play);
    auto* event = Window<DaFuWengRandomEventRewardWindow>("DaFuWengRandomEventRewardWindow");
    ASSERT_TRUE(event && event->eventCfg);
    const int item = event->eventCfg->ImtemId(), before = Archive::GetItemCount(item);
    TolvoTestSdk::Video() = {Answer::AtOnce, 0};
    Tap(event->uis->adGetBtn.Get());
    Frames(3);
    EXPECT_EQ(Archive::GetItemCount(item), before + event->eventCfg->adCount());
    EXPECT_FALSE(Ui().IsOpen("DaFuWengRandomEventRewardWindow"));

    // The teleport throws the robot further on, never onto its own cell, and runs the landing cell.
    Hop(19, 1);
    ASSERT_TRUE(RunUntil(DaFuWengState::Play));
    EXPECT_NE(RobotCell(), 20);
    EXPECT_EQ(Archive::GetDaFuWengHostLastGridIndex(), RobotCell());
}

TEST_F(BoardTest, TheBigChestPaysMultipliedRewardsAndItsWindowBuildsANewBoard) {
    SaveBoard({});
    ASSERT_NO_FATAL_FAILURE(EnterFromLobby());
    EXPECT_EQ(Archive::DaFuWengBigBaoXiangMultiple(), 1);
    // Every candy level is claimed, so the chest's candy stays as it was paid.
    Archive::SetDaFuWengTangGuoLevel(
        static_cast<int>(ConfigsManager::Instance().dafuwenTangGuoLevelRewardSet.getList().size()));
    const dafuwenGridItem* chestRow = Archive::GetDaFuWengGridData(15);
    ASSERT_TRUE(chestRow && !chestRow->paras2().empty());
    std::vector<const RewardItemItem*> pool;
    for (std::int32_t id : chestRow->paras()) {
        pool.push_back(ConfigsManager::Instance().RewardItemSet.GetItem(id));
        ASSERT_TRUE(pool.back() && !pool.back()->count().empty()) << id;
    }
    const int draws = chestRow->paras2()[0];
    ASSERT_GT(draws, 0);
    const auto counts = [&] {
        std::map<int, int> have;
        for (const RewardItemItem* reward : pool)
            have[reward->itemId()] = Archive::GetItemCount(reward->itemId());
        return have;
    };
    for (int multiple : {1, 2, 3, 3}) {
        SCOPED_TRACE(multiple);
        const std::map<int, int> before = counts();
        Hop(14, 1);
        EXPECT_EQ(Board()->GetState(), DaFuWengState::TriggerEvent);
        Seconds(1.2f);
        auto* chest = Window<DaFuWengBaoXiangWindow>("DaFuWengBaoXiangWindow");
        ASSERT_NE(chest, nullptr);
        // The save gained `multiple` times the counts of `draws` different rewards of the pool.
        std::map<int, int> gained = counts();
        for (auto& [item, count] : gained) count -= before.at(item);
        bool paid = false;
        for (unsigned picks = 0; picks < (1u << pool.size()) && !paid; ++picks) {
            if (std::popcount(picks) != draws) continue;
            std::map<int, int> expected;
            for (const RewardItemItem* reward : pool) expected[reward->itemId()] = 0;
            for (std::size_t i = 0; i < pool.size(); ++i)
                if (picks & (1u << i)) expected[pool[i]->itemId()] += pool[i]->count()[0] * multiple;
            paid = expected == gained;
        }
        EXPECT_TRUE(paid);
        EXPECT_EQ(Archive::DaFuWengBigBaoXiangMultiple(), std::min(multiple + 1, 3));
        EXPECT_EQ(Board()->GetState(), DaFuWengState::TriggerEvent);  // throws wait for the window
        chest->Confirm();
        EXPECT_EQ(Archive::GetDaFuWengLevelId(), 1);  // a new board was generated and stored
        ASSERT_TRUE(RunUntil(DaFuWengState::Play, 3));
        EXPECT_EQ(RobotCell(), 15);
        // The next pass puts the chest back in reach.
        Archive::SetDaFuWengGridToItemCfgId(14, Empty);
    }
}

TEST_F(BoardTest, DuelsAreWonByStrictlyMorePowerAndLostDuelsReviveOrGiveUp) {
    SaveBoard({{4, Enemy}, {10, Candy}});
    ASSERT_NO_FATAL_FAILURE(EnterFromLobby());
    ASSERT_NE(Board()->EnemyOn(4), nullptr);

    // Equal powers lose: the robot dies, the lost window shows the same number twice.
    Board()->host->SetZhanLi(Board()->EnemyOn(4)->zhanliValue);
    const int power = Board()->EnemyOn(4)->zhanliValue;
    Hop(3, 1);
    // Both robots strike while the duel is decided.
    for (CarDaFuWeng* robot : {Board()->host.Get(), Board()->EnemyOn(4)}) {
        ASSERT_TRUE(robot && robot->robotAnimator);
        EXPECT_TRUE(robot->robotAnimator->CurrentState(0).Is("attack01"));
    }
    Seconds(DaFuWengScene::DuelTime + 0.2f);
    auto* lost = Window<DaFuWengAIBattleFailWindow>("DaFuWengAIBattleFailWindow");
    ASSERT_TRUE(lost && lost->uis);
    EXPECT_EQ(lost->uis->myZLTxt->GetText(), std::to_string(power));
    EXPECT_EQ(lost->uis->aiZLTxt->GetText(), std::to_string(power));
    EXPECT_FALSE(Board()->host);
    EXPECT_EQ(Board()->GetState(), DaFuWengState::TriggerEvent);
    Board()->UseShaiZi();  // no robot, no throw
    EXPECT_EQ(Board()->GetState(), DaFuWengState::TriggerEvent);

    // A failed video changes nothing; a revive puts the robot back on the duel cell.
    TolvoTestSdk::Video() = {Answer::Failed, 0};
    Tap(lost->uis->adBtn.Get());
    Frames(3);
    EXPECT_TRUE(Ui().IsOpen("DaFuWengAIBattleFailWindow"));
    TolvoTestSdk::Video() = {Answer::AtOnce, 0};
    Tap(lost->uis->adBtn.Get());
    Frames(3);
    EXPECT_FALSE(Ui().IsOpen("DaFuWengAIBattleFailWindow"));
    ASSERT_TRUE(Board()->host);
    EXPECT_EQ(RobotCell(), 4);
    EXPECT_EQ(Board()->GetState(), DaFuWengState::Play);

    // Lose again and give up: cell 1, multiplier 1, no candy.
    Archive::AddDaFuWengBigBaoXiangMultiple();
    Archive::SetItemCount(4, 7);
    Board()->host->SetZhanLi(power - 1);
    Hop(3, 1);
    Seconds(DaFuWengScene::DuelTime + 0.2f);
    ASSERT_TRUE(Ui().IsOpen("DaFuWengAIBattleFailWindow"));
    Tap(Window<DaFuWengAIBattleFailWindow>("DaFuWengAIBattleFailWindow")->uis->giveupBtn.Get());
    Frames(2);
    auto* tip = Window<DaFuWengAIBattleGiveUpTipWindow>("DaFuWengAIBattleGiveUpTipWindow");
    ASSERT_TRUE(tip && tip->uis);
    EXPECT_EQ(tip->uis->baoxiangMulTxt->GetText(), "X2");
    EXPECT_EQ(tip->uis->tangguoTxt->GetText(), "-7");
    Tap(tip->uis->yesBtn.Get());
    Frames(2);
    EXPECT_FALSE(Ui().IsOpen("DaFuWengAIBattleFailWindow"));
    EXPECT_EQ(RobotCell(), 1);
    EXPECT_EQ(Archive::GetDaFuWengHostLastGridIndex(), 1);
    EXPECT_EQ(Archive::DaFuWengBigBaoXiangMultiple(), 1);
    EXPECT_EQ(Archive::GetItemCount(4), 0);

    // One more power wins: the enemy goes, a new one stands on an empty cell, the duel cell is empty.
    Board()->host->SetZhanLi(power + 1);
    Hop(3, 1);
    Seconds(DaFuWengScene::DuelTime + 0.2f);
    EXPECT_TRUE(Ui().IsOpen("DaFuWengAIBattleSuccessWindow"));
    EXPECT_EQ(Board()->GetState(), DaFuWengState::Play);
    EXPECT_EQ(Archive::GetDaFuWengGridData(4)->type(), DaFuWengGridType::Empty);
    int enemies = 0;
    for (int cell = 1; cell <= 28; ++cell)
        if (Archive::GetDaFuWengGridData(cell)->type() == DaFuWengGridType::Enemy) {
            ++enemies;
            EXPECT_NE(Board()->EnemyOn(cell), nullptr) << cell;
        }
    EXPECT_EQ(enemies, 1);
    // Two robot deaths and a give-up later, the race behind the board counts no kill.
    EXPECT_EQ(race->statistics->killAICount, 0);
    // Every duel's robots know the blow they strike.
    EXPECT_FALSE(log.Contains("no state attack01"));
}

TEST_F(BoardTest, LeavingTheBoardGivesTheRaceBackItsOwnHostAndTheNextRunDrivesIt) {
    SaveBoard({{4, Enemy}});
    // A player past the lobby's and the board's first tutorials: their masks would cover the
    // back button and the 3D view, where this run's fingers go.
    for (const char* step : {"onelifepass", "bossopen", "dafuwengshaizi"}) Archive::SetGuideStepCmp(step);
    CarPlayer* raceHost = race->host.Get();
    ASSERT_NE(raceHost, nullptr);
    ASSERT_NO_FATAL_FAILURE(EnterFromLobby());
    // The board's robot joins the race's cars beside its host, not in its place.
    EXPECT_EQ(race->host.Get(), raceHost);
    EXPECT_EQ(race->HostActor(), raceHost);
    Board()->host->SetZhanLi(0);
    Hop(3, 1);  // a lost duel: the robot dies on the board
    Seconds(DaFuWengScene::DuelTime + 0.2f);
    ASSERT_TRUE(Ui().IsOpen("DaFuWengAIBattleFailWindow"));
    EXPECT_EQ(race->HostActor(), raceHost);
    TolvoTestSdk::Video() = {Answer::AtOnce, 0};
    Tap(Window<DaFuWengAIBattleFailWindow>("DaFuWengAIBattleFailWindow")->uis->adBtn.Get());
    Frames(3);
    ASSERT_TRUE(Board()->host);

    Tap(Window<DaFuWengMainWindow>("DaFuWengMainWindow")->uis->backBtn.Get());
    Frames(2);
    ASSERT_EQ(Board(), nullptr);
    // The lobby's return makes the selected car the host; the level holds that one player car.
    CarPlayer* host = race->host.Get();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(race->HostActor(), host);
    EXPECT_EQ(race->GetSceneObject()->CollectInTree<CarPlayer>(true).size(), 1u);
    int players = 0;
    for (const auto& car : race->cars) {
        EXPECT_EQ(dynamic_cast<CarDaFuWeng*>(car.Get()), nullptr);
        players += car && car->isHost;
    }
    EXPECT_EQ(players, 1);
    EXPECT_EQ(race->statistics->killAICount, 0);

    // The first touch on the 3D view starts the normal level with that host driving.
    for (const char* popup : {"SignWindow", "OfflineRewardWindow", "TryOutWindow"}) Ui().Close(popup);
    Seconds(0.5f);
    ASSERT_EQ(Ui().GetTopWindow(), "MainWindow");
    auto* lobby = LogicSceneManager::Singleton().GetCurScene<MainScene>();
    ASSERT_NE(lobby, nullptr);
    host->AddMaxHP(1000000);  // the computer cars' fire is not what this run is about
    // A finger on the 3D view where the lobby shows nothing.
    engine::Vector2 finger;
    ASSERT_TRUE(Autoplay::FreeViewPoint(finger));
    engine::Input::Source().TouchBegin(0, finger);
    Frames(2);
    EXPECT_TRUE(race->isPlaying);
    EXPECT_TRUE(host->drive);
    Seconds(1.0f);
    ASSERT_EQ(race->host.Get(), host);
    EXPECT_GT(host->GetTransform()->GetPosition().z, 1.0f);
    EXPECT_GT(race->statistics->hostMileage, 0.0f);
}

TEST_F(BoardTest, DiceAreBoughtWithDiamondsOrAVideo) {
    SaveBoard({});
    ASSERT_NO_FATAL_FAILURE(EnterFromLobby());
    Archive::SetItemCount(3, 0);
    Tap(Window<DaFuWengMainWindow>("DaFuWengMainWindow")->uis->saiziBtn.Get());
    auto* shop = dynamic_cast<DaFuWengBuyShaiZiCountWindow*>(Ui().GetWindow("DaFuWengBuyShaiZiCountWindow"));
    ASSERT_NE(shop, nullptr);
    Archive::SetItemCount(1, 49);
    shop->BuyWithDiamonds();  // one short of the price
    EXPECT_EQ(Archive::GetItemCount(3), 0);
    EXPECT_EQ(Archive::GetDiamond(), 49);
    Archive::SetItemCount(1, 50);
    shop->BuyWithDiamonds();
    EXPECT_EQ(Archive::GetItemCount(3), 5);
    EXPECT_EQ(Archive::GetDiamond(), 0);
    TolvoTestSdk::Video() = {Answer::AtOnce, 0};
    shop->BuyWithVideo();
    Frames(3);
    EXPECT_EQ(Archive::GetItemCount(3), 7);
    EXPECT_TRUE(Ui().IsOpen("DaFuWengBuyShaiZiCountWindow"));
}

TEST_F(BoardTest, BoughtDiceBurstOverSixTenthsOfTheButtonBeforeTheyFlyHome) {
    SaveBoard({});
    ASSERT_NO_FATAL_FAILURE(EnterFromLobby());
    Archive::SetItemCount(3, 0);
    Archive::SetItemCount(1, 50);
    // The die button, where the board's first tutorial step points, opens the purchase without dice.
    Tap(Window<DaFuWengMainWindow>("DaFuWengMainWindow")->uis->saiziBtn.Get());
    Seconds(0.5f);
    auto* shop = Window<DaFuWengBuyShaiZiCountWindow>("DaFuWengBuyShaiZiCountWindow");
    ASSERT_TRUE(shop && shop->uis);
    const engine::ui::Button* button = shop->uis->diamondBtn.Get();
    const engine::Vector2 size{button->GetWidth(), button->GetHeight()};
    const engine::Vector2 centre = button->LocalToUi(size * 0.5f);
    Tap(button);
    ASSERT_EQ(Archive::GetItemCount(3), 5);
    engine::ui::Panel* pane = Ui().GetWindow("ItemFlyWindow")->GetContentPane();
    const engine::Vector2 start = pane->UiToLocal(centre);

    // Each die moves straight out from the button's centre, then turns home: the points before
    // the turn show how far it burst.
    std::map<engine::ui::Widget*, std::vector<engine::Vector2>> paths;
    for (int frame = 0; frame < 25; ++frame) {
        for (const auto& child : pane->Children())
            if (child->GetName() == "FlyComponent") paths[child.get()].push_back(child->GetXY());
        Frames(1);
    }
    ASSERT_EQ(paths.size(), 5u);
    float widest = 0;  // the largest burst, as a share of the button's size
    for (const auto& [die, path] : paths) {
        engine::Vector2 out{0, 0};
        for (const engine::Vector2 p : path) {
            const engine::Vector2 d = p - start;
            if (out.x == 0 && out.y == 0) {
                out = d;
            } else if (std::abs(d.x * out.y - d.y * out.x) > 1.5f * std::hypot(out.x, out.y)) {
                break;  // off the line out: on its way home
            } else if (std::hypot(d.x, d.y) > std::hypot(out.x, out.y)) {
                out = d;
            }
        }
        EXPECT_LE(std::abs(out.x), 0.6f * size.x + 1);
        EXPECT_LE(std::abs(out.y), 0.6f * size.y + 1);
        widest = std::max({widest, std::abs(out.x) / size.x, std::abs(out.y) / size.y});
    }
    EXPECT_GT(widest, 0.4f);
}

TEST_F(BoardTest, CandyLevelsAreClaimedInOrderAndStopAtTheFirstRowNotReached) {
    using Rows = std::vector<DaFuWengMainWindow::TangGuoRow>;
    struct Case {
        const char* what;
        Rows rows;
        int candy, level;
        int leftCandy, leftLevel;
        std::vector<RewardItem> rewards;
    };
    const Case cases[] = {
        {"two rows at once", {{20, 2, 500}, {30, 1, 20}, {40, 3, 5}}, 55, 0, 5, 2, {{2, 500}, {1, 20}}},
        {"from the saved level", {{20, 2, 500}, {30, 1, 20}}, 30, 1, 0, 2, {{1, 20}}},
        {"needs that fall hold at the row not reached", {{30, 2, 500}, {10, 1, 20}}, 25, 0, 25, 0, {}},
        {"every row claimed", {{20, 2, 500}}, 99, 1, 99, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto claim = DaFuWengMainWindow::ClaimTangGuoLevels(c.candy, c.level, c.rows);
        EXPECT_EQ(claim.candy, c.leftCandy);
        EXPECT_EQ(claim.level, c.leftLevel);
        EXPECT_EQ(claim.rewards, c.rewards);
    }

    // In the game: candy enough for the first two levels claims both, pays both and keeps the rest.
    SaveBoard({});
    ASSERT_NO_FATAL_FAILURE(EnterFromLobby());
    const int coins = Archive::GetCoin(), diamonds = Archive::GetDiamond();
    Archive::SetItemCount(4, 55);
    Frames(2);
    EXPECT_EQ(Archive::GetDaFuWengTangGuoLevel(), 2);
    EXPECT_EQ(Archive::GetItemCount(4), 5);
    EXPECT_EQ(Archive::GetCoin(), coins + 500);
    EXPECT_EQ(Archive::GetDiamond(), diamonds + 20);
}

}  // namespace
