/*
 * Keeps a capsule's centre, radius, height and axis, and copies them into a ColliderGeometry on
 * request. Each setter tests its value before touching the field, and announces an accepted one
 * through GeometryChanged().
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/FieldReader.h"

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& value) {
    if (!AcceptFinite(value, "center")) return;
    center = value;
    GeometryChanged();
}

void CapsuleCollider::SetRadius(float value) {
    if (!AcceptFinite(value, "radius")) return;
    radius = std::fabs(value);
    GeometryChanged();
}

void CapsuleCollider::SetHeight(float value) {
    if (!AcceptFinite(value, "height")) return;
    height = std::fabs(value);
    GeometryChanged();
}

void CapsuleCollider::SetDirection(int value) {
    // The range is tested before the store, so 3 logs a warning and leaves the old axis in place,
    // with no GeometryChanged() call.
    if (value < 0 || value > 2) {
        Log::Warning("CapsuleCollider: direction " + std::to_string(value) +
                     " is not 0, 1 or 2; kept the old value on " + ObjectName());
        return;
    }
    direction = value;
    GeometryChanged();
}

ColliderGeometry CapsuleCollider::Geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Capsule;
    g.center = center;
    g.radius = radius;
    g.height = height;
    g.direction = direction;
    return g;
}

void CapsuleCollider::ReadFields(const FieldReader& fields) {
    Collider::ReadFields(fields);
    // Loading goes through the setters, so a refused field keeps its former value while the others
    // still apply.
    SetCenter(fields.ReadVector3("center", center));
    SetRadius(fields.ReadFloat("radius", radius));
    SetHeight(fields.ReadFloat("height", height));
    SetDirection(fields.ReadInt("direction", direction));
}

}  // namespace engine
