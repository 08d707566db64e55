/*
 * Holds a box's local centre and edge lengths, checks new values and hands them out as a
 * ColliderGeometry; each accepted value is announced through GeometryChanged().
 */
#include "engine/physics/BoxCollider.h"

#include "engine/scene/FieldReader.h"

namespace engine {

void BoxCollider::SetCenter(const Vector3& value) {
    if (!AcceptFinite(value, "center")) return;
    center = value;
    GeometryChanged();
}

void BoxCollider::SetSize(const Vector3& value) {
    if (!AcceptFinite(value, "size")) return;
    // A negative edge loses its sign: (-2, 1, 3) is stored as (2, 1, 3).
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

void BoxCollider::ReadFields(const FieldReader& fields) {
    Collider::ReadFields(fields);
    SetCenter(fields.ReadVector3("center", center));
    SetSize(fields.ReadVector3("size", size));
}

}  // namespace engine
