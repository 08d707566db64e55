#pragma once

#include <cstddef>
#include <deque>

#include "engine/math/Math.h"

namespace engine {

// One raw input event. Positions are screen pixels from the bottom-left.
struct InputEvent {
    enum class Kind {
        TouchBegin,
        TouchMove,
        TouchEnd,
        TouchCancel,
        MouseDown,
        MouseUp,
        MouseMove,
        KeyDown,
        KeyUp,
        Scroll
    };
    Kind kind = Kind::MouseMove;
    int id = 0;              // finger, mouse button or key code
    Vector2 position{0, 0};  // for scrolls: the scroll amount
};

// Where the app and the tests put input. Events wait here until the next frame takes them: each
// frame takes the waiting events in order up to a second edge of the same finger, button or key
// (a tap that begins and ends between two frames); that one and everything after it wait for the
// frame after, so every press and release is seen in a frame of its own and events keep their order.
class InputSource {
public:
    void TouchBegin(int fingerId, const Vector2& position) {
        Push({InputEvent::Kind::TouchBegin, fingerId, position});
    }
    void TouchMove(int fingerId, const Vector2& position) {
        Push({InputEvent::Kind::TouchMove, fingerId, position});
    }
    void TouchEnd(int fingerId, const Vector2& position) {
        Push({InputEvent::Kind::TouchEnd, fingerId, position});
    }
    void TouchCancel(int fingerId) { Push({InputEvent::Kind::TouchCancel, fingerId, {}}); }
    void MouseDown(int button, const Vector2& position) {
        Push({InputEvent::Kind::MouseDown, button, position});
    }
    void MouseUp(int button, const Vector2& position) { Push({InputEvent::Kind::MouseUp, button, position}); }
    void MouseMove(const Vector2& position) { Push({InputEvent::Kind::MouseMove, 0, position}); }
    void KeyDown(int code) { Push({InputEvent::Kind::KeyDown, code, {}}); }
    void KeyUp(int code) { Push({InputEvent::Kind::KeyUp, code, {}}); }
    void Scroll(const Vector2& amount) { Push({InputEvent::Kind::Scroll, 0, amount}); }
    // Events that carry a position that is not a finite number are dropped with a log line.
    void Push(const InputEvent& event);

    std::size_t Pending() const { return queue.size(); }
    void Clear() { queue.clear(); }

private:
    friend class InputSystem;
    std::deque<InputEvent> queue;
};

}  // namespace engine
