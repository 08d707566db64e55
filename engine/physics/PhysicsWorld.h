#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "engine/physics/RayHit.h"

namespace engine {

class Collider;
class RigidBody;
class WheelCollider;

// The engine's physics system: keeps the rigid bodies and colliders of the loaded scenes in one
// simulation. Each fixed step it takes the transforms that were moved, runs the wheels, advances the
// simulation by exactly one step, writes the bodies back to their transforms and then calls the
// collision and trigger listeners in a fixed order.
class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The running engine's world, made on first use.
    static PhysicsWorld& Current();

    FramePhase Phase() const override { return FramePhase::Physics; }
    void FixedStep(float fixedDeltaTime) override;
    void Shutdown() override;

    Vector3 GetGravity() const;
    void SetGravity(const Vector3& value);
    void IgnoreLayerPair(int layer1, int layer2, bool ignore);
    bool LayerPairIgnored(int layer1, int layer2) const;
    // The layers that `layer` meets.
    int LayerContactMask(int layer) const;
    void IgnorePair(Collider* a, Collider* b, bool ignore);
    bool PairIgnored(Collider* a, Collider* b) const;
    bool QueriesSeeTriggers() const;
    void SetQueriesSeeTriggers(bool value);
    // When set, every query first takes the transforms moved since the last step.
    bool AutoPushPoses() const;
    void SetAutoPushPoses(bool value);
    void PushPoses();

    bool Raycast(const Vector3& origin, const Vector3& direction, RayHit* hit, float maxDistance,
                 int layerMask, TriggerRule triggers);
    std::vector<RayHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                   int layerMask, TriggerRule triggers);
    bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction, RayHit* hit,
                 const Quaternion& orientation, float maxDistance, int layerMask, TriggerRule triggers,
                 const RigidBody* skip = nullptr);
    // The nearest hit each of `masks` takes, from one cast: hits[i] where found[i]. The same as a
    // BoxCast with each mask alone.
    void BoxCastNearest(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                        const Quaternion& orientation, float maxDistance, std::span<const int> masks,
                        TriggerRule triggers, const RigidBody* skip, std::span<RayHit> hits,
                        std::span<bool> found);
    // `skip`: a body whose colliders are left out, as if it were not there.
    std::vector<RayHit> BoxCastAll(const Vector3& center, const Vector3& halfExtents,
                                   const Vector3& direction, const Quaternion& orientation, float maxDistance,
                                   int layerMask, TriggerRule triggers, const RigidBody* skip = nullptr);
    // Into `out` (cleared first): a cheap superset of the colliders BoxCastAll would report.
    void BoxCastCandidates(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                           const Quaternion& orientation, float maxDistance, int layerMask,
                           TriggerRule triggers, const RigidBody* skip, std::vector<Collider*>& out);
    std::vector<Collider*> FindInBox(const Vector3& center, const Vector3& halfExtents,
                                     const Quaternion& orientation, int layerMask, TriggerRule triggers);
    std::vector<Collider*> FindInSphere(const Vector3& center, float radius, int layerMask,
                                        TriggerRule triggers);

    // On by default: box casts test the nearest candidates first and reuse the answers given since
    // the world last changed. Off, every cast runs the library's whole sweep; the answers are the same.
    bool QueryShortcuts() const;
    void SetQueryShortcuts(bool value);

    int BodyCount() const;
    int ColliderCount() const;
    long StepCount() const;

    struct Impl;

private:
    friend class Collider;
    friend class RigidBody;
    friend class WheelCollider;

    // Registration from the components' enable and disable hooks.
    void AddCollider(Collider* collider);
    void RemoveCollider(Collider* collider);
    void ColliderChanged(Collider* collider);
    void ForgetCollider(Collider* collider);
    void AddBody(RigidBody* body);
    void RemoveBody(RigidBody* body);
    void BodyChanged(RigidBody* body, int what);
    void AddWheel(WheelCollider* wheel);
    void RemoveWheel(WheelCollider* wheel);
    // The wheels' ground probe: solid colliders only, the wheel's own body skipped.
    bool WheelRay(const Vector3& origin, const Vector3& direction, float length, int layerMask,
                  const RigidBody* skip, RayHit& hit);

    std::unique_ptr<Impl> impl;
};

}  // namespace engine
