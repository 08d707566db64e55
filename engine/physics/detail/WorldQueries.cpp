// Ray casts, box casts and overlaps of PhysicsWorld.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/ShapeQueries.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

using physics_detail::BodyRecord;
using physics_detail::ColliderRecord;
using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Checks a query's inputs; false (with a log line) when they cannot give an answer.
bool ValidCast(const char* what, const Vector3& origin, const Vector3& direction, float maxDistance) {
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) {
        Log::Warning(std::string("Physics: ") + what + " with a value that is not a finite number; no hit");
        return false;
    }
    if (glm::length(direction) < 1e-12f) {
        Log::Warning(std::string("Physics: ") + what + " with a zero direction; no hit");
        return false;
    }
    return maxDistance > 0;
}

float CapDistance(float d) {
    return std::min(d, Physics::MaxQueryDistance);
}

// Candidates of a ray from the broadphase tree.
struct RayCandidates final : btBroadphaseRayCallback {
    RayCandidates(const btVector3& from, const btVector3& to) {
        btVector3 dir = (to - from).normalized();
        m_rayDirectionInverse.setValue(dir.x() == 0 ? BT_LARGE_FLOAT : 1 / dir.x(),
                                       dir.y() == 0 ? BT_LARGE_FLOAT : 1 / dir.y(),
                                       dir.z() == 0 ? BT_LARGE_FLOAT : 1 / dir.z());
        m_signs[0] = m_rayDirectionInverse.x() < 0;
        m_signs[1] = m_rayDirectionInverse.y() < 0;
        m_signs[2] = m_rayDirectionInverse.z() < 0;
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<const btCollisionObject*> objects;
};

// Front faces of triangle meshes and convex hulls, through the simulation's own ray test.
bool RayMesh(const ColliderRecord& rec, const btCollisionObject* carrier, const btTransform& pose,
             const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
             Vector3& normal) {
    const btVector3 from = ToBt(origin), to = ToBt(origin + direction * maxDistance);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    cb.m_flags =
        btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    btTransform tFrom = btTransform::getIdentity(), tTo = btTransform::getIdentity();
    tFrom.setOrigin(from);
    tTo.setOrigin(to);
    btCollisionWorld::rayTestSingle(tFrom, tTo, const_cast<btCollisionObject*>(carrier),
                                    rec.built.shape.get(), pose, cb);
    if (!cb.hasHit()) return false;
    const Vector3 n = Vec3::Normalized(FromBt(cb.m_hitNormalWorld));
    // A ray leaving a shape it started in does not count.
    if (glm::dot(n, direction) > 0 || cb.m_closestHitFraction <= 0) return false;
    distance = cb.m_closestHitFraction * maxDistance;
    normal = n;
    return true;
}

// The shapes that the query object touches, collider by collider.
struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const btCollisionObject* query, const PhysicsWorld::Impl::ColliderFilter& accept)
        : query(query), accept(accept) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (const ColliderRecord* rec = PhysicsWorld::Impl::ColliderOfObject(object)) return accept(*rec);
        return PhysicsWorld::Impl::BodyOfObject(object) != nullptr;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0) return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == query ? w1 : w0;
        ColliderRecord* rec = PhysicsWorld::Impl::ColliderOfWrapper(other);
        if (rec && accept(*rec)) found.insert(rec->id);
        return 0;
    }
    const btCollisionObject* query;
    const PhysicsWorld::Impl::ColliderFilter& accept;
    std::set<int> found;
};

// Every collider a swept box meets, with its first hit.
struct SweepCollector final : btCollisionWorld::ConvexResultCallback {
    explicit SweepCollector(const PhysicsWorld::Impl::ColliderFilter& accept) : accept(accept) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (const ColliderRecord* rec = PhysicsWorld::Impl::ColliderOfObject(object)) return accept(*rec);
        return PhysicsWorld::Impl::BodyOfObject(object) != nullptr;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        ColliderRecord* rec = PhysicsWorld::Impl::ColliderOfObject(r.m_hitCollisionObject);
        if (const BodyRecord* body = PhysicsWorld::Impl::BodyOfObject(r.m_hitCollisionObject)) {
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            rec = child >= 0 && child < static_cast<int>(body->solids.size()) ? body->solids[child] : nullptr;
        }
        if (!rec || !accept(*rec)) return m_closestHitFraction;
        btVector3 n = r.m_hitNormalLocal;
        if (!normalInWorldSpace) n = r.m_hitCollisionObject->getWorldTransform().getBasis() * n;
        auto it = hits.find(rec->id);
        if (it == hits.end() || r.m_hitFraction < it->second.fraction)
            hits[rec->id] = {rec, r.m_hitFraction, FromBt(r.m_hitPointLocal), FromBt(n)};
        return m_closestHitFraction;
    }
    struct Entry {
        ColliderRecord* rec;
        float fraction;
        Vector3 point;
        Vector3 normal;
    };
    const PhysicsWorld::Impl::ColliderFilter& accept;
    std::map<int, Entry> hits;
};

