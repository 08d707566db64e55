#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetCenter(const Vector3& value) {
    if (!AcceptFinite(value, "center")) return;
    center = value;
    GeometryChanged();
}

void BoxCollider::SetSize(const Vector3& value) {
    if (!AcceptFinite(value, "size")) return;
    size = glm::abs(value);
    GeometryChanged();
}

ColliderGeometry BoxCollider::Geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Box;
    g.center = center;
    g.size = size;
    return g;
}

}  // namespace engine
