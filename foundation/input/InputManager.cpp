/*
 * Carries input to the registered handlers along separate paths. Gesture recognisers deliver to
 * the On... methods, which keep most gestures made over the UI away from the scene handlers, while
 * HandleInput polls buttons, touches and keys once per call. A third path listens to touches on
 * the UI stage and matches the widget underneath against registered name parts. Init has to run
 * before the first two paths do anything; the UI tracking starts with its first registration
 * instead. The flag isPinch links two gestures, since drags are held back while it is set.
 */
#include "foundation/input/InputManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/DragRecognizer.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/input/LongPressRecognizer.h"
#include "engine/input/PinchRecognizer.h"
#include "engine/input/SwipeRecognizer.h"
#include "engine/input/TapRecognizer.h"
#include "engine/ui/EventListener.h"
#include "engine/ui/RootPanel.h"
#include "engine/ui/Stage.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/timing/RoutineManager.h"

namespace {

// HandleInput polls button indices 0, 1 and 2.
constexpr int kButtons = 3;

// Subscribes `call` to the first live recogniser of kind R; none of that kind: never delivered.
template <class R, class G>
void SubscribeFirst(InputManager* manager, void (InputManager::*call)(const G&)) {
    // The search covers live objects, so the gesture template must be instantiated before this
    // runs.
    R* recognizer = engine::Engine::Instance().FindFirst<R>();
    if (!recognizer) {
        engine::Log::Warning(
            "InputManager: no gesture recogniser of one kind; that gesture is never delivered");
        return;
    }
    // The lambda keeps the bare manager pointer, so the manager has to exist for as long as the
    // recogniser delivers.
    recognizer->Subscribe([manager, call](const G& g) { (manager->*call)(g); });
}

}  // namespace

InputManager::InputManager() = default;

// The stage listeners capture this object, so they have to go before it does.
InputManager::~InputManager() {
    UnsubscribeUITouch();
}

// Meant to be called once with the engine running: each call instantiates the template and
// subscribes again.
void InputManager::Init() {
    // Set before the template is loaded, so polling in HandleInput works even if no copy could be
    // made.
    isInit = true;
    if (engine::SceneObject* copy = ResHelper::Instantiate(GestureTemplatePath))
        engine::Engine::Instance().KeepAcrossLoads(copy);  // gestures must outlive the splash scene
    // Comes after the copy is made, because each subscription searches for recognisers that
    // already exist.
    SubscribeRecognizers();
}

void InputManager::SubscribeRecognizers() {
    SubscribeFirst<engine::DragRecognizer>(this, &InputManager::OnDrag);
    SubscribeFirst<engine::PinchRecognizer>(this, &InputManager::OnPinch);
    SubscribeFirst<engine::TapRecognizer>(this, &InputManager::OnTap);
    SubscribeFirst<engine::LongPressRecognizer>(this, &InputManager::OnLongPress);
    SubscribeFirst<engine::SwipeRecognizer>(this, &InputManager::OnSwipe);
}

// A query set in touchUIQuery replaces the stage's answer completely; the two are not combined.
bool InputManager::IsTouchUI() const {
    return touchUIQuery ? touchUIQuery() : engine::ui::Stage::IsPointerOverUi();
}

engine::ui::Widget* InputManager::GetUITouchTarget() const {
    return engine::ui::Stage::HitTest(engine::ui::Stage::GetPointerPosition());
}

engine::Vector3 InputManager::MousePosition() const {
    const engine::Vector3 p = engine::Input::MousePosition();
    return {p.x, p.y, 0};
}

// Calls the mouse-down handlers as if button 0 had been pressed at pos, without reading the
// device.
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
            // A drag that begins on the UI leaves isDrap false, so its movement is not passed to
            // drapEvt yet.
            isDrap = !IsTouchUI();
            drapStartEvt();
            break;
        case engine::GesturePhase::Ended:
            // Only a drag that reached the scene reports an end. Clearing isDrap here also keeps
            // the Ended gesture itself from reaching drapEvt below.
            if (isDrap) drapEndEvt();
            isDrap = false;
            break;
        case engine::GesturePhase::Updated:
            // A drag that began on the UI turns into a scene drag at its first update outside it.
            // Once isDrap is set, moving back over the UI does not stop it.
            if (!isDrap && !IsTouchUI()) {
                isDrap = true;
                drapStartEvt();
            }
            break;
        default:
            break;
    }
    // A pinch mutes the movement only; the start and end handlers above still run.
    if (isDrap && !isPinch) drapEvt(gesture);
}

