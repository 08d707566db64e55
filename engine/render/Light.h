#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

// A directional sun: it shines along its transform's +z with its colour times its intensity. The
// window shades lit surfaces from the first live one in scene order (roots first, depth first), on
// top of the render settings' ambient light.
class Light final : public Component {
public:
    Color color{1, 1, 1, 1};
    float intensity = 1.0f;  // negative values read as 0

    // The unit direction from a lit surface towards the sun.
    Vector3 TowardsLight() const;
    // Colour times intensity, alpha left out.
    Vector3 Radiance() const;

    // "color", "intensity".
    void ReadFields(const FieldReader& fields) override;
};

}  // namespace engine
