/*
 * Keeps a value inside a range, clamping it again whenever the range changes.
 */
#include "engine/canvas/Slider.h"

#include <algorithm>

#include "engine/scene/FieldReader.h"

namespace engine {

void Slider::SetValue(float newValue) {
    value = std::clamp(newValue, minValue, maxValue);
}

void Slider::SetRange(float newMin, float newMax) {
    minValue = newMin;
    maxValue = std::max(newMin, newMax);
    SetValue(value);
}

float Slider::NormalizedValue() const {
    return maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0.0f;
}

void Slider::ReadFields(const FieldReader& fields) {
    // The range comes first: against the default 0 to 1, a value of 5 would be cut to 1.
    SetRange(fields.ReadFloat("minValue", minValue), fields.ReadFloat("maxValue", maxValue));
    SetValue(fields.ReadFloat("value", value));
}

}  // namespace engine
