/*
 * Reports a touch held long enough near where it landed. Each frame the finger tracker is updated
 * first; straying beyond the tolerance or reporting then cancels it.
 */
#include "engine/input/LongPressRecognizer.h"

#include "engine/scene/FieldReader.h"

namespace engine {

void LongPressRecognizer::Process(const FingerFrame& frame) {
    const SoloFinger::Step step = finger.Update(frame);
    if (step != SoloFinger::Step::Held && step != SoloFinger::Step::Began) return;
    if (finger.Distance() > moveTolerance) {
        finger.Cancel();
        return;
    }
    const float held = frame.now - finger.StartTime();
    // The slack absorbs float rounding: for a duration of 0.5, a hold of 0.499995 counts.
    if (held + 1e-5f < duration) return;
    finger.Cancel();  // one report per touch
    LongPressGesture g;
    finger.Fill(g, frame.now);
    g.duration = held;
    // Comes last, because a handler may destroy this recogniser.
    Raise(g);
}

void LongPressRecognizer::ReadFields(const FieldReader& fields) {
    GestureRecognizer::ReadFields(fields);
    duration = fields.ReadFloat("duration", duration);
    moveTolerance = fields.ReadFloat("moveTolerance", moveTolerance);
}

}  // namespace engine
