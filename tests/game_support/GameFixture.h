#pragma once

#include <memory>

#include "foundation/save/WallClock.h"
#include "tests/support/EngineFixture.h"

namespace engine::ui {
class Widget;
}

class Launch;

namespace testing_support {

// The real game on the built content, as a new install: a fresh preference store, archive mirror
// and services, and a wall clock the test moves (2 March 2026, 09:00 UTC at the start).
class GameFixture : public EngineFixture {
protected:
    void SetUp() override;

    // Boots from the splash until the launch component stands (bounded); none when it never does.
    Launch* Boot();
    // Closes every window the boot opened (the main menu over the first level, with its queued
    // popups), for tests that start from one screen of their own.
    void CloseBootWindows();
    // A finger's tap on the middle of a widget through the input source, which the stage feed
    // passes on, then a few frames; a failure naming what a touch there meets when that is not the
    // widget (FingerTap).
    void TapInput(const engine::ui::Widget* widget);
    // The same strict tap, under the name the stage-fed tests know it by.
    void TapStage(const engine::ui::Widget* widget);
    // The tutorial frame hands a tap on to the control it points at.
    static bool GuideHandsOn(const engine::ui::Widget* hit, const engine::ui::Widget* control);
    // Takes the computer cars off the road of the running level, so a race depends on the player's
    // car alone.
    static void ClearRivals();
    // Runs after the game's modules are registered and before the splash loads.
    virtual void BeforeSplash() {}

    std::shared_ptr<ManualWallClock> clock;
};

}  // namespace testing_support
