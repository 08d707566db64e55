/*
 * Turns a light's transform, colour and intensity into the direction and strength that shading
 * needs.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/scene/FieldReader.h"

namespace engine {

Vector3 Light::TowardsLight() const {
    const Vector3 forward = GetTransform()->Forward();
    // A forward vector of almost no length cannot be normalised, so the light then counts as
    // coming from straight above.
    return Vec3::LengthSquared(forward) > 1e-12f ? -Vec3::Normalized(forward) : Vec3::up;
}

Vector3 Light::Radiance() const {
    const float k = std::max(intensity, 0.0f);
    return {color.r * k, color.g * k, color.b * k};
}

void Light::ReadFields(const FieldReader& fields) {
    color = fields.ReadColor("color", color);
    intensity = fields.ReadFloat("intensity", intensity);
}

}  // namespace engine
