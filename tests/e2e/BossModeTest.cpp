#include <algorithm>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/ListView.h"
#include "foundation/save/Archive.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "gameplay/attachments/CarPropsHpBar.h"
#include "gameplay/boss/Boss.h"
#include "gameplay/boss/BossScene.h"
#include "gameplay/modes/MainScene.h"
#include "tests/channel/support/ScriptedSdk.h"
#include "tests/e2e/LevelReports.h"
#include "tests/e2e/RoadModeFixture.h"
#include "tools/designc/DesignCompiler.h"
#include "ui/framework/bindings/MainBossEndWindowCollect.h"
#include "ui/framework/bindings/MainBossFailWindowCollect.h"
#include "ui/framework/bindings/MainBossMainWindowCollect.h"
#include "ui/framework/bindings/MainBossSelectBossWindowCollect.h"
#include "ui/framework/bindings/MainBossSelectHostCarWindowCollect.h"
#include "ui/framework/bindings/MainSelectBossItem1Collect.h"
#include "ui/screens/boss/BossEndWindow.h"
#include "ui/screens/boss/BossFailWindow.h"
#include "ui/screens/boss/BossMainWindow.h"
#include "ui/screens/boss/BossSelectBossWindow.h"
#include "ui/screens/boss/BossSelectHostCarWindow.h"

namespace {

constexpr int kCoinItem = 2;
constexpr int kDiamondItem = 1;

// The real game from a new install, played into the boss fight from the lobby's battle page through
// the input source: taps on shown buttons, a finger on the 3D view to start the run.
class BossModeTest : public RoadModeFixture {
protected:
    static Boss* TheBoss() {
        if (!Runtime()) return nullptr;
        for (const auto& car : Runtime()->cars)
            if (auto* boss = dynamic_cast<Boss*>(car.Get())) return boss;
        return nullptr;
    }
    static BossScene* Scene() { return LogicSceneManager::Singleton().GetCurScene<BossScene>(); }

    // The boss rows as the designer wrote them, but with `hp` hit points, in place of the loaded ones.
    static void LoadBossesWithHitPoints(int hp) {
        const auto dir = testing_support::SourceDir() / "content/design";
        DesignCompiler compiler(DesignSchema::Load(dir / "schema.json"));
        std::ifstream in(dir / "tables/bossSet.json");
        DesignJson doc = DesignJson::parse(in);
        for (auto& row : doc["rows"]) row["hp"] = hp;
        compiler.AddSource("bossSet.json", doc);
        ASSERT_TRUE(ConfigsManager::Instance().loadAll(compiler.WriteBlob()));
    }

