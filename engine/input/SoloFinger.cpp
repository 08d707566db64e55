/*
 * Follows one finger from frame to frame: Update takes up a lone fresh touch, refreshes its
 * position, and lets go on release or loss. The start, position and start time stay readable after
 * that, so a caller can still use Distance and Fill once it sees Released.
 */
#include "engine/input/SoloFinger.h"

#include "engine/input/Input.h"

namespace engine {

float SoloFinger::Distance() const {
    return glm::length(position - start);
}

void SoloFinger::Fill(Gesture& g, float now) const {
    g.phase = GesturePhase::Recognized;
    g.position = position;
    g.startPosition = start;
    g.fingerCount = 1;
    g.startTime = startTime;
    g.elapsedTime = now - startTime;
    g.startedOverUi = Input::IsPointerOverUi(start);
}

SoloFinger::Step SoloFinger::Update(const FingerFrame& frame) {
    if (!active) {
        if (frame.fingers.size() != 1 || frame.fingers[0].phase != TouchStep::Down) return Step::Idle;
        const Touch& t = frame.fingers[0];
        active = true;
        fingerId = t.fingerId;
        start = position = t.position;
        startTime = frame.now;
        return Step::Began;
    }
    const Touch* t = frame.Find(fingerId);
    if (!t || frame.fingers.size() != 1 || t->phase == TouchStep::Cancel) {
        active = false;
        return Step::Lost;
    }
    // Stored before the Up test, so Released already carries the point where the finger lifted.
    position = t->position;
    if (t->phase == TouchStep::Up) {
        active = false;
        return Step::Released;
    }
    return Step::Held;
}

}  // namespace engine
