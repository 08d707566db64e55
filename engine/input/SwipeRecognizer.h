#pragma once

#include "engine/input/Gesture.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/input/SoloFinger.h"

namespace engine {

// Reports a swipe when a lone finger lifts at least `minDistance` pixels from where it touched,
// within `maxDuration` seconds, at `minVelocity` pixels per second or faster, in a direction
// within `maxAngleDeviation` degrees of one of the allowed directions (the four axes, plus the
// diagonals with `allowDiagonals`).
class SwipeRecognizer final : public GestureRecognizerOf<SwipeGesture> {
public:
    float minDistance = 50.0f;        // pixels
    float maxDuration = 0.5f;         // seconds
    float minVelocity = 150.0f;       // pixels per second
    float maxAngleDeviation = 45.0f;  // degrees
    bool allowDiagonals = false;

    void Reset() override { finger.Cancel(); }
    // The direction of a move, or None when it is too far from every allowed direction.
    SwipeDirection DirectionOf(const Vector2& move) const;
    // "minDistance", "maxDuration", "minVelocity", "maxAngleDeviation", "allowDiagonals",
    // "keepAcrossScenes".
    void ReadFields(const FieldReader& fields) override;

protected:
    void Process(const FingerFrame& frame) override;

private:
    SoloFinger finger;
};

}  // namespace engine
