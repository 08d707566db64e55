/*
 * Boots the whole game through the shared fixture and checks what start-up leaves behind: the
 * order of log lines, scenes and tracked events, the splash bar, the save of a new and of a
 * returning player, the launch component's ticks, the click sound, the offline reward and the
 * failure path. Tests that need a particular save, preference or download fault set it before
 * Boot(), because start-up acts on it while booting. Results are then read from the log, Archive,
 * GameRoad() and two members filled by the hooks in BeforeSplash.
 */
#include <algorithm>
#include <chrono>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameBoot.h"
#include "channel/ads/MoreGame.h"
#include "engine/assets/RemoteContent.h"
#include "engine/canvas/CanvasButton.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/save/Archive.h"
#include "foundation/startup/Launch.h"
#include "foundation/startup/Splash.h"
#include "foundation/startup/StartupHooks.h"
#include "tests/game_support/GameFixture.h"

namespace {

class StartupTest : public testing_support::GameFixture {
protected:
    // Records the click sound start-up hands to the window manager, and every start-up failure the
    // app would end the run with.
    void BeforeSplash() override {
        // Copied before the hook is replaced, so the new lambda forwards to the previous handler
        // rather than calling itself. The copy may be empty, hence the check before the call.
        const auto forward = StartupHooks::uiSetGlobalButtonAudio;
        StartupHooks::uiSetGlobalButtonAudio = [this, forward](const std::string& clip) {
            buttonAudio = clip;
            if (forward) forward(clip);
        };
        // The download-error test boots several times on one fixture object and expects exactly
        // one failure each time, so entries from an earlier boot must not remain.
        bootFailures.clear();
        StartupHooks::bootFailed = [this](const std::string& why) { bootFailures.push_back(why); };
    }
    // Position of the first record containing the fragment, or Records().size() when there is
    // none. A missing line therefore sorts after every line that was found.
    std::size_t LogIndex(const std::string& fragment) const {
        const auto& r = log.Records();
        auto it = std::find_if(r.begin(), r.end(),
                               [&](const auto& l) { return l.text.find(fragment) != std::string::npos; });
        return static_cast<std::size_t>(it - r.begin());
    }
    // Stays without a value until the hook is called, which tells "never set" apart from "set to
    // an empty clip", the result expected with sound off.
    std::optional<std::string> buttonAudio;
    std::vector<std::string> bootFailures;
};

TEST_F(StartupTest, SplashThenLaunchEntersMainScene) {
    Launch* launch = Boot();
    ASSERT_NE(launch, nullptr);
    // Splash steps in order, then the launch start step entering the normal-level scene, which
    // opens the main menu over the first level.
    const std::size_t prepared = LogIndex("splash: assets loaded, preparing");
    const std::size_t loading = LogIndex("splash: loading launch");
    const std::size_t entered = LogIndex("mainwin show");
    // This bound together with the two order checks proves that all three lines were logged: an
    // absent one would have the index size(), which cannot be below entered.
    ASSERT_LT(entered, log.Records().size());
    EXPECT_LT(prepared, loading);
    EXPECT_LT(loading, entered);
    EXPECT_TRUE(launch->IsInitCmp());
    EXPECT_EQ(bootFailures, std::vector<std::string>{});

    const auto& road = GameRoad();
    ASSERT_GE(road.trackedEvents.size(), 2u);
    EXPECT_EQ(road.trackedEvents[0], "startapp_loading first_time=0");
    // rfind with position 0 matches only at the start, so this is a prefix test; the value after
    // the equals sign is not compared.
    EXPECT_EQ(road.trackedEvents[1].rfind("startapp_loading last_time=", 0), 0u);
    ASSERT_GE(road.scenesLoaded.size(), 2u);
    EXPECT_EQ(road.scenesLoaded[0], SplashSceneName);
    EXPECT_EQ(road.scenesLoaded[1], "launch");

    // The design blob was read.
    EXPECT_NE(ConfigsManager::Instance().AnythingSet.GetItem(
                  static_cast<std::int32_t>(AnythingId::OfflineRewardMinLevels)),
              nullptr);
}

// The bar and the label are the splash scene's own canvas objects.
TEST_F(StartupTest, TheSplashBarCreepsWhileDownloadingAndJumpsOnSuccess) {
    // Only the game is booted here; the test loads the splash scene itself so that it can read the
    // bar between single frames.
    BootGame();
    ASSERT_TRUE(engine::SceneManager::LoadScene(SplashSceneName));
    Frames(1);
    Splash* splash = engine->FindFirst<Splash>();
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(splash->slider);
    ASSERT_TRUE(splash->text);
    EXPECT_EQ(splash->slider->GetSceneObject()->GetName(), "Bar");
    EXPECT_EQ(splash->text->GetText(), "下载资源中");

    std::vector<float> bar;
    // The cap of 2000 frames turns a download that never finishes into a failed assertion below
    // instead of an endless loop. Each value is read before its frame runs, so the final 1.0 is
    // not in the list and is checked separately.
    for (int i = 0; i < 2000 && !Splash::startLoad; ++i) {
        bar.push_back(splash->slider->GetValue());
        Frames(1);
    }
    ASSERT_TRUE(Splash::startLoad);
    EXPECT_EQ(splash->slider->GetValue(), 1.0f);
    EXPECT_EQ(splash->text->GetText(), "进入游戏场景...");
    // A fresh install downloads: the bar creeps by the frame's share of 0.7 over 15 s, stays below
    // 0.7, and then jumps.
    const float step = engine->Settings().frameTime / 15.0f * 0.7f;
    const auto creep = std::find_if(bar.begin(), bar.end(), [](float v) { return v > 0.0f; });
    const auto jump = std::find_if(bar.begin(), bar.end(), [](float v) { return v >= 0.7f; });
    // Also guards the dereference below: creep before jump means creep is not end(). With a frame
    // time of 1/60 s, for example, each step would be 0.7 / 900, about 0.00078.
    ASSERT_LT(creep, jump);
    EXPECT_NEAR(*creep, step, 1e-6f);
    // Stops short of jump, because the rise to 0.7 is larger than one step.
    for (auto it = std::next(creep); it != jump; ++it) {
        EXPECT_NEAR(*it - *std::prev(it), step, 1e-6f);
    }
    ASSERT_NE(jump, bar.end());
    EXPECT_EQ(*jump, 0.7f);
}

TEST_F(StartupTest, TheMoreGamesButtonStandsOnTheLaunchObject) {
    Launch* launch = Boot();
    ASSERT_NE(launch, nullptr);
    MoreGame* more = MoreGame::Instance();
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->GetSceneObject()->GetParent(), launch->GetSceneObject());
    ASSERT_NE(more->GetComponent<engine::CanvasButton>(), nullptr);
    // This build's channel has no more-games page: the button stays hidden.
    EXPECT_FALSE(more->GetSceneObject()->ActiveFlag());
}

