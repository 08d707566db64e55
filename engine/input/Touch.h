#pragma once

#include "engine/math/Math.h"

namespace engine {

enum class TouchStep { Down, Move, Still, Up, Cancel };

// One finger on the screen in one frame; positions are screen pixels from the bottom-left.
struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0};  // since the last frame
    float deltaTime = 0;          // seconds since the last frame
    int tapCount = 1;
    TouchStep phase = TouchStep::Down;
};

}  // namespace engine
