/*
 * Brings the start-up component up on a live engine and watches what it does through replaced
 * hooks, its own getters and the saved preferences. The fixture's audio hook stores the clip it is
 * given, and each test then builds the component and lets one frame run its start step.
 * Preferences, assets and hooks have to be set before that frame, because the start step reads
 * them.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/startup/Launch.h"
#include "foundation/startup/StartupHooks.h"
#include "tests/support/EngineFixture.h"

namespace {

class LaunchTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Replaced before any component exists, so the start step finds this recorder.
        StartupHooks::uiSetGlobalButtonAudio = [this](const std::string& clip) { buttonAudio = clip; };
    }
    // The launch step after the splash: the asset table is loaded and holds the design blob.
    Launch* StartLaunch() {
        bool loaded = false;
        ResHelper::LoadAllAssets([&loaded] { loaded = true; });
        // Loading reports through a callback in a later frame, so frames are run until it does,
        // twenty at most.
        for (int i = 0; i < 20 && !loaded; ++i) Frames(1);
        EXPECT_TRUE(loaded);
        return StartLaunchAsIs();
    }
    Launch* StartLaunchAsIs() {
        auto* go = engine::SceneObject::Create("Launch");
        auto* launch = go->AddComponent<Launch>();
        Frames(1);
        return launch;
    }
    // Empty means the hook was not called, which differs from a call with an empty clip name.
    std::optional<std::string> buttonAudio;
};

// A player who switched sounds off gets silent buttons at start-up.
TEST_F(LaunchTest, SoundOffGivesSilentButtons) {
    engine::Prefs::SetInt("SoundFlag", 1);
    auto* launch = StartLaunch();
    ASSERT_TRUE(buttonAudio.has_value());
    EXPECT_EQ(*buttonAudio, "");
    EXPECT_TRUE(launch->IsInitCmp());
    EXPECT_EQ(launch->TickCount(), 1u);  // the first tick runs inside the start step
}

// Without the design blob start-up stops before it writes anything, and says why.
TEST_F(LaunchTest, NoDesignBlobStopsStartUpBeforeAnyWrite) {
    ResHelper::SetAllAssets(nullptr);
    std::string why;
    StartupHooks::bootFailed = [&why](const std::string& w) { why = w; };
    // StartLaunch would load the assets again and undo the null table set above.
    auto* launch = StartLaunchAsIs();
    EXPECT_NE(why.find("no design blob"), std::string::npos) << why;
    EXPECT_FALSE(launch->IsInitCmp());
    EXPECT_FALSE(buttonAudio.has_value());
    EXPECT_EQ(launch->TickCount(), 0u);
    EXPECT_FALSE(engine::Prefs::HasKey("HasLocalData"));
}

TEST_F(LaunchTest, CheckOfflineDoesNothingBeforeStartUp) {
    int popups = 0;
    StartupHooks::uiRegisterPopup = [&](const std::string&, int, int, const std::any&) { ++popups; };
    auto* go = engine::SceneObject::Create("Launch");
    auto* launch = go->AddComponent<Launch>();
    // No frame has run since AddComponent, so the start step has not happened yet.
    launch->CheckOffline();
    EXPECT_EQ(popups, 0);
}

TEST_F(LaunchTest, RelaysReachRegisteredHandlersOnly) {
    auto* launch = StartLaunch();
    int focusCalls = 0, pauseCalls = 0;
    const int f = launch->RegisterApplicationFocusAct([&](bool) { ++focusCalls; });
    launch->RegisterApplicationPauseAct([&](bool) { ++pauseCalls; });
    engine->SetFocus(false);
    EXPECT_FALSE(launch->IsFocus());
    launch->UnRegisterApplicationFocusAct(f);
    // The handler is gone by now, so focusCalls stays at 1, while IsFocus still follows the
    // engine.
    engine->SetFocus(true);
    engine->SetPause(true);
    EXPECT_EQ(focusCalls, 1);
    EXPECT_EQ(pauseCalls, 1);
    EXPECT_TRUE(launch->IsFocus());
}

}  // namespace
