#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace engine {

void SphereCollider::SetCenter(const Vector3& value) {
    if (!AcceptFinite(value, "center")) return;
    center = value;
    GeometryChanged();
}

void SphereCollider::SetRadius(float value) {
    if (!AcceptFinite(value, "radius")) return;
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

}  // namespace engine
