/*
 * Boots the game inside a test and drives it as a player would. Boot has to come before the tap
 * and window helpers, since they work on the running game's windows and stage.
 */
#include "tests/game_support/GameFixture.h"

#include <vector>

#include <gtest/gtest.h>

#include "app/GameBoot.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/SceneManager.h"
#include "foundation/startup/Launch.h"
#include "gameplay/cars/CarBase.h"
#include "gameplay/level/LevelRuntime.h"
#include "tests/game_support/FingerTap.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/common/GuideWindow.h"

namespace testing_support {

// The store, the mirror and the services outlive an engine: the engine fixture drops them after
// each test, so every boot starts from none of them.
void GameFixture::SetUp() {
    // The engine comes up first; the manual clock then fixes the time, so results do not depend on
    // the day of the run.
    EngineFixture::SetUp();
    clock = std::make_shared<ManualWallClock>(WallClock::UtcInstant(2026, 3, 2, 9));
    WallClock::Install(clock);
}

Launch* GameFixture::Boot() {
    BootGame();
    BeforeSplash();
    if (!engine::SceneManager::LoadScene(SplashSceneName)) return nullptr;
    // Waits at most 2000 frames for the launch object; if it never appears, the caller gets null.
    for (int i = 0; i < 2000 && !Launch::Singleton(); ++i) Frames(1);
    Frames(2);
    return Launch::Singleton();
}

void GameFixture::CloseBootWindows() {
    UIManager::Singleton().CloseAllWindow(true);
    Frames(2);
}

void GameFixture::TapStage(const engine::ui::Widget* widget) {
    TapInput(widget);
}

void GameFixture::TapInput(const engine::ui::Widget* widget) {
    // A refused tap has already added a failure, so no frames are run for it.
    if (FingerTap::Press(widget, GuideHandsOn)) Frames(3);
}

bool GameFixture::GuideHandsOn(const engine::ui::Widget* hit, const engine::ui::Widget* control) {
    // Holds only while the guide is open and points at this very control, and only for touches
    // inside its frame.
    const auto* guide =
        dynamic_cast<const GuideWindow*>(UIManager::Singleton().GetWindow(GuideWindow::kName));
    return guide && guide->GetUis() && guide->GetTargetObj() == control &&
           FingerTap::Contains(guide->GetUis()->frameLoader.Get(), hit);
}

void GameFixture::ClearRivals() {
    LevelRuntime* runtime = LevelRuntime::Singleton();
    if (!runtime) return;
    // Collects first and destroys afterwards, because destroying a car at once could change the
    // list being walked. The host car stays.
    std::vector<engine::SceneObject*> rivals;
    for (const auto& car : runtime->cars)
        if (car.Get() && !car.Get()->isHost) rivals.push_back(car.Get()->GetSceneObject());
    for (engine::SceneObject* rival : rivals) engine::Object::DestroyAtOnce(rival);
}

}  // namespace testing_support
