#pragma once

#include "engine/math/Math.h"
#include "engine/physics/Collider.h"

// Exact geometry of collider shapes, shared by the queries and Collider::ClosestPoint.
namespace engine::physics_detail {

// A collider's shape with its object's scale applied, placed in the world.
struct WorldShape {
    ColliderGeometry::Kind kind = ColliderGeometry::Kind::Box;
    Vector3 position{0, 0, 0};  // centre of the shape (the object's origin for meshes)
    Quaternion rotation{1, 0, 0, 0};
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // box
    float radius = 0.5f;                    // sphere, capsule
    float halfSegment = 0.5f;               // capsule: half the distance between its cap centres
    int axis = 1;                           // capsule
    const CollisionMesh* mesh = nullptr;
    Vector3 meshScale{1, 1, 1};
    bool convex = false;
};

// A unit rotation; identity for one too short to normalise.
Quaternion SafeRotation(const Quaternion& q);

// Sizes after scale: the smallest allowed size keeps degenerate shapes well defined.
inline constexpr float kMinShapeSize = 1e-4f;
WorldShape MakeWorldShape(const ColliderGeometry& geometry, const Vector3& objectPosition,
                          const Quaternion& objectRotation, const Vector3& lossyScale);

// First entry of a ray (unit `direction`) into a box, sphere or capsule within maxDistance. A ray
// that starts inside the shape does not hit it.
bool RayPrimitive(const WorldShape& shape, const Vector3& origin, const Vector3& direction, float maxDistance,
                  float& distance, Vector3& normal);

// A sphere of `radius` moving from `origin` along unit `direction` against a box, sphere or capsule:
// the distance at which it first meets the shape while moving into it, and the shape's outward
// normal there. A sphere that starts touching the shape meets it at once only when its motion takes
// it more than `slop` deeper; moving past the shape or away from it meets nothing.
bool SweepSphere(const WorldShape& shape, const Vector3& origin, const Vector3& direction, float maxDistance,
                 float radius, float slop, float& distance, Vector3& normal);

// The point of the shape nearest to `point`; `point` itself when inside. Concave meshes give the
// nearest point of their surface.
Vector3 ClosestPointOnShape(const WorldShape& shape, const Vector3& point);

Vector3 ClosestPointOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c);

}  // namespace engine::physics_detail
