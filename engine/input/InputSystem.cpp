#include "engine/input/InputSystem.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Applied and Dropped both consume the event. Deferred leaves it at the head of the queue and
// stops the frame's intake, which keeps events in order.
enum class Outcome { Applied, Dropped, Deferred };

bool IsOver(TouchStep phase) {
    return phase == TouchStep::Up || phase == TouchStep::Cancel;
}

}  // namespace

int FingerFrame::DownCount() const {
    return static_cast<int>(
        std::count_if(fingers.begin(), fingers.end(), [](const Touch& t) { return !IsOver(t.phase); }));
}

const Touch* FingerFrame::Find(int fingerId) const {
    for (const Touch& t : fingers)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

InputSystem& InputSystem::Get() {
    return Engine::Instance().GetOrAddSystem<InputSystem>();
}

void InputSystem::FixedStep(float) {
    Sync(true);
}

// Notes the frame and clock reading by which Sync recognises a read made between two frames.
void InputSystem::FrameEnd() {
    endedFrame = Time::FrameCount();
    endedAt = Time::RealTime();
}

Touch* InputSystem::FindTouch(int fingerId) {
    for (Touch& t : state.touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

// Clears what lasts a single frame, while held buttons and keys carry over. The pointer position
// is saved before any event moves it, so that Sync can work out the mouse delta.
void InputSystem::BeginFrame() {
    std::erase_if(state.touches, [](const Touch& t) { return IsOver(t.phase); });
    for (Touch& t : state.touches) {
        t.phase = TouchStep::Still;
        t.deltaPosition = {0, 0};
    }
    state.down.fill(false);
    state.up.fill(false);
    state.keysDown.clear();
    state.keysUp.clear();
    state.scroll = {0, 0};
    lastMousePosition = state.mousePosition;
}

bool InputSystem::ApplyMouseDown(int button, const Vector2& position) {
    state.held[button] = true;
    state.down[button] = true;
    state.mousePosition = position;
    return true;
}

bool InputSystem::ApplyMouseUp(int button, const Vector2& position) {
    state.held[button] = false;
    state.up[button] = true;
    state.mousePosition = position;
    return true;
}

bool InputSystem::Apply(const InputEvent& e) {
    using K = InputEvent::Kind;
    auto outcome = [&]() -> Outcome {
        switch (e.kind) {
            case K::TouchBegin: {
                if (Touch* t = FindTouch(e.id)) {
                    // The old touch's lift is still on show in this frame; by the next, BeginFrame
                    // has removed its entry and the finger can land again.
                    if (IsOver(t->phase)) return Outcome::Deferred;
                    Log::Warning("Input: finger " + std::to_string(e.id) +
                                 " is already down; ignoring its second touch");
                    return Outcome::Dropped;
                }
                // One touch at a time drives the mouse, and it must land while button 0 is free;
                // further fingers are plain touches.
                const bool drivesMouse = touchActsAsMouse && !mouseFinger && !state.held[0];
                // Button 0 has already had an edge this frame, for example because another finger
                // just lifted. This must come before the touch is added, as a deferred event is
                // applied again from the start.
                if (drivesMouse && (state.down[0] || state.up[0])) return Outcome::Deferred;
                state.touches.push_back({e.id, e.position, {0, 0}, 0, 1, TouchStep::Down});
                if (drivesMouse) {
                    mouseFinger = e.id;
                    mouseFromTouch = true;
                    ApplyMouseDown(0, e.position);
                }
                return Outcome::Applied;
            }
            case K::TouchMove: {
                Touch* t = FindTouch(e.id);
                if (!t || IsOver(t->phase)) return Outcome::Dropped;
                // Several moves in one frame add up: from x 10 to 14 and then 20 gives 4 + 6 = 10.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                // A finger that landed this frame stays Down even when it has moved, or its
                // landing would go unseen.
                if (t->phase != TouchStep::Down) t->phase = TouchStep::Move;
                if (mouseFinger == e.id) state.mousePosition = e.position;
                return Outcome::Applied;
            }
            case K::TouchEnd:
            case K::TouchCancel: {
                Touch* t = FindTouch(e.id);
                if (!t || IsOver(t->phase)) return Outcome::Dropped;
                // A lift in the frame of the landing would overwrite the Down phase, so it waits
                // for the next frame.
                if (t->phase == TouchStep::Down) return Outcome::Deferred;
                const bool cancel = e.kind == K::TouchCancel;
                // A cancel carries no position of its own, so the last known one stays.
                if (!cancel) {
                    t->deltaPosition += e.position - t->position;
                    t->position = e.position;
                }
                t->phase = cancel ? TouchStep::Cancel : TouchStep::Up;
                // A cancelled finger releases button 0 as well, or the button would stay held with
                // no touch left to free it.
                if (mouseFinger == e.id) {
                    mouseFinger.reset();
                    ApplyMouseUp(0, t->position);
                }
                return Outcome::Applied;
            }
            case K::MouseDown:
            case K::MouseUp: {
                if (e.id < 0 || e.id >= MouseButtonCount) {
                    Log::Warning("Input: no mouse button " + std::to_string(e.id));
                    return Outcome::Dropped;
                }
                const bool press = e.kind == K::MouseDown;
                // A release waits behind a press of the same frame, a press behind either edge. A
                // second release after an up is not deferred: the button is no longer held, so the
                // next check drops it.
                if (state.down[e.id] || (press && state.up[e.id])) return Outcome::Deferred;
                if (state.held[e.id] == press) return Outcome::Dropped;
                if (e.id == 0) {
                    if (mouseFinger) return Outcome::Dropped;  // a finger drives button 0
                    mouseFromTouch = false;
                }
                press ? ApplyMouseDown(e.id, e.position) : ApplyMouseUp(e.id, e.position);
                return Outcome::Applied;
            }
            case K::MouseMove:
                // Ignored while a finger drives the pointer, yet still reported to the listeners
                // as applied.
                if (!mouseFinger) state.mousePosition = e.position;
                return Outcome::Applied;
            case K::KeyDown:
                // Tested before the insert below, so a deferred press leaves the key sets
                // untouched. A key repeat in the frame of the press also waits, and is dropped one
                // frame later.
                if (state.keysDown.count(e.id) || state.keysUp.count(e.id)) return Outcome::Deferred;
                if (!state.keysHeld.insert(e.id).second) return Outcome::Dropped;  // key repeat
                state.keysDown.insert(e.id);
                return Outcome::Applied;
            case K::KeyUp:
                if (state.keysDown.count(e.id)) return Outcome::Deferred;
                if (!state.keysHeld.erase(e.id)) return Outcome::Dropped;
                state.keysUp.insert(e.id);
                return Outcome::Applied;
            case K::Scroll:
                state.scroll += e.position;
                return Outcome::Applied;
        }
        return Outcome::Dropped;
    }();
    // A deferred event is recorded only in the frame that finally takes it, so listeners hear of
    // it once.
    if (outcome == Outcome::Applied) frameEvents.push_back(e);
    return outcome != Outcome::Deferred;
}

void InputSystem::Sync(bool inFrame) {
    const long frame = Time::FrameCount();
    if (frame == syncedFrame) return;
    // A frame begins by moving the clock on; until then we are still after the frame that ended.
    if (!inFrame && frame == endedFrame + 1 && Time::RealTime() == endedAt) return;
    syncedFrame = frame;
    const float now = Time::RealTime();
    frameDeltaTime = std::max(0.0f, now - lastSyncTime);
    lastSyncTime = now;

    const bool mouseWasFinger = mouseAsFinger && !IsOver(mouseAsFinger->phase);
    BeginFrame();
    while (!source.queue.empty() && Apply(source.queue.front())) source.queue.pop_front();
    state.mouseDelta = state.mousePosition - lastMousePosition;
    for (Touch& t : state.touches) t.deltaTime = frameDeltaTime;

    // A mouse used without touches reaches the recognisers as one finger.
    mouseAsFinger.reset();
    if (!mouseFromTouch) {
        const Vector2 p = state.mousePosition;
        if (state.down[0])
            mouseAsFinger = Touch{MouseFingerId, p, {0, 0}, frameDeltaTime, 1, TouchStep::Down};
        else if (state.held[0] && mouseWasFinger)
            mouseAsFinger = Touch{
                MouseFingerId,  p, state.mouseDelta,
                frameDeltaTime, 1, state.mouseDelta == Vector2(0, 0) ? TouchStep::Still : TouchStep::Move};
        else if (state.up[0] && mouseWasFinger)
            mouseAsFinger = Touch{MouseFingerId, p, state.mouseDelta, frameDeltaTime, 1, TouchStep::Up};
    }
}

FingerFrame InputSystem::Fingers() {
    Sync();
    FingerFrame f;
    f.now = Time::RealTime();
    f.deltaTime = frameDeltaTime;
    if (!state.touches.empty())
        f.fingers = state.touches;
    else if (mouseAsFinger)
        f.fingers.push_back(*mouseAsFinger);
    return f;
}

int InputSystem::AddEventListener(std::function<void(const InputEvent&)> listener) {
    listeners.emplace_back(++lastListenerId, std::move(listener));
    return lastListenerId;
}

void InputSystem::RemoveEventListener(int id) {
    std::erase_if(listeners, [id](const auto& l) { return l.first == id; });
}

void InputSystem::AddRecognizer(GestureRecognizer* recognizer) {
    // Removing first prevents a double entry, and also prunes handles whose recogniser is gone.
    RemoveRecognizer(recognizer);
    recognizers.emplace_back(recognizer);
}

void InputSystem::RemoveRecognizer(GestureRecognizer* recognizer) {
    std::erase_if(recognizers,
                  [recognizer](const Handle<GestureRecognizer>& h) { return !h || h.Get() == recognizer; });
}

void InputSystem::Frame(float) {
    Sync(true);
    if (!frameEvents.empty()) {
        // Moved out so that each event is delivered once. The listeners are copied below because
        // one may add or remove others while running; a listener removed that way still hears the
        // rest of this frame's events.
        const auto events = std::move(frameEvents);
        frameEvents.clear();
        const auto now = listeners;
        for (const InputEvent& e : events)
            for (const auto& [id, listener] : now)
                if (listener) listener(e);
    }
    const FingerFrame fingers = Fingers();
    // Process may lead to recognisers being added, removed or destroyed, so the loop walks a copy.
    // The handle and IsLive are checked right before each call, and a newcomer waits for the next
    // frame.
    const auto active = recognizers;
    for (const auto& h : active)
        if (GestureRecognizer* r = h.Get(); r && r->IsLive()) r->Process(fingers);
}

// Lets go of the callbacks, with whatever they captured, and of events not yet taken.
void InputSystem::Shutdown() {
    recognizers.clear();
    listeners.clear();
    overUiQuery = nullptr;
    source.Clear();
}

}  // namespace engine
