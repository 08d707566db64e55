/*
 * Appends events to the queue in arrival order, refusing NaN and infinite positions, which would
 * otherwise spread into the deltas summed from them.
 */
#include "engine/input/InputSource.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

void InputSource::Push(const InputEvent& event) {
    if (!std::isfinite(event.position.x) || !std::isfinite(event.position.y)) {
        Log::Warning("Input: dropping an event whose position is not a number");
        return;
    }
    queue.push_back(event);
}

}  // namespace engine
