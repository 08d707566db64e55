#pragma once

#include <limits>
#include <span>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/RayHit.h"

namespace engine {

class Collider;
class RigidBody;

// Queries and settings of the running engine's physics world. Distances of Infinity are capped at
// Physics::MaxQueryDistance.
class Physics {
public:
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float MaxQueryDistance = 100000.0f;

    static Vector3 GetGravity();
    static void SetGravity(const Vector3& value);  // (0, -9.81, 0) by default

    static void IgnoreLayerPair(int layer1, int layer2, bool ignore = true);
    static bool LayerPairIgnored(int layer1, int layer2);
    static void IgnorePair(Collider* a, Collider* b, bool ignore = true);
    static bool PairIgnored(Collider* a, Collider* b);
    static bool QueriesSeeTriggers();
    static void SetQueriesSeeTriggers(bool value);  // true by default
    static bool AutoPushPoses();
    static void SetAutoPushPoses(bool value);  // false by default: queries see the last step
    static void PushPoses();

    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        int layerMask = AllLayers, TriggerRule triggers = TriggerRule::Default);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RayHit& hit,
                        float maxDistance = Infinity, int layerMask = AllLayers,
                        TriggerRule triggers = TriggerRule::Default);
    // Every collider on the ray, nearest first.
    static std::vector<RayHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                          float maxDistance = Infinity, int layerMask = AllLayers,
                                          TriggerRule triggers = TriggerRule::Default);
    // Sweeps a box; colliders that the box overlaps where it starts are not reported.
    static bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                        RayHit& hit, const Quaternion& orientation = Quaternion(1, 0, 0, 0),
                        float maxDistance = Infinity, int layerMask = AllLayers,
                        TriggerRule triggers = TriggerRule::Default);
    // The nearest hit, leaving out the colliders of `skip`.
    static bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                        const Quaternion& orientation, float maxDistance, int layerMask,
                        const RigidBody* skip, RayHit& hit, TriggerRule triggers = TriggerRule::Default);
    // The nearest hit each of `masks` takes, from one cast: hits[i] where found[i] (the spans are as
    // long as `masks`). The same as a BoxCast with each mask alone.
    static void BoxCastNearest(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                               const Quaternion& orientation, float maxDistance, std::span<const int> masks,
                               const RigidBody* skip, std::span<RayHit> hits, std::span<bool> found,
                               TriggerRule triggers = TriggerRule::Default);
    static std::vector<RayHit> BoxCastAll(const Vector3& center, const Vector3& halfExtents,
                                          const Vector3& direction,
                                          const Quaternion& orientation = Quaternion(1, 0, 0, 0),
                                          float maxDistance = Infinity, int layerMask = AllLayers,
                                          TriggerRule triggers = TriggerRule::Default);
    // As above, leaving out the colliders of `skip`, such as the body a probe starts inside.
    static std::vector<RayHit> BoxCastAll(const Vector3& center, const Vector3& halfExtents,
                                          const Vector3& direction, const Quaternion& orientation,
                                          float maxDistance, int layerMask, const RigidBody* skip,
                                          TriggerRule triggers = TriggerRule::Default);
    // Into `out` (cleared first): the colliders whose bounds meet the box's whole path, `skip`'s
    // left out. A broad test without the narrow phase: every collider the same BoxCastAll reports is
    // among them, and some it would miss may be too. Lets a caller that wants only certain colliders
    // skip a cast that cannot find one.
    static void BoxCastCandidates(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                                  const Quaternion& orientation, float maxDistance, int layerMask,
                                  const RigidBody* skip, std::vector<Collider*>& out,
                                  TriggerRule triggers = TriggerRule::Default);
    // Colliders touching or inside the shape, in the order they were enabled.
    static std::vector<Collider*> FindInBox(const Vector3& center, const Vector3& halfExtents,
                                            const Quaternion& orientation = Quaternion(1, 0, 0, 0),
                                            int layerMask = AllLayers,
                                            TriggerRule triggers = TriggerRule::Default);
    static std::vector<Collider*> FindInSphere(const Vector3& position, float radius,
                                               int layerMask = AllLayers,
                                               TriggerRule triggers = TriggerRule::Default);
    // The point of `collider`, placed at `position` and `rotation`, nearest to `point`.
    static Vector3 ClosestPoint(const Vector3& point, const Collider* collider, const Vector3& position,
                                const Quaternion& rotation);
};

}  // namespace engine