// Unlike the tap, long-press and swipe deliveries, a pinch is passed on even when the pointer is
// over the UI. The Ended phase is not passed to pinchEvt.
void InputManager::OnPinch(const engine::PinchGesture& gesture) {
    if (gesture.phase == engine::GesturePhase::Ended) {
        // isPinch stays set for another 0.15 s, so drag updates arriving just after the pinch do
        // not move the scene.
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

// Keeps two vectors in step: the handlers at index i belong to the name at index i. A known name
// gets the handle added to its list, and a new one extends both vectors.
void InputManager::RegisterUITouchMoveHandle(const std::string& name, const OnUITouchCallBack& handle) {
    if (!uiNameKeyWords) {
        uiNameKeyWords = std::make_unique<std::vector<std::string>>();
        uiTouchCallBacks = std::make_unique<std::vector<HandlerList<engine::ui::Widget*>>>();
    }
    const auto it = std::find(uiNameKeyWords->begin(), uiNameKeyWords->end(), name);
    if (it != uiNameKeyWords->end()) {
        (*uiTouchCallBacks)[static_cast<std::size_t>(it - uiNameKeyWords->begin())].Add(handle);
    } else {
        uiNameKeyWords->push_back(name);
        uiTouchCallBacks->emplace_back().Add(handle);
    }
    // The stage is subscribed once for all names; later registrations only change the vectors.
    if (RegisterUITouch) return;
    engine::ui::EventListener* begin = engine::ui::Stage::OnTouchBegin();
    // The name and handle are already stored and RegisterUITouch stays false, so the next
    // registration tries the stage again.
    if (!begin) {
        engine::Log::Error("InputManager: no UI stage to track touches on");
        return;
    }
    touchBeginListener = begin->Add([this](engine::ui::UiEvent& c) { UITouchBegin(c); });
    SubscribeTouchMove();
    RegisterUITouch = true;
}

void InputManager::UnRegisterUITouchMoveHandle(const std::string& name, const OnUITouchCallBack& handle) {
    if (!uiNameKeyWords) return;
    const auto it = std::find(uiNameKeyWords->begin(), uiNameKeyWords->end(), name);
    if (it != uiNameKeyWords->end()) {
        const auto i = it - uiNameKeyWords->begin();
        auto& list = (*uiTouchCallBacks)[static_cast<std::size_t>(i)];
        list.Remove(handle);
        // A name without handlers is dropped from both vectors at the same index, or later names
        // would pair with the wrong lists.
        if (list.Empty()) {
            uiTouchCallBacks->erase(uiTouchCallBacks->begin() + i);
            uiNameKeyWords->erase(it);
        }
    }
    if (!uiNameKeyWords->empty()) return;
    // Must run while RegisterUITouch is still true, since UnsubscribeUITouch does nothing once it
    // is false.
    UnsubscribeUITouch();
    OldTouchObj = {};
    RegisterUITouch = false;
}

void InputManager::SubscribeTouchMove() {
    engine::ui::EventListener* move = engine::ui::Stage::OnTouchMove();
    if (!move) return;
    // The stage keeps one subscription of this handler.
    move->Remove(touchMoveListener);
    touchMoveListener = move->Add([this](engine::ui::UiEvent& c) { handleUITouch(c); });
}

void InputManager::UnsubscribeUITouch() {
    if (!RegisterUITouch) return;
    if (engine::ui::EventListener* begin = engine::ui::Stage::OnTouchBegin())
        begin->Remove(touchBeginListener);
    if (engine::ui::EventListener* move = engine::ui::Stage::OnTouchMove()) move->Remove(touchMoveListener);
    touchBeginListener = touchMoveListener = 0;
}

// Renews the move subscription at each touch, which also supplies it if the move listener was not
// available at registration.
void InputManager::UITouchBegin(engine::ui::UiEvent&) {
    SubscribeTouchMove();
}

void InputManager::handleUITouch(engine::ui::UiEvent& context) {
    const engine::Vector2 pos = context.pointer.position;
    // The followed widget is moved first, before the early returns below, so it keeps up even when
    // nothing new is under the touch. Its position is converted because it sits in the root
    // panel's own coordinates.
    if (engine::ui::Widget* follow = uiFollowObj.Get())
        if (engine::ui::RootPanel* root = engine::ui::RootPanel::Get())
            follow->SetXY(root->GlobalToLocal(pos));
    engine::ui::Widget* under = engine::ui::Stage::HitTest(pos);
    // Handlers run when the touch reaches a different widget, not on each move within the same
    // one.
    if (!under || under == OldTouchObj.Get() || !uiNameKeyWords) return;
    // Copies: a handler may register or unregister.
    const auto names = *uiNameKeyWords;
    // Copying a HandlerList shares its vector, so this is cheap. A handle unregistered during the
    // loop may still be called in this pass.
    const auto lists = *uiTouchCallBacks;
    engine::Handle<engine::ui::Widget> target(under);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Looked up again for each name, because a handler may destroy the widget; the handle then
        // gives none and the loop ends.
        engine::ui::Widget* object = target.Get();
        if (!object) break;
        // Matches by substring and case: "Slot" matches "ItemSlot3" but not "itemslot3". One
        // widget can match several names and then calls each of their lists.
        if (object->GetName().find(names[i]) != std::string::npos) lists[i](object);
    }
    OldTouchObj = target;
}

void InputManager::RegisterTouchFollow(engine::ui::Widget* obj) {
    // Read before the handle is replaced. Moving the widget under the root is done only when no
    // live widget was being followed.
    const bool first = !uiFollowObj.Get();
    uiFollowObj = engine::Handle<engine::ui::Widget>(obj);
    if (!first || !obj) return;
    engine::ui::RootPanel* root = engine::ui::RootPanel::Get();
    if (!root || obj->GetParent() == root) return;
    // Ownership passes from the old parent to owned and then to the root.
    engine::ui::WidgetPtr<engine::ui::Widget> owned = obj->RemoveFromParent();
    if (!owned) {
        engine::Log::Error("InputManager: a touch-follow object must belong to a UI parent");
        return;
    }
    root->AddChild(std::move(owned));
}

void InputManager::HandleInput(float deltaTime) {
    if (!isInit) return;
    if (keyList.empty()) {
        // Filled on the first call after Init. Sorting makes keys that go down in the same frame
        // report in ascending code order.
        keyList = engine::AllKeys();
        std::sort(keyList.begin(), keyList.end());
    }
    // Read anew for each call, so a handler gets the position at the moment it is called.
    auto pointer = [] {
        const engine::Vector3 p = engine::Input::MousePosition();
        return engine::Vector2(p.x, p.y);
    };
    if (!onMouse.Empty())
        for (int b = 0; b < kButtons; ++b)
            if (!onMouse.Empty() && engine::Input::ButtonHeld(b))
                onMouse(b, pointer(), engine::Input::GetAxis("Mouse X"), engine::Input::GetAxis("Mouse Y"),
                        deltaTime);
    for (int b = 0; b < kButtons; ++b)
        if (!onMouseDown.Empty() && engine::Input::ButtonPressed(b)) onMouseDown(b, pointer());
    for (int b = 0; b < kButtons; ++b)
        if (!onMouseUp.Empty() && engine::Input::ButtonReleased(b)) onMouseUp(b, pointer());
    if (!onZoom.Empty()) {
        // Exactly two touches count; with one or three the distance base goes back to 0.
        if (engine::Input::TouchCount() == 2) {
            touch0 = engine::Input::GetTouch(0);
            touch1 = engine::Input::GetTouch(1);
            if (touch0.phase == engine::TouchStep::Move || touch1.phase == engine::TouchStep::Move) {
                const float d = glm::distance(touch0.position, touch1.position);
                // Scales the change in finger distance by 1/100 and limits it: from 200 to 220
                // gives 0.2, while from 200 to 250 gives 0.5, cut to 0.3.
                scrollValue = std::clamp((d - oldDistance) / 100.0f, -0.3f, 0.3f);
                newDistance = oldDistance = d;
            }
        } else {
            newDistance = oldDistance = 0;
        }
        onZoom(scrollValue, deltaTime);
    }
    // The cheap test for any key comes first, so the whole key list is walked only in frames with
    // a key press.
    if (!onKeyDown.Empty() && engine::Input::AnyKeyPressed())
        for (int code : keyList)
            if (!onKeyDown.Empty() && engine::Input::KeyPressed(code)) onKeyDown(code);
    if (!onKey.Empty() && engine::Input::AnyKeyHeld())
        for (int code : keyList)
            if (!onKey.Empty() && engine::Input::KeyHeld(code)) onKey(code);
}