    // Lobby, boss button, the first group, the car `carId`, play: the fight stands loaded.
    void EnterFight(int carId) {
        ASSERT_NO_FATAL_FAILURE(OpenBattlePage());
        Tap(lobby->uis->BattlePage.bossBtn.Get());
        auto* groups = Window<BossSelectBossWindow>("BossSelectBossWindow");
        ASSERT_TRUE(groups && groups->uis);
        MainSelectBossItem1Collect first(
            dynamic_cast<engine::ui::Panel*>(groups->uis->bossList->GetChildAt(0)));
        Tap(first.tiaozhanBtn.Get());
        EXPECT_EQ(Archive::GetSelectBoss(), 1);
        auto* cars = Window<BossSelectHostCarWindow>("BossSelectHostCarWindow");
        ASSERT_TRUE(cars && cars->uis);
        engine::ui::ListView* list = cars->uis->carList.Get();
        for (int i = 0; i < list->NumChildren(); ++i) {
            const int* id = std::any_cast<int>(&list->GetChildAt(i)->data);
            if (id && *id == carId) Tap(list->GetChildAt(i));
        }
        ASSERT_EQ(Archive::GetBossHostCarId(), carId);
        Tap(cars->uis->playBtn.Get());
        ASSERT_NE(Scene(), nullptr);
        ASSERT_TRUE(Scene()->pause);
        ASSERT_NE(Runtime(), nullptr);
        ASSERT_NE(TheBoss(), nullptr);
        EXPECT_EQ(TheBoss()->cfg, Archive::GetBossCfg());
        EXPECT_EQ(Ui().GetTopWindow(), "BossMainWindow");
        EXPECT_FALSE(Ui().IsOpen("MainWindow"));
    }
    // The finger on the view starts (or resumes) the run under the race screen.
    void StartRun() {
        ASSERT_NO_FATAL_FAILURE(TouchView());
        ASSERT_FALSE(Scene()->pause);
        ASSERT_TRUE(Runtime()->isPlaying);
        EXPECT_TRUE(Ui().IsOpen("BattleWindow"));
        EXPECT_FALSE(Ui().IsOpen("BossMainWindow"));
        ASSERT_NE(Host(), nullptr);
        EXPECT_TRUE(Host()->drive);
    }
    // What the boss's reward rows pay of an item, once.
    static int Reward(const bossItem* boss, int itemId) {
        int sum = 0;
        for (const int id : boss->rewardIds())
            if (const RewardItemItem* row = Tables().RewardItemSet.GetItem(id);
                row && row->itemId() == itemId)
                sum += row->count().front();
        return sum;
    }
    static void BackInTheLobbyWithTheCarChoice() {
        EXPECT_NE(LogicSceneManager::Singleton().GetCurScene<MainScene>(), nullptr);
        EXPECT_TRUE(Ui().IsOpen("MainWindow"));
        EXPECT_TRUE(Ui().IsOpen("BossSelectHostCarWindow"));
        EXPECT_FALSE(Ui().IsOpen("BattleWindow"));
        ASSERT_NE(Runtime(), nullptr);
        EXPECT_EQ(Runtime()->levelType, GameLevelType::Normal);
    }
};

// A weakened boss falls to the host's own weapons; the win screen pays the beaten boss's rewards once
// from its button or twice over after the video, and the index moves on to the group's next boss.
// One row dies on the way and fights on after a revive by video.
TEST_F(BossModeTest, ABeatenBossPaysTheWinScreenOnceOrDoubledByVideo) {
    struct Case {
        const char* press;
        int multiplier;
        bool revive;
    };
    for (const Case c : {Case{"endBtn", 1, false}, Case{"adGetBtn", 2, true}}) {
        SCOPED_TRACE(c.press);
        LoadBossesWithHitPoints(1);
        ASSERT_NO_FATAL_FAILURE(EnterFight(1002));  // a trial car: the new install does not own it
        const bossItem* boss = Archive::GetBossCfg();
        const int index = Archive::GetBossLevel();
        ASSERT_NO_FATAL_FAILURE(StartRun());
        if (c.revive) {
            TheBoss()->hp(1e9f);  // it outlives the first run
            ASSERT_NO_FATAL_FAILURE(Die("BossFailWindow"));
            EXPECT_TRUE(Scene()->pause);
            auto* fail = Window<BossFailWindow>("BossFailWindow");
            ASSERT_TRUE(fail && fail->uis);
            Video(Answer::AfterFrames, 20);
            Tap(fail->uis->adBtn.Get());
            EXPECT_TRUE(Ui().IsOpen("BossFailWindow"));  // the video still plays
            Frames(30);
            EXPECT_FALSE(Ui().IsOpen("BossFailWindow"));
            EXPECT_EQ(Runtime()->statistics->rebirthCount, 1);
            EXPECT_TRUE(Ui().IsOpen("BattleWindow"));
            EXPECT_TRUE(Scene()->pause);
            TheBoss()->hp(1);
            ASSERT_NO_FATAL_FAILURE(StartRun());
        }
        const int coins = Archive::GetCoin();
        const int diamonds = Archive::GetDiamond();
        ASSERT_TRUE(RunUntil([] { return Ui().IsOpen("BossEndWindow"); }, 30)) << "the boss outlived the run";
        EXPECT_TRUE(TheBoss()->IsDead());
        EXPECT_TRUE(Scene()->pause);
        EXPECT_TRUE(Runtime()->isEnd);
        EXPECT_FALSE(Host()->drive);  // every car stops at once
        EXPECT_FALSE(Ui().IsOpen("BattleWindow"));
        const int last = static_cast<int>(Tables().bossSelectSet.GetItem(1)->bossIds().size()) - 1;
        EXPECT_EQ(Archive::GetBossLevel(), std::min(index + 1, last));
        LiftFinger();

        auto* end = Window<BossEndWindow>("BossEndWindow");
        ASSERT_TRUE(end && end->uis);
        EXPECT_EQ(end->curBosslevel, index);
        EXPECT_EQ(end->uis->rewardList->NumChildren(), static_cast<int>(boss->rewardIds().size()));
        Video(Answer::AfterFrames, 20);
        Tap(c.multiplier == 2 ? end->uis->adGetBtn.Get() : end->uis->endBtn.Get());
        Seconds(1.0f);
        EXPECT_FALSE(Ui().IsOpen("BossEndWindow"));
        EXPECT_EQ(Archive::GetCoin(), coins + c.multiplier * Reward(boss, kCoinItem));
        EXPECT_EQ(Archive::GetDiamond(), diamonds + c.multiplier * Reward(boss, kDiamondItem));
        BackInTheLobbyWithTheCarChoice();
        Ui().CloseAllWindow(true);
        Frames(2);
    }
    // The group's last boss stays the boss to beat.
    EXPECT_EQ(Archive::GetBossLevel(), 1);
}

// The boss outlives the player's car: the loss screen pays the boss's consolation at once and its exit
// leads back to the lobby with the car choice, the boss index where it was.
TEST_F(BossModeTest, ALostFightEndsOnTheLossScreenAndLeavesTheBossToBeat) {
    ASSERT_NO_FATAL_FAILURE(EnterFight(1001));
    const bossItem* boss = Archive::GetBossCfg();
    ASSERT_NO_FATAL_FAILURE(StartRun());
    Seconds(1.0f);
    const int coins = Archive::GetCoin();
    ASSERT_NO_FATAL_FAILURE(Die("BossFailWindow"));
    EXPECT_TRUE(Scene()->pause);
    EXPECT_FALSE(TheBoss()->IsDead());
    EXPECT_TRUE(Ui().IsOpen("BattleWindow"));  // the race screen stays under the loss screen
    EXPECT_EQ(Archive::GetCoin(), coins + Reward(boss, kCoinItem));
    auto* fail = Window<BossFailWindow>("BossFailWindow");
    ASSERT_TRUE(fail && fail->uis);
    // A video that fails changes nothing.
    Video(Answer::Failed, 5);
    Tap(fail->uis->adBtn.Get());
    Frames(10);
    EXPECT_TRUE(Ui().IsOpen("BossFailWindow"));
    Tap(fail->uis->exitBtn.Get());
    EXPECT_FALSE(Ui().IsOpen("BossFailWindow"));
    BackInTheLobbyWithTheCarChoice();
    EXPECT_EQ(Archive::GetBossLevel(), 0);
    EXPECT_EQ(Archive::GetCoin(), coins + Reward(boss, kCoinItem));
}

// A hit on the boss pops its hit-point bar up over the boss, where the race camera shows it, and the
// bar keeps there as the boss runs on.
TEST_F(BossModeTest, TheBossBarPopsUpOverTheBossInView) {
    ASSERT_NO_FATAL_FAILURE(EnterFight(1001));
    ASSERT_NO_FATAL_FAILURE(StartRun());
    Seconds(0.5f);
    Boss* boss = TheBoss();
    auto* bar = boss->GetSceneObject()->FindInTree<CarPropsHpBar>(true);
    ASSERT_TRUE(bar && bar->bar);
    boss->SubHP(boss->hp() * 0.1f);
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step);
        Seconds(0.5f);
        EXPECT_TRUE(bar->bar->GetSceneObject()->ActiveFlag());
        const engine::Vector3 over = boss->bulletHitPoint()->GetPosition() + engine::Vector3(0, 5, 0);
        EXPECT_LT(engine::Vec3::Distance(bar->bar->GetPosition(), over), 0.01f);
        const engine::Camera* camera = engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        const engine::Vector3 seen = camera->WorldToView(bar->bar->GetPosition());
        EXPECT_GT(seen.z, 0.0f);
        EXPECT_GT(seen.x, 0.0f);
        EXPECT_LT(seen.x, 1.0f);
        EXPECT_GT(seen.y, 0.0f);
        EXPECT_LT(seen.y, 1.0f);
    }
}

