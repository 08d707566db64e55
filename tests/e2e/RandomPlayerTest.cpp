#include <iostream>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "app/InputStageFeed.h"
#include "engine/core/Log.h"
#include "engine/ui/Panel.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/DesignEnums.h"
#include "foundation/save/Archive.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "tests/game_support/GameFixture.h"
#include "tests/game_support/RandomPlayer.h"
#include "ui/framework/BaseWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/main/MainWindow.h"

namespace {

using testing_support::RandomPlayer;

// Error lines the game writes by design while a player does ordinary things.
const std::vector<RandomPlayer::KnownError> kKnownErrors = {
    {R"([0-9_]*)", "the shop writes every draw of its timed offers (ids joined by _) to the error log"},
    {"Rebirth 1", "a revive after a video writes this line before the car comes back"},
};

// The game as a new install opens it, played at random through the input source.
class RandomPlayerTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_NE(Boot(), nullptr);
        InputStageFeed::Install();
        Frames(2);
    }

    // Plays from the mode's scene, coming back to it whenever the player lands in the lobby.
    void PlayAtRandom(std::uint64_t defaultSeed, int defaultSteps, RandomPlayer::Mode mode) {
        mode.enter();
        Frames(10);
        RandomPlayer player(
            RandomPlayer::SeedFromEnvironment(defaultSeed), log, [this](int n) { Frames(n); }, kKnownErrors,
            GuideHandsOn);
        player.SetMode(mode);
        const int steps = RandomPlayer::StepsFromEnvironment(defaultSteps);
        // Printed first, so a crash still leaves the seed behind.
        std::cout << player.Report() << std::endl;
        EXPECT_TRUE(player.Play(steps)) << player.Report();
        std::cout << player.Report() << std::endl;
        // A run that never pressed anything, or spent its steps in the menus, tested little.
        EXPECT_GT(player.KindCounts()[0], 0) << player.Report();
        EXPECT_GE(player.StepsInMode() * 3, player.StepsDone()) << player.Report();
    }

    // Entered as its button on the lobby's battle page enters it, when nothing is over the lobby.
    static RandomPlayer::Mode Entered(const std::string& scene, std::vector<std::string> exits = {}) {
        RandomPlayer::Mode mode;
        mode.scene = scene;
        mode.enter = [scene] {
            const LogicSceneBase* current = LogicSceneManager::Singleton().GetCurScene();
            if (!current || current->sceneName != scene) LogicSceneManager::Singleton().EnterScene(scene);
        };
        mode.canEnter = [] {
            const auto* lobby = dynamic_cast<MainWindow*>(UIManager::Singleton().GetWindow("MainWindow"));
            return lobby && UIManager::Singleton().GetTopWindow() == "MainWindow" &&
                   lobby->SelectedPage() == "battle";
        };
        mode.exits = std::move(exits);
        return mode;
    }
};

// A fault slipped into the game after a few steps is caught at that step and reported with the
// seed to repeat it; the game's own by-design error lines are not.
TEST_F(RandomPlayerTest, CatchesAFaultAtTheStepItHappens) {
    struct Case {
        const char* name;
        std::function<void()> fault;
        const char* reported;  // empty: the run holds
    };
    // Holds the window a case takes off the stage until the test ends.
    const auto offStage = engine::ui::MakeObject<engine::ui::Panel>();
    const Case cases[] = {
        {"unknown error line", [] { engine::Log::Error("wheel fell off"); },
         "error log line: wheel fell off"},
        {"negative coins", [] { Archive::Set("item_2", -5); }, "item 2 count is negative: -5"},
        {"level counter back", [] { Archive::SetTotalPassLevelCount(Archive::TotalPassLevelCount() - 1); },
         "level counter went back"},
        {"boss index back", [] { Archive::Set("bosslevel", -1); }, "boss index of group 1 went back"},
        {"by-design lines", [] { engine::Log::Error("Rebirth 1"), engine::Log::Error("3_1_4_2"); }, ""},
        // Last: the window it takes off the stage stays held, so no case may come after it.
        {"window taken off the stage behind the manager",
         [&offStage] {
             UIManager& ui = UIManager::Singleton();
             BaseWindow* top = ui.GetWindow(ui.GetTopWindow());
             if (top && top->GetParent()) offStage->AddChild(top->GetParent()->RemoveChild(top));
         },
         "is open and shown but not on the stage"},
    };
    Archive::SetSelectBoss(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a sound save: the faults before it are undone.
        Archive::SetTotalPassLevelCount(3);
        Archive::SetItemCount(2, 0);
        Archive::Set("bosslevel", 0);
        int calls = 0;
        RandomPlayer player(
            77, log,
            [&](int n) {
                Frames(n);
                if (++calls == 4) c.fault();
            },
            kKnownErrors, GuideHandsOn);
        const bool held = player.Play(20);
        EXPECT_EQ(held, *c.reported == 0) << player.Report();
        if (*c.reported == 0) continue;
        EXPECT_LT(player.StepsDone(), 20);
        EXPECT_NE(player.Report().find(c.reported), std::string::npos) << player.Report();
        EXPECT_NE(player.Report().find("GAME_RANDOM_SEED=77"), std::string::npos) << player.Report();
    }
}

// The same seed plays the same steps, so a reported run can be repeated.
TEST_F(RandomPlayerTest, SameSeedPlaysTheSameSteps) {
    auto play = [&](std::uint64_t seed) {
        RandomPlayer player(
            seed, log, [this](int n) { Frames(n); }, kKnownErrors, GuideHandsOn);
        EXPECT_TRUE(player.Play(12)) << player.Report();
        return player.Report();
    };
    const std::string first = play(5);
    TearDown();
    SetUp();
    EXPECT_EQ(play(5), first);
}

// Levels raced from the lobby, the garage, the shop and every window the lobby opens.
TEST_F(RandomPlayerTest, NormalModeHoldsUnderRandomPlay) {
    PlayAtRandom(20261228, 150, Entered("MainScene"));
}

// The boss fight of the first group with the first car, entered as its play button enters it.
TEST_F(RandomPlayerTest, BossModeHoldsUnderRandomPlay) {
    Archive::SetSelectBoss(1);
    Archive::SetBossHostCarId(1001);
    PlayAtRandom(20261229, 150, Entered("BossScene", {"BossMainWindow/backBtn", "PauseWindow/backToMainBtn"}));
}

// The board, entered as the battle page's board button enters it once it is unlocked.
TEST_F(RandomPlayerTest, BoardHoldsUnderRandomPlay) {
    Archive::SetTotalPassLevelCount(10);
    PlayAtRandom(20261230, 150, Entered("DaFuWengScene", {"DaFuWengMainWindow/backBtn"}));
}

// A one-life run on a day its pass is open, entered as the overview's play button enters it.
TEST_F(RandomPlayerTest, OneLifeModeHoldsUnderRandomPlay) {
    const auto& tuning = ConfigsManager::Instance().AnythingSet;
    Archive::SetTotalPassLevelCount(tuning.GetItem(AnythingId::OneLifePassMinLevels)->intValue());
    clock->Advance(std::chrono::hours(15) + std::chrono::minutes(1));  // into the day's first opening
    Seconds(1.1f);
    PlayAtRandom(20261231, 150, Entered("OneLifePassScene"));
}

}  // namespace
