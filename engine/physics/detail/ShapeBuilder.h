#pragma once

#include <memory>

#include <btBulletCollisionCommon.h>

#include "engine/math/Math.h"
#include "engine/physics/Collider.h"

// Conversions to the simulation's types and the shapes built from collider geometry.
namespace engine::physics_detail {

inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 FromBt(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion FromBt(const btQuaternion& q) {
    return glm::normalize(Quaternion(q.w(), q.x(), q.y(), q.z()));
}
inline btTransform ToBt(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}

// A simulation shape with whatever it borrows (the triangle data of a mesh).
struct BuiltShape {
    std::unique_ptr<btTriangleMesh> triangles;
    std::unique_ptr<btCollisionShape> shape;  // none for a mesh without triangles
    Vector3 offset{0, 0, 0};                  // shape origin in the object's (unscaled) frame
    float volume = 0;                         // for sharing a body's mass among its colliders
};

// `convexOnly` turns concave meshes into their hull (colliders on rigidbodies).
BuiltShape BuildShape(const ColliderGeometry& geometry, const Vector3& lossyScale, bool convexOnly);

}  // namespace engine::physics_detail