// The overlay before the run leads back to the lobby with the fight never started.
TEST_F(BossModeTest, TheOverlaysBackButtonLeavesTheFightUnstarted) {
    ASSERT_NO_FATAL_FAILURE(EnterFight(1001));
    auto* overlay = Window<BossMainWindow>("BossMainWindow");
    ASSERT_TRUE(overlay && overlay->uis);
    Tap(overlay->uis->backBtn.Get());
    EXPECT_NE(LogicSceneManager::Singleton().GetCurScene<MainScene>(), nullptr);
    EXPECT_TRUE(Ui().IsOpen("MainWindow"));
    EXPECT_FALSE(Ui().IsOpen("BossMainWindow"));
    ASSERT_NE(Runtime(), nullptr);
    EXPECT_EQ(Runtime()->levelType, GameLevelType::Normal);
    EXPECT_FALSE(Runtime()->isPlaying);
    EXPECT_EQ(Archive::GetBossLevel(), 0);
}

// The same game on a channel that records what it tracks.
class BossReportsTest : public BossModeTest {
protected:
    void BeforeSplash() override { testing_support::ScriptedSdk::Install(); }
};

// A fight reports its start under the boss to beat; won, its end under the boss index as the win
// moved it; left from the loss screen, its end as lost, one past the index.
TEST_F(BossReportsTest, AWonAndALostFightReportTheirStartAndEnd) {
    LoadBossesWithHitPoints(1);
    const int last = static_cast<int>(Tables().bossSelectSet.GetItem(1)->bossIds().size()) - 1;
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        ASSERT_NO_FATAL_FAILURE(EnterFight(1002));
        const int index = Archive::GetBossLevel();
        if (!won) TheBoss()->hp(1e9f);  // it outlives the run
        const std::size_t from = e2e_reports::EventCount();
        ASSERT_NO_FATAL_FAILURE(StartRun());
        const float startedAt = engine::Time::GetTime();
        float drove = 0;
        if (won) {
            ASSERT_TRUE(RunUntil([] { return Ui().IsOpen("BossEndWindow"); }, 30))
                << "the boss outlived the run";
            drove = engine::Time::GetTime() - startedAt;
        } else {
            Seconds(1.0f);
            drove = engine::Time::GetTime() - startedAt;
            ASSERT_NO_FATAL_FAILURE(Die("BossFailWindow"));
            auto* fail = Window<BossFailWindow>("BossFailWindow");
            ASSERT_TRUE(fail && fail->uis);
            Tap(fail->uis->exitBtn.Get());
            ASSERT_FALSE(Ui().IsOpen("BossFailWindow"));
        }
        e2e_reports::ExpectOneLevel(e2e_reports::LevelReportsSince(from), "boss", index + 1,
                                    won ? std::min(index + 1, last) : index + 1, won, drove);
        if (won) {
            LiftFinger();
            auto* end = Window<BossEndWindow>("BossEndWindow");
            ASSERT_TRUE(end && end->uis);
            Tap(end->uis->endBtn.Get());
            Seconds(1.0f);
        }
        Ui().CloseAllWindow(true);
        Frames(2);
    }
}

}  // namespace
