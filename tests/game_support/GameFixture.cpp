#include "tests/game_support/GameFixture.h"

#include <vector>

#include <gtest/gtest.h>

#include "app/GameBoot.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Stage.h"
#include "engine/ui/Widget.h"
#include "foundation/startup/Launch.h"
#include "gameplay/cars/CarBase.h"
#include "gameplay/level/LevelRuntime.h"
#include "ui/framework/UIManager.h"

namespace testing_support {

// The store, the mirror and the services outlive an engine: the engine fixture drops them after
// each test, so every boot starts from none of them.
void GameFixture::SetUp() {
    EngineFixture::SetUp();
    clock = std::make_shared<ManualWallClock>(WallClock::UtcInstant(2026, 3, 2, 9));
    WallClock::Install(clock);
}

Launch* GameFixture::Boot() {
    BootGame();
    BeforeSplash();
    if (!engine::SceneManager::LoadScene(SplashSceneName)) return nullptr;
    for (int i = 0; i < 2000 && !Launch::Singleton(); ++i) Frames(1);
    Frames(2);
    return Launch::Singleton();
}

void GameFixture::CloseBootWindows() {
    UIManager::Singleton().CloseAllWindow(true);
    Frames(2);
}

void GameFixture::TapStage(const engine::ui::Widget* widget) {
    ASSERT_NE(widget, nullptr);
    const engine::Vector2 at = widget->LocalToGlobal({widget->GetWidth() / 2, widget->GetHeight() / 2});
    engine::ui::Stage::Touch(engine::ui::PointerStep::Down, 0, at.x, at.y);
    engine::ui::Stage::Touch(engine::ui::PointerStep::Up, 0, at.x, at.y);
    Frames(3);
}

void GameFixture::TapInput(const engine::ui::Widget* widget) {
    ASSERT_NE(widget, nullptr);
    const engine::Vector2 at = widget->LocalToGlobal({widget->GetWidth() / 2, widget->GetHeight() / 2});
    const engine::Vector2 p{at.x, engine::ui::Stage::ScreenHeight() - at.y};
    engine::Input::Source().TouchBegin(0, p);
    engine::Input::Source().TouchEnd(0, p);
    Frames(3);
}

void GameFixture::ClearRivals() {
    LevelRuntime* runtime = LevelRuntime::Singleton();
    if (!runtime) return;
    std::vector<engine::SceneObject*> rivals;
    for (const auto& car : runtime->cars)
        if (car.Get() && !car.Get()->isHost) rivals.push_back(car.Get()->GetSceneObject());
    for (engine::SceneObject* rival : rivals) engine::Object::DestroyAtOnce(rival);
}

}  // namespace testing_support
