#pragma once

#include "engine/math/Math.h"

namespace engine {

// Continuous gestures (drag, pinch) go Started, Updated..., Ended; the others are Recognized once.
enum class GesturePhase { None, Started, Updated, Ended, Recognized };

enum class SwipeDirection { None, Left, Right, Up, Down, UpperLeft, UpperRight, LowerLeft, LowerRight };

// What every gesture reports. Positions are screen pixels from the bottom-left; times are real
// seconds (slow motion does not slow fingers).
struct Gesture {
    GesturePhase phase = GesturePhase::None;
    Vector2 position{0, 0};       // where the fingers are now (their centre for several)
    Vector2 startPosition{0, 0};  // where they first touched
    int fingerCount = 0;
    float startTime = 0;    // real time of the first touch
    float elapsedTime = 0;  // since the first touch
    bool startedOverUi = false;
};

// A finger (or several together) moving across the screen.
struct DragGesture : Gesture {
    Vector2 deltaMove{0, 0};  // since the last report (since the first touch for Started)
    Vector2 totalMove{0, 0};  // since the first touch
    Vector2 velocity{0, 0};   // pixels per second over the last frame
};

// Two fingers moving apart or together.
struct PinchGesture : Gesture {
    float gap = 0;       // distance between the fingers now
    float startGap = 0;  // when the second finger touched
    float delta = 0;     // gap change since the last report (since the touch for Started)
};

// A short touch that stayed in place.
struct TapGesture : Gesture {
    int taps = 1;
};

// A touch held in place.
struct LongPressGesture : Gesture {
    float duration = 0;  // how long it had been held when recognised
};

// A quick stroke in one direction.
struct SwipeGesture : Gesture {
    Vector2 move{0, 0};  // from the first touch to the release
    SwipeDirection direction = SwipeDirection::None;
    float velocity = 0;  // pixels per second
    float duration = 0;
};

const char* SwipeDirectionName(SwipeDirection direction);

}  // namespace engine