TEST_F(StartupTest, AFirstStartGrantsTheDiceTurnsTheDayAndLeavesTheOneLifePassShut) {
    ASSERT_NE(Boot(), nullptr);
    EXPECT_EQ(Archive::GetFirstEntryTime(), Archive::NowArchiveSeconds());
    const int dice = ConfigsManager::Instance()
                         .AnythingSet.GetItem(static_cast<std::int32_t>(AnythingId::FirstLaunchDice))
                         ->intValue();
    EXPECT_EQ(Archive::GetItemCount(3), dice);
    EXPECT_EQ(Archive::GetLastDayNum(), Archive::NowDayNumber());
    EXPECT_TRUE(log.Contains("跨天"));
    // Too few levels passed: the one-life schedule is not consulted.
    EXPECT_TRUE(Archive::Get("onelifepass_firstOpen", true));
}

TEST_F(StartupTest, AReturningPlayerKeepsTheFirstGrantAndGetsTheOneLifePassScheduled) {
    // Thirty days back, 2,592,000 seconds. A first entry already in the save is what marks the
    // player as returning, so it must be written before Boot().
    const int firstEntry = Archive::NowArchiveSeconds() - 30 * 86400;
    Archive::Set("first_entry_time", firstEntry);
    Archive::Set("first_entry_dayoffset_sec", 0);
    Archive::SetTotalPassLevelCount(1000);
    ASSERT_NE(Boot(), nullptr);
    EXPECT_EQ(Archive::GetFirstEntryTime(), firstEntry);
    EXPECT_EQ(Archive::GetItemCount(3), 0);
    // The fallback passed is true, so false can only be a value stored during start-up.
    EXPECT_FALSE(Archive::Get("onelifepass_firstOpen", true));
}

