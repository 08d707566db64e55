#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/ShapeQueries.h"

namespace engine {
namespace {

// The running engine's world; none (with a log line) without an engine.
PhysicsWorld* World() {
    if (Engine::Exists()) return &PhysicsWorld::Current();
    Log::Error("Physics: no engine is running");
    return nullptr;
}

}  // namespace

Vector3 Physics::GetGravity() {
    PhysicsWorld* w = World();
    return w ? w->GetGravity() : Vector3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vector3& value) {
    if (PhysicsWorld* w = World()) w->SetGravity(value);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (PhysicsWorld* w = World()) w->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    PhysicsWorld* w = World();
    return w && w->GetIgnoreLayerCollision(layer1, layer2);
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (PhysicsWorld* w = World()) w->IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(Collider* a, Collider* b) {
    PhysicsWorld* w = World();
    return w && w->GetIgnoreCollision(a, b);
}

bool Physics::GetQueriesHitTriggers() {
    PhysicsWorld* w = World();
    return !w || w->GetQueriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool value) {
    if (PhysicsWorld* w = World()) w->SetQueriesHitTriggers(value);
}

bool Physics::GetAutoSyncTransforms() {
    PhysicsWorld* w = World();
    return w && w->GetAutoSyncTransforms();
}

void Physics::SetAutoSyncTransforms(bool value) {
    if (PhysicsWorld* w = World()) w->SetAutoSyncTransforms(value);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = World()) w->SyncTransforms();
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World();
    return w && w->Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World();
    return w && w->Raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World();
    return w ? w->RaycastAll(origin, direction, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

bool Physics::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                      RaycastHit& hit, const Quaternion& orientation, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World();
    return w &&
           w->BoxCast(center, halfExtents, direction, &hit, orientation, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::BoxCastAll(const Vector3& center, const Vector3& halfExtents,
                                            const Vector3& direction, const Quaternion& orientation,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World();
    return w ? w->BoxCastAll(center, halfExtents, direction, orientation, maxDistance, layerMask, triggers)
             : std::vector<RaycastHit>{};
}

std::vector<RaycastHit> Physics::BoxCastAll(const Vector3& center, const Vector3& halfExtents,
                                            const Vector3& direction, const Quaternion& orientation,
                                            float maxDistance, int layerMask, const RigidBody* skip,
                                            QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World();
    return w ? w->BoxCastAll(center, halfExtents, direction, orientation, maxDistance, layerMask, triggers,
                             skip)
             : std::vector<RaycastHit>{};
}

void Physics::BoxCastCandidates(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                                const Quaternion& orientation, float maxDistance, int layerMask,
                                const RigidBody* skip, std::vector<Collider*>& out,
                                QueryTriggerInteraction triggers) {
    out.clear();
    if (PhysicsWorld* w = World())
        w->BoxCastCandidates(center, halfExtents, direction, orientation, maxDistance, layerMask, triggers,
                             skip, out);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World();
    return w ? w->OverlapBox(center, halfExtents, orientation, layerMask, triggers)
             : std::vector<Collider*>{};
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World();
    return w ? w->OverlapSphere(position, radius, layerMask, triggers) : std::vector<Collider*>{};
}

Vector3 Physics::ClosestPoint(const Vector3& point, const Collider* collider, const Vector3& position,
                              const Quaternion& rotation) {
    if (!Object::IsAlive(collider)) {
        Log::Warning("Physics: ClosestPoint without a collider");
        return point;
    }
    const auto shape =
        physics_detail::MakeWorldShape(collider->Geometry(), position, physics_detail::SafeRotation(rotation),
                                       collider->GetTransform()->GetLossyScale());
    return physics_detail::ClosestPointOnShape(shape, point);
}

}  // namespace engine
