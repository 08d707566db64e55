#include "app/InputStageFeed.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Stage.h"

void InputStageFeed::Install() {
    static engine::Handle<InputStageFeed> installed;
    if (installed.Get()) return;
    engine::SceneObject* holder = engine::SceneObject::Create("_inputStageFeed");
    engine::Engine::Instance().KeepAcrossLoads(holder);
    installed = holder->AddComponent<InputStageFeed>();
}

void InputStageFeed::Update() {
    const float height = engine::ui::Stage::ScreenHeight();
    for (const engine::Touch& touch : engine::Input::Touches()) {
        engine::ui::TouchPhase phase;
        switch (touch.phase) {
            case engine::TouchPhase::Began:
                phase = engine::ui::TouchPhase::Begin;
                break;
            case engine::TouchPhase::Moved:
                phase = engine::ui::TouchPhase::Move;
                break;
            case engine::TouchPhase::Ended:
                phase = engine::ui::TouchPhase::End;
                break;
            case engine::TouchPhase::Canceled:
                phase = engine::ui::TouchPhase::Cancel;
                break;
            default:
                continue;
        }
        engine::ui::Stage::Touch(phase, touch.fingerId, touch.position.x, height - touch.position.y);
    }
}
