#pragma once

#include "engine/input/Gesture.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/input/SoloFinger.h"

namespace engine {

// Reports a tap when a lone finger lifts within `maxDuration` of touching and no more than
// `moveTolerance` pixels from where it touched; with `requiredTaps` above 1, once that many taps
// followed each other within `maxDelayBetweenTaps` near the first.
class TapRecognizer final : public GestureRecognizerOf<TapGesture> {
public:
    float maxDuration = 0.25f;    // seconds
    float moveTolerance = 10.0f;  // pixels
    int requiredTaps = 1;
    float maxDelayBetweenTaps = 0.3f;  // seconds

    void Reset() override;
    // "maxDuration", "moveTolerance", "requiredTaps", "maxDelayBetweenTaps", "keepAcrossScenes".
    void ReadFields(const FieldReader& fields) override;

protected:
    void Process(const FingerFrame& frame) override;

private:
    SoloFinger finger;
    int taps = 0;
    float lastTapTime = 0;
    Vector2 firstTapPosition{0, 0};
    float firstTapStart = 0;
};

}  // namespace engine
