/*
 * Checks that the pause window stops game time and gives it back unchanged. Message 2 starts a
 * pause: the window keeps the current time scale in oldTimeScale and sets the scale to 0.
 * Continuing, hiding or closing then restores the kept value. Opening the window without that
 * message leaves the scale alone, so the tests treat opening and pausing as two separate steps.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "foundation/scenes/LogicSceneRegistry.h"
#include "tests/ui/screens/settings/SettingsFixture.h"
#include "ui/screens/settings/JianKangWindow.h"
#include "ui/screens/settings/PauseWindow.h"

namespace {

class PauseWindowTest : public SettingsFixture {
protected:
    // Pauses at `scale` the way the race HUD does.
    PauseWindow* Pause(float scale) {
        // Must come before the message, because the window keeps whatever scale is set when the
        // pause starts.
        engine::Time::SetTimeScale(scale);
        return OpenWithMsg<PauseWindow>("PauseWindow", 2);
    }
};

// The action receives the window as an argument because every pass of the loop pauses anew and
// gets its own pointer.
struct ContinueWay {
    const char* name;
    std::function<void(PauseWindow&)> press;
};

TEST_F(PauseWindowTest, EveryWayToContinueGivesBackTheTimeScaleOfThePause) {
    const ContinueWay ways[] = {
        {"continue button", [this](PauseWindow& w) { Click(w.uis->contineBtn); }},
        {"close button", [this](PauseWindow& w) { Click(w.uis->closeBtn); }},
        {"background tap", [this](PauseWindow& w) { TapMask(&w); }},
        {"back key", [](PauseWindow&) { BackKey(); }},
    };
    // With 0.3 a window that simply set the scale to 1 would fail; with 1 alone it would pass.
    for (const float scale : {1.0f, 0.3f}) {
        for (const ContinueWay& way : ways) {
            SCOPED_TRACE(std::string(way.name) + " at " + std::to_string(scale));
            PauseWindow* window = Pause(scale);
            ASSERT_NE(window, nullptr);
            ASSERT_NE(window->uis, nullptr);
            EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
            EXPECT_FLOAT_EQ(window->oldTimeScale, scale);
            // Time stands still while paused.
            const float before = engine::Time::GetTime();
            Frames(10);
            EXPECT_EQ(engine::Time::GetTime(), before);

            // Drops the lines written while pausing, so the banner line found below must come from
            // continuing.
            log.Clear();
            way.press(*window);
            // Read before Settle, so the scale has to return with the press and not at the end of
            // the closing animation.
            EXPECT_FLOAT_EQ(engine::Time::TimeScale(), scale);
            EXPECT_FALSE(UI().IsOpen("PauseWindow"));
            EXPECT_TRUE(log.Contains("广告 展示横幅"));
            Settle();
        }
    }
}

TEST_F(PauseWindowTest, BackToTheLobbyClosesEverythingAndRestartsTheLevel) {
    LogicSceneRegistry::Register<RecordingScene>("RecordingScene");
    LogicSceneManager::Singleton().EnterScene("RecordingScene");
    // Drops anything recorded while entering the scene, leaving "ReStart" as the only message
    // expected from the button.
    RecordingScene::messages.clear();
    Open<JianKangWindow>("JianKangWindow", UILayer::MainUI);
    PauseWindow* window = Pause(1);
    ASSERT_NE(window, nullptr);

    Click(window->uis->backToMainBtn);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // Both windows must be gone right after the click, without a Settle; the other window stands
    // for whatever else was open.
    EXPECT_EQ(UI().GetWindow("PauseWindow"), nullptr);
    EXPECT_EQ(UI().GetWindow("JianKangWindow"), nullptr);
    EXPECT_EQ(RecordingScene::messages, std::vector<std::string>{"ReStart"});
}

TEST_F(PauseWindowTest, OnlyAStartedPauseTouchesTheTimeScale) {
    // Opened without its message: closing leaves the running time scale alone.
    engine::Time::SetTimeScale(0.5f);
    auto* window = Open<PauseWindow>("PauseWindow");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
    Click(window->uis->contineBtn);
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
    Settle();

    // A second message while paused keeps the scale of the first.
    window = Pause(0.8f);
    // The scale is already 0 here. If this message stored it again, continuing would restore 0 and
    // the game would stay frozen, instead of returning to 0.8.
    UI().OpenWithMsg("PauseWindow", UILayer::HUD1, 2);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    Click(window->uis->contineBtn);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.8f);
}

TEST_F(PauseWindowTest, HidingEndsThePauseAndReopeningStartsANewOne) {
    ASSERT_NE(Pause(1), nullptr);
    // The pause ends with hiding, although the window is not closed. The next message has to store
    // the scale afresh, which the final Close then gives back.
    UI().Hide("PauseWindow");
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    UI().OpenWithMsg("PauseWindow", UILayer::HUD1, 2);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    UI().Close("PauseWindow");
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

}  // namespace
