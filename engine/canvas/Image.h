#pragma once

#include "engine/core/Component.h"

namespace engine {

// A canvas image, headless: how much of it is filled, 0 (none) to 1 (whole), as a progress fill.
class Image final : public Component {
public:
    float GetFillAmount() const { return fillAmount; }
    // Clamped into [0, 1].
    void SetFillAmount(float value);

    void ReadFields(const FieldReader& fields) override;

private:
    float fillAmount = 1;
};

}  // namespace engine
