/*
 * Forwards static calls to the physics world of the running engine. Each forwarding call first
 * asks World() for that world; without an engine an error is logged, setters do nothing and
 * queries give an empty or default answer, so callers need no check of their own. ClosestPoint is
 * the exception: it works from the collider's geometry alone and needs no world.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/ShapeQueries.h"

namespace engine {
namespace {

// The running engine's world; none (with a log line) without an engine.
PhysicsWorld* World() {
    // Existence is tested first because Current() goes straight to the engine instance. The result
    // is fetched anew on each call and not kept, so it cannot outlive an engine that is torn down.
    if (Engine::Exists()) return &PhysicsWorld::Current();
    Log::Error("Physics: no engine is running");
    return nullptr;
}

}  // namespace

Vector3 Physics::GetGravity() {
    PhysicsWorld* w = World();
    // Without an engine this gives the same vector that a new world starts with.
    return w ? w->GetGravity() : Vector3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vector3& value) {
    if (PhysicsWorld* w = World()) w->SetGravity(value);
}

void Physics::IgnoreLayerPair(int layer1, int layer2, bool ignore) {
    if (PhysicsWorld* w = World()) w->IgnoreLayerPair(layer1, layer2, ignore);
}

bool Physics::LayerPairIgnored(int layer1, int layer2) {
    PhysicsWorld* w = World();
    // Without a world no pair counts as ignored.
    return w && w->LayerPairIgnored(layer1, layer2);
}

void Physics::IgnorePair(Collider* a, Collider* b, bool ignore) {
    if (PhysicsWorld* w = World()) w->IgnorePair(a, b, ignore);
}

bool Physics::PairIgnored(Collider* a, Collider* b) {
    PhysicsWorld* w = World();
    return w && w->PairIgnored(a, b);
}

bool Physics::QueriesSeeTriggers() {
    PhysicsWorld* w = World();
    // Without a world the answer is true, the default setting, where the other flags answer false.
    return !w || w->QueriesSeeTriggers();
}

void Physics::SetQueriesSeeTriggers(bool value) {
    if (PhysicsWorld* w = World()) w->SetQueriesSeeTriggers(value);
}

bool Physics::AutoPushPoses() {
    PhysicsWorld* w = World();
    return w && w->AutoPushPoses();
}

void Physics::SetAutoPushPoses(bool value) {
    if (PhysicsWorld* w = World()) w->SetAutoPushPoses(value);
}

void Physics::PushPoses() {
    if (PhysicsWorld* w = World()) w->PushPoses();
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      TriggerRule triggers) {
    PhysicsWorld* w = World();
    // The null hit pointer asks only whether something is hit; the overload below passes a place
    // for the details.
    return w && w->Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RayHit& hit, float maxDistance,
                      int layerMask, TriggerRule triggers) {
    PhysicsWorld* w = World();
    // Without a world `hit` is left as the caller passed it, so it may be read only after a true
    // result.
    return w && w->Raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

std::vector<RayHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                        int layerMask, TriggerRule triggers) {
    PhysicsWorld* w = World();
    return w ? w->RaycastAll(origin, direction, maxDistance, layerMask, triggers) : std::vector<RayHit>{};
}

bool Physics::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                      RayHit& hit, const Quaternion& orientation, float maxDistance, int layerMask,
                      TriggerRule triggers) {
    PhysicsWorld* w = World();
    return w &&
           w->BoxCast(center, halfExtents, direction, &hit, orientation, maxDistance, layerMask, triggers);
}

bool Physics::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                      const Quaternion& orientation, float maxDistance, int layerMask, const RigidBody* skip,
                      RayHit& hit, TriggerRule triggers) {
    PhysicsWorld* w = World();
    // The parameter order differs from the world's: `triggers` comes before `skip` there, and last
    // here so that it can have a default.
    return w && w->BoxCast(center, halfExtents, direction, &hit, orientation, maxDistance, layerMask,
                           triggers, skip);
}

void Physics::BoxCastNearest(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                             const Quaternion& orientation, float maxDistance, std::span<const int> masks,
                             const RigidBody* skip, std::span<RayHit> hits, std::span<bool> found,
                             TriggerRule triggers) {
    // The fallback must write `found`, since callers read hits[i] only where found[i] is true and
    // an untouched span could hold results of an earlier cast. `hits` can stay as it is.
    if (PhysicsWorld* w = World())
        w->BoxCastNearest(center, halfExtents, direction, orientation, maxDistance, masks, triggers, skip,
                          hits, found);
    else
        std::fill(found.begin(), found.end(), false);
}

std::vector<RayHit> Physics::BoxCastAll(const Vector3& center, const Vector3& halfExtents,
                                        const Vector3& direction, const Quaternion& orientation,
                                        float maxDistance, int layerMask, TriggerRule triggers) {
    PhysicsWorld* w = World();
    return w ? w->BoxCastAll(center, halfExtents, direction, orientation, maxDistance, layerMask, triggers)
             : std::vector<RayHit>{};
}

std::vector<RayHit> Physics::BoxCastAll(const Vector3& center, const Vector3& halfExtents,
                                        const Vector3& direction, const Quaternion& orientation,
                                        float maxDistance, int layerMask, const RigidBody* skip,
                                        TriggerRule triggers) {
    // `skip` reaches the world as its last argument; the overload above leaves it out and so
    // relies on the world's own default.
    PhysicsWorld* w = World();
    return w ? w->BoxCastAll(center, halfExtents, direction, orientation, maxDistance, layerMask, triggers,
                             skip)
             : std::vector<RayHit>{};
}

void Physics::BoxCastCandidates(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                                const Quaternion& orientation, float maxDistance, int layerMask,
                                const RigidBody* skip, std::vector<Collider*>& out, TriggerRule triggers) {
    // Clearing comes before the world is looked up, so a reused vector does not keep old colliders
    // when no engine runs.
    out.clear();
    if (PhysicsWorld* w = World())
        w->BoxCastCandidates(center, halfExtents, direction, orientation, maxDistance, layerMask, triggers,
                             skip, out);
}

std::vector<Collider*> Physics::FindInBox(const Vector3& center, const Vector3& halfExtents,
                                          const Quaternion& orientation, int layerMask,
                                          TriggerRule triggers) {
    PhysicsWorld* w = World();
    // The result holds plain pointers that own nothing, so a caller that keeps them must watch the
    // colliders' lifetime itself.
    return w ? w->FindInBox(center, halfExtents, orientation, layerMask, triggers) : std::vector<Collider*>{};
}

std::vector<Collider*> Physics::FindInSphere(const Vector3& position, float radius, int layerMask,
                                             TriggerRule triggers) {
    PhysicsWorld* w = World();
    return w ? w->FindInSphere(position, radius, layerMask, triggers) : std::vector<Collider*>{};
}

Vector3 Physics::ClosestPoint(const Vector3& point, const Collider* collider, const Vector3& position,
                              const Quaternion& rotation) {
    // A null or destroyed collider is answered with the query point itself, which a caller
    // measuring the distance sees as zero.
    if (!Object::IsAlive(collider)) {
        Log::Warning("Physics: ClosestPoint without a collider");
        return point;
    }
    // Position and rotation come from the caller, so a collider can be tested at a place where it
    // does not stand. The scale still comes from its own transform: a box scaled by 2 is tested at
    // double size wherever it is placed. The rotation goes through SafeRotation before the shape
    // is made.
    const auto shape =
        physics_detail::MakeWorldShape(collider->Geometry(), position, physics_detail::SafeRotation(rotation),
                                       collider->GetTransform()->WorldScale());
    return physics_detail::ClosestPointOnShape(shape, point);
}

}  // namespace engine
