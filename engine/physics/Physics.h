#pragma once

#include <limits>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class RigidBody;

// Queries and settings of the running engine's physics world. Distances of Infinity are capped at
// Physics::MaxQueryDistance.
class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float MaxQueryDistance = 100000.0f;

    static Vector3 GetGravity();
    static void SetGravity(const Vector3& value);  // (0, -9.81, 0) by default

    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(Collider* a, Collider* b);
    static bool GetQueriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);  // true by default
    static bool GetAutoSyncTransforms();
    static void SetAutoSyncTransforms(bool value);  // false by default: queries see the last step
    static void SyncTransforms();

    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider on the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
        int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Sweeps a box; colliders that the box overlaps where it starts are not reported.
    static bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                        RaycastHit& hit, const Quaternion& orientation = Quaternion(1, 0, 0, 0),
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> BoxCastAll(
        const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
        const Quaternion& orientation = Quaternion(1, 0, 0, 0), float maxDistance = Infinity,
        int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // As above, leaving out the colliders of `skip`, such as the body a probe starts inside.
    static std::vector<RaycastHit> BoxCastAll(
        const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
        const Quaternion& orientation, float maxDistance, int layerMask, const RigidBody* skip,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Into `out` (cleared first): the colliders whose bounds meet the box's whole path, `skip`'s
    // left out. A broad test without the narrow phase: every collider the same BoxCastAll reports is
    // among them, and some it would miss may be too. Lets a caller that wants only certain colliders
    // skip a cast that cannot find one.
    static void BoxCastCandidates(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                                  const Quaternion& orientation, float maxDistance, int layerMask,
                                  const RigidBody* skip, std::vector<Collider*>& out,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the shape, in the order they were enabled.
    static std::vector<Collider*> OverlapBox(
        const Vector3& center, const Vector3& halfExtents,
        const Quaternion& orientation = Quaternion(1, 0, 0, 0), int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapSphere(
        const Vector3& position, float radius, int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The point of `collider`, placed at `position` and `rotation`, nearest to `point`.
    static Vector3 ClosestPoint(const Vector3& point, const Collider* collider, const Vector3& position,
                                const Quaternion& rotation);
};

}  // namespace engine
