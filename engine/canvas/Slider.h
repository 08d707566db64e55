#pragma once

#include "engine/core/Component.h"

namespace engine {

// A canvas slider, headless: a value kept between a minimum and a maximum.
class Slider final : public Component {
public:
    float GetValue() const { return value; }
    // Clamped into [min, max].
    void SetValue(float newValue);
    float GetMinValue() const { return minValue; }
    float GetMaxValue() const { return maxValue; }
    // The value is clamped into the new range; a maximum below the minimum is raised to it.
    void SetRange(float newMin, float newMax);
    // Where the value lies between min and max, 0 to 1.
    float NormalizedValue() const;

    void ReadFields(const FieldReader& fields) override;

private:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
};

}  // namespace engine
