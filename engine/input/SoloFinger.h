#pragma once

#include "engine/input/Gesture.h"
#include "engine/input/GestureRecognizer.h"

namespace engine {

// Follows one finger from its touch to its release, as long as no other finger touches. Tap,
// long press and swipe all start this way.
class SoloFinger {
public:
    enum class Step { Idle, Began, Held, Released, Lost };

    // What happened to the followed finger this frame. A new finger is followed only when it is
    // the only one and touched this frame.
    Step Update(const FingerFrame& frame);
    // Stops following until the next lone touch.
    void Cancel() { active = false; }

    bool Active() const { return active; }
    int FingerId() const { return fingerId; }
    Vector2 Start() const { return start; }
    Vector2 Position() const { return position; }
    float StartTime() const { return startTime; }
    float Distance() const;  // from the touch to where the finger is now
    // The common facts of a gesture this finger made, recognised at `now`.
    void Fill(Gesture& gesture, float now) const;

private:
    bool active = false;
    int fingerId = 0;
    Vector2 start{0, 0};
    Vector2 position{0, 0};
    float startTime = 0;
};

}  // namespace engine