TEST_F(StartupTest, TickRunsAtOnceThenSnapshotsEveryThirtiethAndStandsStillWhenPaused) {
    Launch* launch = Boot();
    ASSERT_NE(launch, nullptr);
    // Read rather than assumed, since ticks may already have passed during the boot.
    const std::uint32_t first = launch->TickCount();
    EXPECT_GE(first, 1u);
    // Up to the 29th tick the counter climbs; the 30th resets it.
    Seconds(static_cast<float>(29 - first) + 0.5f);
    EXPECT_EQ(launch->TickCount(), 29u);
    Seconds(1.0f);
    EXPECT_EQ(launch->TickCount(), 0u);

    engine::Time::SetTimeScale(0.0f);
    Frames(200);
    EXPECT_EQ(launch->TickCount(), 0u);
    // The time scale is global engine state, so it is put back after the pause.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(StartupTest, ClickSoundSetWhenSwitchedOn) {
    // The flag is inverted: 0 means sound on and 1 means sound off.
    engine::Prefs::SetInt("SoundFlag", 0);
    ASSERT_NE(Boot(), nullptr);
    ASSERT_TRUE(buttonAudio.has_value());
    EXPECT_FALSE(buttonAudio->empty());
}

TEST_F(StartupTest, ClickSoundSilentWhenSwitchedOff) {
    engine::Prefs::SetInt("SoundFlag", 1);
    ASSERT_NE(Boot(), nullptr);
    ASSERT_TRUE(buttonAudio.has_value());
    EXPECT_EQ(*buttonAudio, "");
}

TEST_F(StartupTest, FocusRegainOffersOfflineRewardAfterFiveMinutesWithEnoughLevels) {
    ASSERT_NE(Boot(), nullptr);
    const int needed =
        ConfigsManager::Instance()
            .AnythingSet.GetItem(static_cast<std::int32_t>(AnythingId::OfflineRewardMinLevels))
            ->intValue();
    struct Case {
        int minutes;
        int levels;
        bool offered;
    };
    // One case just under each limit and one exactly on both, which shows that five minutes and
    // the required level count are themselves enough.
    for (const Case c : {Case{4, needed, false}, Case{5, needed - 1, false}, Case{5, needed, true}}) {
        SCOPED_TRACE(c.minutes);
        // An offer logged by an earlier case would otherwise satisfy Contains.
        log.Clear();
        Archive::SetTotalPassLevelCount(c.levels);
        engine->SetFocus(false);
        clock->Advance(std::chrono::minutes(c.minutes));
        engine->SetFocus(true);
        EXPECT_EQ(log.Contains("launch: offline reward for"), c.offered);
    }
}

TEST_F(StartupTest, ADownloadErrorStopsStartUpOnTheSplashWithItsCode) {
    struct Case {
        // Pointer to member that selects which fault switch the case turns on.
        bool engine::RemoteContentFaults::*fault;
        const char* logged;
        const char* told;  // in the one sentence start-up fails with
    };
    for (const Case c : {Case{&engine::RemoteContentFaults::failInitialize, "splash: download failed 1001",
                              "(download error 1001, initialisation)"},
                         Case{&engine::RemoteContentFaults::failDownloadSize, "splash: download failed 1002",
                              "(download error 1002, size query)"},
                         Case{&engine::RemoteContentFaults::failDownload, "splash: download failed 1003",
                              "(download error 1003, download)"}}) {
        SCOPED_TRACE(c.logged);
        TearDown();
        SetUp();
        // Set after the restart and before Boot(). Each case expects its own code alone, so the
        // previous case's fault must not survive the restart.
        engine::RemoteContent::Faults().*c.fault = true;
        // Far longer than a normal boot takes to reach the launch component.
        EXPECT_EQ(Boot(), nullptr);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged));
        const Splash* splash = engine->FindFirst<Splash>();
        ASSERT_NE(splash, nullptr);
        ASSERT_TRUE(splash->text);
        EXPECT_EQ(splash->text->GetText(), "下载资源中");
        EXPECT_FALSE(Splash::startLoad);
        EXPECT_FALSE(log.Contains("splash: loading launch"));
        EXPECT_EQ(GameRoad().scenesLoaded, std::vector<std::string>{SplashSceneName});
        // Start-up must report the failure once, not repeatedly; the assertion also protects the
        // index below.
        ASSERT_EQ(bootFailures.size(), 1u);
        EXPECT_NE(bootFailures[0].find(c.told), std::string::npos) << bootFailures[0];
    }
}

}  // namespace
