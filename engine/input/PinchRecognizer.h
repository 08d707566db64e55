#pragma once

#include "engine/input/Gesture.h"
#include "engine/input/GestureRecognizer.h"

namespace engine {

// Reports a pinch once two fingers have changed their distance by `minDelta` pixels: Started,
// then Updated in every frame they move, then Ended when either lifts or a third joins.
class PinchRecognizer final : public GestureRecognizerOf<PinchGesture> {
public:
    float minDelta = 5.0f;  // pixels of gap change

    void Reset() override;
    bool IsActive() const { return started; }
    // "minDelta", "keepAcrossScenes".
    void ReadFields(const FieldReader& fields) override;

protected:
    void Process(const FingerFrame& frame) override;

private:
    bool tracking = false;
    bool started = false;
    int fingerA = 0, fingerB = 0;
    float lastGap = 0;
    Vector2 lastCentre{0, 0};
    PinchGesture gesture;
};

}  // namespace engine
