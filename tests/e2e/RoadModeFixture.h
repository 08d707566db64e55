#pragma once

#include <string>

#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "app/InputStageFeed.h"
#include "engine/input/Input.h"
#include "engine/ui/Widget.h"
#include "gameplay/cars/CarPlayer.h"
#include "gameplay/level/LevelRuntime.h"
#include "tests/e2e/LobbyFixture.h"

// The lobby of a new install, played into a road mode through the input source: taps on shown
// buttons as a finger's, and a finger on the 3D view to start and hold a run.
class RoadModeFixture : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        InputStageFeed::Install();
        Frames(2);
    }

    static LevelRuntime* Runtime() { return LevelRuntime::Singleton(); }
    static CarPlayer* Host() { return Runtime() ? Runtime()->host.Get() : nullptr; }

    // The lobby with the boot's popups closed, the battle page on top.
    void OpenBattlePage() {
        ASSERT_NE(OpenLobby(), nullptr);
        for (const char* popup : {"SignWindow", "OfflineRewardWindow", "TryOutWindow"}) Ui().Close(popup);
        Seconds(0.5f);
        ASSERT_EQ(Ui().GetTopWindow(), "MainWindow");
    }
    // A finger on the middle of a widget; fails when the touch there would meet anything else.
    void Tap(const engine::ui::Widget* widget) { TapInput(widget); }
    // A finger put down on the 3D view where no interface lies, and kept there.
    void TouchView() {
        ASSERT_TRUE(Autoplay::FreeViewPoint(finger)) << "no free point on the 3D view";
        engine::Input::Source().TouchBegin(0, finger);
        Frames(3);
    }
    void LiftFinger() {
        engine::Input::Source().TouchEnd(0, finger);
        Frames(1);
    }
    // Runs in steps of 0.1 s until `until` holds, for at most `seconds`.
    template <class F>
    bool RunUntil(F until, float seconds) {
        for (float t = 0; t < seconds; t += 0.1f) {
            if (until()) return true;
            Seconds(0.1f);
        }
        return until();
    }
    // The host dies through its own damage path; the mode's fail screen follows 1.5 s later.
    void Die(const std::string& failWindow) {
        LiftFinger();
        ASSERT_NE(Host(), nullptr);
        Host()->SubHP(Host()->hp() + 1);
        EXPECT_FALSE(Ui().IsOpen(failWindow));
        ASSERT_TRUE(RunUntil([&] { return Ui().GetTopWindow() == failWindow; }, 10));
        EXPECT_FALSE(Runtime()->isPlaying);
    }

    engine::Vector2 finger{0, 0};
};