bool HitOrder(const PhysicsWorld::Impl::Hit& a, const PhysicsWorld::Impl::Hit& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.rec->id < b.rec->id;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Impl

void PhysicsWorld::Impl::PrepareQuery() {
    if (autoSyncTransforms)
        owner.SyncTransforms();
    else
        Flush();
}

PhysicsWorld::Impl::ColliderFilter PhysicsWorld::Impl::QueryFilter(int layerMask,
                                                                   QueryTriggerInteraction triggers) const {
    const bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                             (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    return [layerMask, hitTriggers](const ColliderRecord& rec) {
        if (rec.trigger && !hitTriggers) return false;
        const int layer = rec.collider->GetSceneObject()->GetLayer();
        return ((static_cast<unsigned>(layerMask) >> layer) & 1u) != 0;
    };
}

std::vector<PhysicsWorld::Impl::Hit> PhysicsWorld::Impl::CastRay(const Vector3& origin,
                                                                 const Vector3& direction, float maxDistance,
                                                                 const ColliderFilter& accept,
                                                                 bool closestOnly) {
    const Vector3 dir = Vec3::Normalized(direction);
    maxDistance = CapDistance(maxDistance);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    RayCandidates candidates(from, to);
    broadphase->rayTest(from, to, candidates);

    std::vector<Hit> hits;
    auto test = [&](ColliderRecord* rec, const btCollisionObject* carrier, const btTransform& pose) {
        if (!rec->built.shape || !accept(*rec)) return;
        float limit = maxDistance;
        if (closestOnly && !hits.empty()) limit = hits.front().distance;
        float distance = 0;
        Vector3 normal{0, 0, 0};
        bool hit = false;
        if (rec->geometry.kind == ColliderGeometry::Kind::Mesh) {
            hit = RayMesh(*rec, carrier, pose, origin, dir, limit, distance, normal);
        } else {
            physics_detail::WorldShape shape =
                physics_detail::MakeWorldShape(rec->geometry, Vec3::zero, Quat::identity, rec->scale);
            shape.position = FromBt(pose.getOrigin());
            shape.rotation = FromBt(pose.getRotation());
            hit = physics_detail::RayPrimitive(shape, origin, dir, limit, distance, normal);
        }
        if (!hit) return;
        Hit h{rec, distance, origin + dir * distance, normal};
        if (!closestOnly) {
            hits.push_back(h);
        } else if (hits.empty()) {
            hits.push_back(h);
        } else if (HitOrder(h, hits.front())) {
            hits.front() = h;
        }
    };
    for (const btCollisionObject* object : candidates.objects) {
        if (ColliderRecord* rec = ColliderOfObject(object)) {
            test(rec, object, object->getWorldTransform());
        } else if (BodyRecord* body = BodyOfObject(object); body && body->compound) {
            for (ColliderRecord* s : body->solids)
                if (s->childIndex >= 0)
                    test(s, object,
                         object->getWorldTransform() * body->compound->getChildTransform(s->childIndex));
        }
    }
    std::sort(hits.begin(), hits.end(), HitOrder);
    return hits;
}

std::vector<PhysicsWorld::Impl::Hit> PhysicsWorld::Impl::CastBox(
    const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
    const Quaternion& orientation, float maxDistance, const ColliderFilter& accept) {
    const Vector3 dir = Vec3::Normalized(direction);
    maxDistance = CapDistance(maxDistance);
    btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vector3(physics_detail::kMinShapeSize))));
    const Quaternion rot = physics_detail::SafeRotation(orientation);
    const btTransform from = ToBt(center, rot);
    const btTransform to = ToBt(center + dir * maxDistance, rot);
    SweepCollector sweep(accept);
    world->convexSweepTest(&box, from, to, sweep, 0);
    if (sweep.hits.empty()) return {};

    // Colliders that the box already overlaps where it starts are not hits.
    btCollisionObject start;
    start.setCollisionShape(&box);
    start.setWorldTransform(from);
    std::vector<Hit> hits;
    for (auto& [id, e] : sweep.hits) {
        OverlapCollector overlap(&start, accept);
        world->contactPairTest(&start, CarrierOf(*e.rec), overlap);
        if (overlap.found.contains(id)) continue;
        Vector3 normal = Vec3::Normalized(e.normal);
        if (glm::dot(normal, dir) > 0) normal = -normal;
        hits.push_back({e.rec, e.fraction * maxDistance, e.point, normal});
    }
    std::sort(hits.begin(), hits.end(), HitOrder);
    return hits;
}

