#pragma once

#include "engine/input/Gesture.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/input/SoloFinger.h"

namespace engine {

// Reports a long press, once, when a lone finger has stayed within `moveTolerance` pixels of
// where it touched for `duration` seconds; it reports while the finger is still down.
class LongPressRecognizer final : public GestureRecognizerOf<LongPressGesture> {
public:
    float duration = 0.8f;        // seconds
    float moveTolerance = 10.0f;  // pixels

    void Reset() override { finger.Cancel(); }
    // "duration", "moveTolerance", "keepAcrossScenes".
    void ReadFields(const FieldReader& fields) override;

protected:
    void Process(const FingerFrame& frame) override;

private:
    SoloFinger finger;
};

}  // namespace engine
