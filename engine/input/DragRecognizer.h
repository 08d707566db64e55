#pragma once

#include <vector>

#include "engine/input/Gesture.h"
#include "engine/input/GestureRecognizer.h"

namespace engine {

// Reports a drag once the fingers have moved `minDistance` pixels from where they touched:
// Started, then Updated in every frame they move, then Ended when one lifts or another finger
// joins.
class DragRecognizer final : public GestureRecognizerOf<DragGesture> {
public:
    float minDistance = 8.0f;  // pixels
    int requiredFingers = 1;

    void Reset() override;
    bool IsActive() const { return started; }
    // "minDistance", "requiredFingers", "keepAcrossScenes".
    void ReadFields(const FieldReader& fields) override;

protected:
    void Process(const FingerFrame& frame) override;

private:
    Vector2 Centre(const FingerFrame& frame) const;

    bool tracking = false;
    bool started = false;
    std::vector<int> fingerIds;
    Vector2 lastPosition{0, 0};
    DragGesture gesture;
};

}  // namespace engine
