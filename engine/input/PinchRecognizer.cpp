/*
 * Turns each frame's fingers into pinch reports with two flags: `tracking`, set when a pair of
 * fingers is taken up, and `started`, set once their gap has changed enough. Process serves a
 * tracked pair first and looks for a new one only when there is none. `gesture` lives across
 * frames, so the start values captured with the pair appear in the later reports.
 */
#include "engine/input/PinchRecognizer.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/FieldReader.h"

namespace engine {

void PinchRecognizer::Reset() {
    tracking = started = false;
}

void PinchRecognizer::Process(const FingerFrame& frame) {
    if (tracking) {
        const Touch* a = frame.Find(fingerA);
        const Touch* b = frame.Find(fingerB);
        auto over = [](const Touch* t) {
            return !t || t->phase == TouchStep::Up || t->phase == TouchStep::Cancel;
        };
        // The missing-finger tests come first because the code below dereferences both pointers. A
        // pair that ends before Started was raised ends silently.
        if (over(a) || over(b) || frame.DownCount() != 2) {
            const bool wasStarted = started;
            Reset();
            if (wasStarted) {
                gesture.phase = GesturePhase::Ended;
                gesture.delta = 0;
                gesture.elapsedTime = frame.now - gesture.startTime;
                Raise(gesture);
            }
            return;
        }
        const float gap = glm::length(a->position - b->position);
        const Vector2 centre = (a->position + b->position) * 0.5f;
        if (!started) {
            // With `minDelta` 5 and a start gap of 100, a gap of 104 stays silent and 106 raises
            // Started with delta 6; a following 108 raises Updated with delta 2.
            if (std::fabs(gap - gesture.startGap) < minDelta) return;
            started = true;
            gesture.phase = GesturePhase::Started;
            gesture.delta = gap - gesture.startGap;
        } else {
            if (gap == lastGap && centre == lastCentre) return;
            gesture.phase = GesturePhase::Updated;
            gesture.delta = gap - lastGap;
        }
        gesture.gap = lastGap = gap;
        gesture.position = lastCentre = centre;
        gesture.elapsedTime = frame.now - gesture.startTime;
        Raise(gesture);
        return;
    }
    if (frame.fingers.size() != 2 || frame.DownCount() != 2) return;
    tracking = true;
    const Touch& a = frame.fingers[0];
    const Touch& b = frame.fingers[1];
    fingerA = a.fingerId;
    fingerB = b.fingerId;
    gesture = {};
    gesture.fingerCount = 2;
    gesture.startGap = gesture.gap = lastGap = glm::length(a.position - b.position);
    gesture.startPosition = gesture.position = lastCentre = (a.position + b.position) * 0.5f;
    gesture.startTime = frame.now;
    gesture.startedOverUi = Input::IsPointerOverUi(gesture.startPosition);
}

void PinchRecognizer::ReadFields(const FieldReader& fields) {
    GestureRecognizer::ReadFields(fields);
    minDelta = fields.ReadFloat("minDelta", minDelta);
}

}  // namespace engine
