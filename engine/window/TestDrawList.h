#pragma once

#include "engine/ui/DrawList.h"

namespace engine {

// A stand-in interface for a window of that size while the interface's own draw list is not built:
// a dark band across the top with a light box in it, and a clipped half-circle fan at the bottom.
class TestDrawList {
public:
    static ui::DrawList Make(int windowWidth, int windowHeight);
};

}  // namespace engine
