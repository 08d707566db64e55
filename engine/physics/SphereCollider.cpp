/*
 * Keeps a sphere's local centre and radius behind finite checks, calls GeometryChanged after each
 * accepted change, and hands the stored values out unscaled as a ColliderGeometry.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/scene/FieldReader.h"

namespace engine {

void SphereCollider::SetCenter(const Vector3& value) {
    if (!AcceptFinite(value, "center")) return;
    center = value;
    GeometryChanged();
}

void SphereCollider::SetRadius(float value) {
    if (!AcceptFinite(value, "radius")) return;
    // The sign is dropped, so -2 is stored as 2.
    radius = std::fabs(value);
    GeometryChanged();
}

ColliderGeometry SphereCollider::Geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Sphere;
    g.center = center;
    g.radius = radius;
    return g;
}

void SphereCollider::ReadFields(const FieldReader& fields) {
    Collider::ReadFields(fields);
    SetCenter(fields.ReadVector3("center", center));
    SetRadius(fields.ReadFloat("radius", radius));
}

}  // namespace engine
