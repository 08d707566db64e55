/*
 * Stores the fill amount; a field value passes through the setter's clamp, so 1.5 is kept as 1.
 */
#include "engine/canvas/Image.h"

#include <algorithm>

#include "engine/scene/FieldReader.h"

namespace engine {

void Image::SetFillAmount(float value) {
    fillAmount = std::clamp(value, 0.0f, 1.0f);
}

void Image::ReadFields(const FieldReader& fields) {
    SetFillAmount(fields.ReadFloat("fillAmount", fillAmount));
}

}  // namespace engine
