/*
 * Counts taps made by a lone finger and raises one gesture when `requiredTaps` is reached. Each
 * release is checked for time and movement, then joins the running series or starts a new one; a
 * failed or lost touch clears the series.
 */
#include "engine/input/TapRecognizer.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/FieldReader.h"

namespace engine {

void TapRecognizer::Reset() {
    finger.Cancel();
    taps = 0;
}

void TapRecognizer::Process(const FingerFrame& frame) {
    // Measured from the last lift and also while a finger is down, so with 0.3 seconds a lift at
    // 1.0 needs the next lift by 1.3.
    if (taps > 0 && frame.now - lastTapTime > maxDelayBetweenTaps) taps = 0;
    switch (finger.Update(frame)) {
        case SoloFinger::Step::Held:
            if (finger.Distance() > moveTolerance || frame.now - finger.StartTime() > maxDuration) {
                finger.Cancel();
                taps = 0;
            }
            return;
        case SoloFinger::Step::Lost:
            taps = 0;
            return;
        case SoloFinger::Step::Released:
            break;
        default:
            return;
    }
    // Checked again because the finger may have moved in the very frame it lifted.
    if (finger.Distance() > moveTolerance || frame.now - finger.StartTime() > maxDuration) {
        taps = 0;
        return;
    }
    if (taps > 0 && glm::length(finger.Position() - firstTapPosition) > moveTolerance) taps = 0;
    if (taps == 0) {
        firstTapPosition = finger.Position();
        firstTapStart = finger.StartTime();
    }
    ++taps;
    lastTapTime = frame.now;
    if (taps < std::max(1, requiredTaps)) return;
    TapGesture g;
    finger.Fill(g, frame.now);
    // A multi-tap starts where and when its first tap did.
    g.startPosition = firstTapPosition;
    g.startTime = firstTapStart;
    g.elapsedTime = frame.now - firstTapStart;
    g.startedOverUi = Input::IsPointerOverUi(firstTapPosition);
    g.taps = taps;
    // `g` already holds the count, so the series is cleared before listeners run.
    taps = 0;
    Raise(g);
}

void TapRecognizer::ReadFields(const FieldReader& fields) {
    GestureRecognizer::ReadFields(fields);
    maxDuration = fields.ReadFloat("maxDuration", maxDuration);
    moveTolerance = fields.ReadFloat("moveTolerance", moveTolerance);
    requiredTaps = fields.ReadInt("requiredTaps", requiredTaps);
    maxDelayBetweenTaps = fields.ReadFloat("maxDelayBetweenTaps", maxDelayBetweenTaps);
}

}  // namespace engine
