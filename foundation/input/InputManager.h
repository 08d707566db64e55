/*
 * Holds handler lists for gestures, buttons, keys, zoom and UI touches, and the state that decides
 * which of them get called. Callers register handlers at any time, call Init once, then call
 * HandleInput every frame, while recognisers and stage listeners call in on their own. Drag and
 * pinch deliveries share isDrap and isPinch, so their order affects what scene handlers receive.
 * Handler lists are replaced on change, so a handler may register or unregister during a call.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/Gesture.h"
#include "engine/input/Touch.h"
#include "engine/math/Math.h"
#include "foundation/events/EventHandler.h"
#include "foundation/events/HandlerList.h"
#include "foundation/events/SingletonBase.h"

namespace engine::ui {
// Named here only through pointers, references and handles, so the full UI headers are left to the
// .cpp.
class UiEvent;
class Widget;
}  // namespace engine::ui

// Turns the platform's gestures, pointer buttons, keys and a two-finger zoom into calls of the
// registered handlers.
class InputManager : public SingletonBase<InputManager> {
public:
    using MouseDownCallback = EventHandler<int, engine::Vector2>;
    using MouseCallback = EventHandler<int, engine::Vector2, float, float, float>;
    using MouseUpCallback = EventHandler<int, engine::Vector2>;
    using KeyDownCallback = EventHandler<int>;
    using KeyCallback = EventHandler<int>;
    using ZoomCallback = EventHandler<float, float>;
    using SceneDragEvent = EventHandler<const engine::DragGesture&>;
    using ScenePinchEvent = EventHandler<const engine::PinchGesture&>;
    using SceneSwipeEvtEvent = EventHandler<const engine::SwipeGesture&>;
    using SceneTapEvent = EventHandler<const engine::TapGesture&>;
    using SceneLongPressEvent = EventHandler<const engine::LongPressGesture&>;
    using DragEdgeCallback = EventHandler<>;
    using OnUITouchCallBack = EventHandler<engine::ui::Widget*>;

    // The asset holding one recogniser of each gesture kind.
    static constexpr const char* GestureTemplatePath = "Entities/Other/Gestures";
    // Seconds that isPinch stays set after a pinch ends, during which drag movement is held back.
    static constexpr float PinchSettleSeconds = 0.15f;

    InputManager();
    ~InputManager();

    // Loads the gesture template, keeps the copy across scene loads and subscribes to its
    // recognisers. A kind without a recogniser is logged and the rest still work.
    void Init();
    // Returns at once before Init. deltaTime is not used for timing here; it is handed on to the
    // held-button and zoom handlers.
    void HandleInput(float deltaTime);
    bool IsTouchUI() const;
    // The UI object under the pointer, or none.
    engine::ui::Widget* GetUITouchTarget() const;
    // The pointer position with z set to 0.
    engine::Vector3 MousePosition() const;
    // With no mouse-down handler registered it logs an error and calls nothing.
    void SendMouseDown(engine::Vector2 pos);
    // Runs from the delayed call that follows a pinch, or directly when there is no routine
    // manager.
    void setPinchFalse() { isPinch = false; }

    // Drag, tap and long-press handlers go through AddOnce: registering an equal one again moves
    // it to the end, so it is called once and one unregister removes it.
    void RegisterSceneDragHandle(const SceneDragEvent& h) { drapEvt.AddOnce(h); }
    void UnRegisterSceneDragHandle(const SceneDragEvent& h) { drapEvt.Remove(h); }
    void RegisterSceneDragStartHandle(const DragEdgeCallback& h) { drapStartEvt.AddOnce(h); }
    void UnRegisterSceneDragStartHandle(const DragEdgeCallback& h) { drapStartEvt.Remove(h); }
    void RegisterSceneDragEndHandle(const DragEdgeCallback& h) { drapEndEvt.AddOnce(h); }
    void UnRegisterSceneDragEndHandle(const DragEdgeCallback& h) { drapEndEvt.Remove(h); }
    void RegisterSceneTapHandle(const SceneTapEvent& h) { tapEvt.AddOnce(h); }
    void UnRegisterSceneTapHandle(const SceneTapEvent& h) { tapEvt.Remove(h); }
    void RegisterSceneLongPressHandle(const SceneLongPressEvent& h) { longPressEvt.AddOnce(h); }
    void UnRegisterSceneLongPressHandle(const SceneLongPressEvent& h) { longPressEvt.Remove(h); }
    // From here on registration uses plain Add: a handler registered twice is called twice and
    // needs two unregisters. Each unregister takes out the latest equal entry.
    void RegisterScenePinchHandle(const ScenePinchEvent& h) { pinchEvt.Add(h); }
    void UnRegisterScenePinchHandle(const ScenePinchEvent& h) { pinchEvt.Remove(h); }
    void RegisterSceneSwipeHandle(const SceneSwipeEvtEvent& h) { swipeEvt.Add(h); }
    void UnRegisterSceneSwipeHandle(const SceneSwipeEvtEvent& h) { swipeEvt.Remove(h); }
    void RegisterMouseDownHandle(const MouseDownCallback& h) { onMouseDown.Add(h); }
    void UnRegisterMouseDownHandle(const MouseDownCallback& h) { onMouseDown.Remove(h); }
    // Receives the button, the pointer position, the two mouse axis values and the frame time, for
    // each frame the button is held.
    void RegisterMouseHandle(const MouseCallback& h) { onMouse.Add(h); }
    void UnRegisterMouseHandle(const MouseCallback& h) { onMouse.Remove(h); }
    void RegisterMouseUpHandle(const MouseUpCallback& h) { onMouseUp.Add(h); }
    void UnRegisterMouseUpHandle(const MouseUpCallback& h) { onMouseUp.Remove(h); }
    // Called once per key in the frame it goes down, whereas the handlers of RegisterKeyHandle are
    // called in every frame it is held.
    void RegisterKeyDownHandle(const KeyDownCallback& h) { onKeyDown.Add(h); }
    void UnRegisterKeyDownHandle(const KeyDownCallback& h) { onKeyDown.Remove(h); }
    void RegisterKeyHandle(const KeyCallback& h) { onKey.Add(h); }
    void UnRegisterKeyHandle(const KeyCallback& h) { onKey.Remove(h); }
    // Receives the current scroll value and the frame time on every HandleInput call, not only
    // when the fingers move.
    void RegisterZoomHandle(const ZoomCallback& h) { onZoom.Add(h); }
    void UnRegisterZoomHandle(const ZoomCallback& h) { onZoom.Remove(h); }

    // UI-touch tracking: a touch moving onto a UI object whose name contains `name` calls the
    // handle with that object.
    void RegisterUITouchMoveHandle(const std::string& name, const OnUITouchCallBack& handle);
    // Needs the same name and an equal handle. Removing the last handle of the last name also ends
    // the stage subscriptions and forgets the last touched widget.
    void UnRegisterUITouchMoveHandle(const std::string& name, const OnUITouchCallBack& handle);
    // An object that follows the touch; it must belong to a UI parent, which the root replaces.
    void RegisterTouchFollow(engine::ui::Widget* obj);
    // Only stops the following; the widget stays under the root panel.
    void UnRegisterTouchFollow() { uiFollowObj = {}; }
    // The two stage listeners of the tracking.
    void UITouchBegin(engine::ui::UiEvent& context);
    // Moves the followed widget, then calls the handlers whose name part occurs in the name of a
    // newly reached widget.
    void handleUITouch(engine::ui::UiEvent& context);

    // The recognisers' deliveries.
    void OnDrag(const engine::DragGesture& gesture);
    // Sets isPinch for every phase but Ended, which starts the delay that clears it.
    void OnPinch(const engine::PinchGesture& gesture);
    void OnTap(const engine::TapGesture& gesture);
    void OnLongPress(const engine::LongPressGesture& gesture);
    void OnSwipe(const engine::SwipeGesture& gesture);

    // What answers "is the pointer over the interface" (the UI stage unless replaced).
    std::function<bool()> touchUIQuery;

    bool IsInit() const { return isInit; }
    // True while a drag counts as a scene drag, that is, once it has been off the UI.
    bool IsDrap() const { return isDrap; }
    // Still true for PinchSettleSeconds after the fingers lift.
    bool IsPinch() const { return isPinch; }
    bool IsUITouchRegistered() const { return RegisterUITouch; }
    // Between -0.3 and 0.3; positive when the fingers moved apart.
    float ScrollValue() const { return scrollValue; }

private:
    void SubscribeRecognizers();
    void SubscribeTouchMove();
    void UnsubscribeUITouch();

    // Absent (null) until the first UI-touch registration.
    std::unique_ptr<std::vector<std::string>> uiNameKeyWords;
    // Parallel to uiNameKeyWords: same length, same index, changed together.
    std::unique_ptr<std::vector<HandlerList<engine::ui::Widget*>>> uiTouchCallBacks;
    bool isInit = false;
    // The mouse, key and zoom lists start empty, without an idle handler, because Empty is what
    // lets HandleInput skip device queries and SendMouseDown report an error.
    HandlerList<int, engine::Vector2> onMouseDown;
    HandlerList<int, engine::Vector2, float, float, float> onMouse;
    HandlerList<int, engine::Vector2> onMouseUp;
    HandlerList<int> onKey;
    HandlerList<int> onKeyDown;
    HandlerList<float, float> onZoom;
    // All key codes in ascending order; empty until the first HandleInput after Init.
    std::vector<int> keyList;
    // These seven lists always hold a handler that does nothing.
    HandlerList<const engine::DragGesture&> drapEvt =
        HandlerList<const engine::DragGesture&>::WithIdleHandler();
    HandlerList<> drapEndEvt = HandlerList<>::WithIdleHandler();
    HandlerList<> drapStartEvt = HandlerList<>::WithIdleHandler();
    bool isDrap = false;
    HandlerList<const engine::PinchGesture&> pinchEvt =
        HandlerList<const engine::PinchGesture&>::WithIdleHandler();
    HandlerList<const engine::SwipeGesture&> swipeEvt =
        HandlerList<const engine::SwipeGesture&>::WithIdleHandler();
    HandlerList<const engine::TapGesture&> tapEvt = HandlerList<const engine::TapGesture&>::WithIdleHandler();
    HandlerList<const engine::LongPressGesture&> longPressEvt =
        HandlerList<const engine::LongPressGesture&>::WithIdleHandler();
    bool isPinch = false;
    // Refreshed only while exactly two touches are down and a zoom handler is registered.
    engine::Touch touch0;
    engine::Touch touch1;
    float newDistance = 0;
    // Finger distance at the last two-finger move, against which the next one is measured.
    float oldDistance = 0;
    float scrollValue = 0;
    // True while the stage subscriptions are in place; it can be false with names registered if
    // there was no stage.
    bool RegisterUITouch = false;
    // Subscription numbers from the stage listeners, needed to remove them; 0 after unsubscribing.
    std::uint64_t touchBeginListener = 0;
    std::uint64_t touchMoveListener = 0;
    // A handle, so a destroyed widget reads as none and is no longer followed.
    engine::Handle<engine::ui::Widget> uiFollowObj;
    // The widget last handled by the tracking, kept so that moves within it do not call the
    // handlers again.
    engine::Handle<engine::ui::Widget> OldTouchObj;
};