std::vector<PhysicsWorld::Impl::ColliderRecord*> PhysicsWorld::Impl::Overlap(btCollisionShape& shape,
                                                                             const btTransform& pose,
                                                                             const ColliderFilter& accept) {
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(pose);
    OverlapCollector collector(&query, accept);
    world->contactTest(&query, collector);
    std::vector<ColliderRecord*> out;
    for (int id : collector.found)
        if (ColliderRecord* rec = ColliderById(id)) out.push_back(rec);
    return out;
}

RaycastHit PhysicsWorld::Impl::ToRaycastHit(const Hit& hit) {
    RaycastHit out;
    out.point = hit.point;
    out.normal = hit.normal;
    out.distance = hit.distance;
    out.collider = hit.rec->collider;
    if (hit.rec->owner) {
        out.rigidBody = hit.rec->owner->rb;
        out.transform = hit.rec->owner->rb->GetTransform();
    } else {
        out.transform = hit.rec->collider->GetTransform();
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// PhysicsWorld

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                           float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    if (!ValidCast("Raycast", origin, direction, maxDistance)) return false;
    impl->PrepareQuery();
    const auto hits =
        impl->CastRay(origin, direction, maxDistance, impl->QueryFilter(layerMask, triggers), true);
    if (hits.empty()) return false;
    if (hit) *hit = Impl::ToRaycastHit(hits.front());
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    if (!ValidCast("RaycastAll", origin, direction, maxDistance)) return out;
    impl->PrepareQuery();
    for (const auto& h :
         impl->CastRay(origin, direction, maxDistance, impl->QueryFilter(layerMask, triggers), false))
        out.push_back(Impl::ToRaycastHit(h));
    return out;
}

bool PhysicsWorld::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                           RaycastHit* hit, const Quaternion& orientation, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
    if (!ValidCast("BoxCast", center, direction, maxDistance) || !Finite(halfExtents)) return false;
    impl->PrepareQuery();
    const auto hits = impl->CastBox(center, halfExtents, direction, orientation, maxDistance,
                                    impl->QueryFilter(layerMask, triggers));
    if (hits.empty()) return false;
    if (hit) *hit = Impl::ToRaycastHit(hits.front());
    return true;
}

std::vector<RaycastHit> PhysicsWorld::BoxCastAll(const Vector3& center, const Vector3& halfExtents,
                                                 const Vector3& direction, const Quaternion& orientation,
                                                 float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    if (!ValidCast("BoxCastAll", center, direction, maxDistance) || !Finite(halfExtents)) return out;
    impl->PrepareQuery();
    for (const auto& h : impl->CastBox(center, halfExtents, direction, orientation, maxDistance,
                                       impl->QueryFilter(layerMask, triggers)))
        out.push_back(Impl::ToRaycastHit(h));
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                const Quaternion& orientation, int layerMask,
                                                QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    if (!Finite(center) || !Finite(halfExtents)) {
        Log::Warning("Physics: OverlapBox with a value that is not a finite number; nothing found");
        return out;
    }
    impl->PrepareQuery();
    btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vector3(physics_detail::kMinShapeSize))));
    for (ColliderRecord* rec : impl->Overlap(box, ToBt(center, physics_detail::SafeRotation(orientation)),
                                             impl->QueryFilter(layerMask, triggers)))
        out.push_back(rec->collider);
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    if (!Finite(center) || !std::isfinite(radius)) {
        Log::Warning("Physics: OverlapSphere with a value that is not a finite number; nothing found");
        return out;
    }
    impl->PrepareQuery();
    btSphereShape sphere(std::max(std::fabs(radius), physics_detail::kMinShapeSize));
    for (ColliderRecord* rec :
         impl->Overlap(sphere, ToBt(center, Quat::identity), impl->QueryFilter(layerMask, triggers)))
        out.push_back(rec->collider);
    return out;
}

bool PhysicsWorld::WheelRay(const Vector3& origin, const Vector3& direction, float length, int layerMask,
                            const RigidBody* skip, RaycastHit& hit) {
    const BodyRecord* skipBody = skip ? skip->record : nullptr;
    auto accept = [layerMask, skipBody](const ColliderRecord& rec) {
        if (rec.trigger || (skipBody && rec.owner == skipBody)) return false;
        return ((static_cast<unsigned>(layerMask) >> rec.collider->GetSceneObject()->GetLayer()) & 1u) != 0;
    };
    const auto hits = impl->CastRay(origin, direction, length, accept, true);
    if (hits.empty()) return false;
    hit = Impl::ToRaycastHit(hits.front());
    return true;
}

}  // namespace engine
