/*
 * Recognizes a drag by a fixed number of fingers, fed one FingerFrame at a time through Process.
 * It first waits for the right fingers, then tracks their centre until it has moved far enough,
 * and from then on raises Started, Updated and Ended with the same gesture record.
 */
#include "engine/input/DragRecognizer.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/FieldReader.h"

namespace engine {

void DragRecognizer::Reset() {
    tracking = started = false;
    fingerIds.clear();
}

Vector2 DragRecognizer::Centre(const FingerFrame& frame) const {
    Vector2 sum{0, 0};
    int n = 0;
    for (int id : fingerIds)
        if (const Touch* t = frame.Find(id)) {
            sum += t->position;
            ++n;
        }
    // With none of the tracked fingers in the frame, the last known centre stands in, so an ending
    // drag does not jump.
    return n ? sum / static_cast<float>(n) : lastPosition;
}

void DragRecognizer::Process(const FingerFrame& frame) {
    // A setting of 0 or less counts as one finger.
    const int need = std::max(1, requiredFingers);
    if (tracking) {
        bool broken = frame.DownCount() != need;
        for (int id : fingerIds) {
            const Touch* t = frame.Find(id);
            if (!t || t->phase == TouchStep::Up || t->phase == TouchStep::Cancel) broken = true;
        }
        if (broken) {
            if (started) {
                gesture.phase = GesturePhase::Ended;
                gesture.position = Centre(frame);
                gesture.deltaMove = gesture.position - lastPosition;
                gesture.totalMove = gesture.position - gesture.startPosition;
                gesture.velocity = frame.deltaTime > 0 ? gesture.deltaMove / frame.deltaTime : Vector2(0, 0);
                gesture.elapsedTime = frame.now - gesture.startTime;
                // Reset comes before Raise, so handlers find the recognizer idle; it leaves
                // `gesture` intact for them.
                Reset();
                Raise(gesture);
            } else {
                Reset();
            }
            // A broken drag uses up its frame, so a new one can begin on the next at the earliest.
            return;
        }
        const Vector2 p = Centre(frame);
        if (!started) {
            // With `minDistance` 10, a centre 6 away raises nothing; at 12 the drag starts and its
            // first `deltaMove` is the whole 12.
            if (glm::length(p - gesture.startPosition) < minDistance) return;
            started = true;
            gesture.phase = GesturePhase::Started;
            gesture.deltaMove = p - gesture.startPosition;
        } else {
            if (p == lastPosition) return;
            gesture.phase = GesturePhase::Updated;
            gesture.deltaMove = p - lastPosition;
        }
        gesture.position = p;
        gesture.totalMove = p - gesture.startPosition;
        gesture.velocity = frame.deltaTime > 0 ? gesture.deltaMove / frame.deltaTime : Vector2(0, 0);
        gesture.elapsedTime = frame.now - gesture.startTime;
        lastPosition = p;
        Raise(gesture);
        return;
    }
    // Both counts must match, so a listed finger that is not down holds off a new drag.
    if (frame.DownCount() != need || static_cast<int>(frame.fingers.size()) != need) return;
    tracking = true;
    fingerIds.clear();
    for (const Touch& t : frame.fingers) fingerIds.push_back(t.fingerId);
    gesture = {};
    gesture.fingerCount = need;
    gesture.startPosition = lastPosition = Centre(frame);
    gesture.position = gesture.startPosition;
    gesture.startTime = frame.now;
    gesture.startedOverUi = Input::IsPointerOverUi(gesture.startPosition);
}

void DragRecognizer::ReadFields(const FieldReader& fields) {
    GestureRecognizer::ReadFields(fields);
    minDistance = fields.ReadFloat("minDistance", minDistance);
    requiredFingers = fields.ReadInt("requiredFingers", requiredFingers);
}

}  // namespace engine
