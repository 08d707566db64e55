/*
 * Passes the engine's touches on to the interface's stage once per update, through a single
 * component on an object kept across scene loads.
 */
#include "app/InputStageFeed.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Stage.h"

void InputStageFeed::Install() {
    static engine::Handle<InputStageFeed> installed;
    // WindowRun calls this before each frame; a second feed would send each touch to the stage
    // twice.
    if (installed.Get()) return;
    engine::SceneObject* holder = engine::SceneObject::Create("_inputStageFeed");
    engine::Engine::Instance().KeepAcrossLoads(holder);
    installed = holder->AddComponent<InputStageFeed>();
}

void InputStageFeed::Update() {
    const float height = engine::ui::Stage::ScreenHeight();
    for (const engine::Touch& touch : engine::Input::Touches()) {
        engine::ui::PointerStep phase;
        switch (touch.phase) {
            case engine::TouchStep::Down:
                phase = engine::ui::PointerStep::Down;
                break;
            case engine::TouchStep::Move:
                phase = engine::ui::PointerStep::Move;
                break;
            case engine::TouchStep::Up:
                phase = engine::ui::PointerStep::Up;
                break;
            case engine::TouchStep::Cancel:
                phase = engine::ui::PointerStep::Cancel;
                break;
            default:
                // Skips just this touch; without it, phase would be read unset below.
                continue;
        }
        // Flips y from bottom-up to top-down: at height 960, 900 becomes 60.
        engine::ui::Stage::Touch(phase, touch.fingerId, touch.position.x, height - touch.position.y);
    }
}
