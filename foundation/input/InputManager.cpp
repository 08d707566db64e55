#include "foundation/input/InputManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/DragRecognizer.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/input/LongPressRecognizer.h"
#include "engine/input/PinchRecognizer.h"
#include "engine/input/SwipeRecognizer.h"
#include "engine/input/TapRecognizer.h"
#include "engine/ui/Stage.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/timing/RoutineManager.h"

namespace {

void Nothing() {}
template <class G>
void NoGesture(const G&) {}

constexpr int kButtons = 3;

// Subscribes `call` to the first live recogniser of kind R; none of that kind: never delivered.
template <class R, class G>
void SubscribeFirst(InputManager* manager, void (InputManager::*call)(const G&)) {
    R* recognizer = engine::Engine::Instance().FindObjectOfType<R>();
    if (!recognizer) {
        engine::Log::Warning(
            "InputManager: no gesture recogniser of one kind; that gesture is never delivered");
        return;
    }
    recognizer->Subscribe([manager, call](const G& g) { (manager->*call)(g); });
}

}  // namespace

InputManager::InputManager() {
    // These seven lists always hold a handler that does nothing.
    drapEvt.Add(SceneDragEvent(&NoGesture<engine::DragGesture>));
    drapEndEvt.Add(DragEdgeCallback(&Nothing));
    drapStartEvt.Add(DragEdgeCallback(&Nothing));
    pinchEvt.Add(ScenePinchEvent(&NoGesture<engine::PinchGesture>));
    swipeEvt.Add(SceneSwipeEvtEvent(&NoGesture<engine::SwipeGesture>));
    tapEvt.Add(SceneTapEvent(&NoGesture<engine::TapGesture>));
    longPressEvt.Add(SceneLongPressEvent(&NoGesture<engine::LongPressGesture>));
}

void InputManager::Init() {
    isInit = true;
    if (engine::GameObject* copy = ResHelper::Instantiate(GestureTemplatePath))
        engine::Engine::Instance().DontDestroyOnLoad(copy);  // gestures must outlive the splash scene
    SubscribeRecognizers();
}

void InputManager::SubscribeRecognizers() {
    SubscribeFirst<engine::DragRecognizer>(this, &InputManager::OnDrag);
    SubscribeFirst<engine::PinchRecognizer>(this, &InputManager::OnPinch);
    SubscribeFirst<engine::TapRecognizer>(this, &InputManager::OnTap);
    SubscribeFirst<engine::LongPressRecognizer>(this, &InputManager::OnLongPress);
    SubscribeFirst<engine::SwipeRecognizer>(this, &InputManager::OnSwipe);
}

bool InputManager::IsTouchUI() const {
    return touchUIQuery ? touchUIQuery() : engine::ui::Stage::IsTouchOnUI();
}

engine::ui::GObject* InputManager::GetUITouchTarget() const {
    return engine::ui::Stage::HitTest(engine::ui::Stage::GetPointerPosition());
}

engine::Vector3 InputManager::MousePosition() const {
    const engine::Vector3 p = engine::Input::MousePosition();
    return {p.x, p.y, 0};
}

void InputManager::SendMouseDown(engine::Vector2 pos) {
    if (onMouseDown.Empty()) {
        engine::Log::Error("onMouseDown is null");
        return;
    }
    onMouseDown(0, pos);
}

void InputManager::OnDrag(const engine::DragGesture& gesture) {
    switch (gesture.phase) {
        case engine::GesturePhase::Started:
            isDrap = !IsTouchUI();
            drapStartEvt();
            break;
        case engine::GesturePhase::Ended:
            if (isDrap) drapEndEvt();
            isDrap = false;
            break;
        case engine::GesturePhase::Updated:
            if (!isDrap && !IsTouchUI()) {
                isDrap = true;
                drapStartEvt();
            }
            break;
        default:
            break;
    }
    if (isDrap && !isPinch) drapEvt(gesture);
}

void InputManager::OnPinch(const engine::PinchGesture& gesture) {
    if (gesture.phase == engine::GesturePhase::Ended) {
        if (RoutineManager* routines = RoutineManager::Singleton())
            routines->DelayedCall(PinchSettleSeconds, [this] { setPinchFalse(); });
        else
            setPinchFalse();  // no runner: drags must not stay suppressed
        return;
    }
    isPinch = true;
    pinchEvt(gesture);
}

void InputManager::OnTap(const engine::TapGesture& gesture) {
    if (!IsTouchUI()) tapEvt(gesture);
}

void InputManager::OnLongPress(const engine::LongPressGesture& gesture) {
    if (!IsTouchUI()) longPressEvt(gesture);
}

void InputManager::OnSwipe(const engine::SwipeGesture& gesture) {
    if (!IsTouchUI()) swipeEvt(gesture);
}

void InputManager::HandleInput(float deltaTime) {
    if (!isInit) return;
    if (keyList.empty()) {
        keyList = engine::AllKeyCodes();
        std::sort(keyList.begin(), keyList.end());
    }
    auto pointer = [] {
        const engine::Vector3 p = engine::Input::MousePosition();
        return engine::Vector2(p.x, p.y);
    };
    if (!onMouse.Empty())
        for (int b = 0; b < kButtons; ++b)
            if (!onMouse.Empty() && engine::Input::GetMouseButton(b))
                onMouse(b, pointer(), engine::Input::GetAxis("Mouse X"), engine::Input::GetAxis("Mouse Y"),
                        deltaTime);
    for (int b = 0; b < kButtons; ++b)
        if (!onMouseDown.Empty() && engine::Input::GetMouseButtonDown(b)) onMouseDown(b, pointer());
    for (int b = 0; b < kButtons; ++b)
        if (!onMouseUp.Empty() && engine::Input::GetMouseButtonUp(b)) onMouseUp(b, pointer());
    if (!onZoom.Empty()) {
        if (engine::Input::TouchCount() == 2) {
            touch0 = engine::Input::GetTouch(0);
            touch1 = engine::Input::GetTouch(1);
            if (touch0.phase == engine::TouchPhase::Moved || touch1.phase == engine::TouchPhase::Moved) {
                const float d = glm::distance(touch0.position, touch1.position);
                scrollValue = std::clamp((d - oldDistance) / 100.0f, -0.3f, 0.3f);
                newDistance = oldDistance = d;
            }
        } else {
            newDistance = oldDistance = 0;
        }
        onZoom(scrollValue, deltaTime);
    }
    if (!onKeyDown.Empty() && engine::Input::AnyKeyDown())
        for (int code : keyList)
            if (!onKeyDown.Empty() && engine::Input::GetKeyDown(code)) onKeyDown(code);
    if (!onKey.Empty() && engine::Input::AnyKey())
        for (int code : keyList)
            if (!onKey.Empty() && engine::Input::GetKey(code)) onKey(code);
}
