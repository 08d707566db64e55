// Ray casts, box casts and overlaps of PhysicsWorld.
#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/ShapeQueries.h"
#include "engine/physics/detail/SweepScratch.h"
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

// Margin of the broad test of BoxCastCandidates, in metres.
constexpr float kCandidateRoom = 0.01f;

float CapDistance(float d) {
    return std::min(d, Physics::MaxQueryDistance);
}

// A ray through the broadphase tree; `Visit` is called with each object whose box the ray crosses.
template <class Visit>
struct RayThroughTree final : btBroadphaseRayCallback {
    RayThroughTree(const btVector3& from, const btVector3& to, Visit& visit) : visit(visit) {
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
        visit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    Visit& visit;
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
    OverlapCollector(const btCollisionObject* query, const physics_detail::QueryFilter& accept)
        : query(query), accept(accept) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (const ColliderRecord* rec = PhysicsWorld::Impl::ColliderOfObject(object))
            return accept.Accepts(*rec);
        return PhysicsWorld::Impl::BodyOfObject(object) != nullptr;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0) return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == query ? w1 : w0;
        ColliderRecord* rec = PhysicsWorld::Impl::ColliderOfWrapper(other);
        if (!rec || !accept.Accepts(*rec)) return 0;
        if (only)
            touched = touched || rec == only;
        else
            found.insert(rec->id);
        return 0;
    }
    const btCollisionObject* query;
    const physics_detail::QueryFilter& accept;
    std::set<int> found;
    // Set: only whether this collider is touched is wanted, in `touched`, and `found` stays empty.
    const ColliderRecord* only = nullptr;
    bool touched = false;
};

// Every collider a swept box meets, with its first hit.
struct SweepCollector final : btCollisionWorld::ConvexResultCallback {
    using Entry = physics_detail::SweepHit;
    SweepCollector(const physics_detail::QueryFilter& accept, std::vector<Entry>& hits)
        : accept(accept), hits(hits) {
        hits.clear();
    }
    // Only objects carrying a collider the filter takes go on to the costly narrow phase.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (const ColliderRecord* rec = PhysicsWorld::Impl::ColliderOfObject(object))
            return accept.Accepts(*rec);
        const BodyRecord* body = PhysicsWorld::Impl::BodyOfObject(object);
        if (!body || body == accept.skipBody) return false;
        return std::any_of(body->solids.begin(), body->solids.end(),
                           [&](const ColliderRecord* s) { return accept.Accepts(*s); });
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        ColliderRecord* rec = PhysicsWorld::Impl::ColliderOfObject(r.m_hitCollisionObject);
        if (const BodyRecord* body = PhysicsWorld::Impl::BodyOfObject(r.m_hitCollisionObject)) {
            // A lone collider is the body's shape itself, without child numbers.
            const int child = !body->compound      ? 0
                              : r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex
                                                   : -1;
            rec = child >= 0 && child < static_cast<int>(body->solids.size()) ? body->solids[child] : nullptr;
        }
        if (!rec || !accept.Accepts(*rec)) return m_closestHitFraction;
        btVector3 n = r.m_hitNormalLocal;
        if (!normalInWorldSpace) n = r.m_hitCollisionObject->getWorldTransform().getBasis() * n;
        const Entry hit{rec, r.m_hitFraction, FromBt(r.m_hitPointLocal), FromBt(n)};
        auto it = std::find_if(hits.begin(), hits.end(), [&](const Entry& e) { return e.rec == rec; });
        if (it == hits.end())
            hits.push_back(hit);
        else if (r.m_hitFraction < it->fraction)
            *it = hit;
        return m_closestHitFraction;
    }
    const physics_detail::QueryFilter& accept;
    std::vector<Entry>& hits;  // one for each collider hit, each with its first hit
};

// A box cast's shape and its start and end poses.
struct SweptBox {
    SweptBox(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
             const Quaternion& orientation, float maxDistance)
        : dir(Vec3::Normalized(direction)),
          distance(CapDistance(maxDistance)),
          box(ToBt(glm::max(glm::abs(halfExtents), Vector3(physics_detail::kMinShapeSize)))),
          from(ToBt(center, physics_detail::SafeRotation(orientation))),
          to(from.getBasis(), ToBt(center + dir * distance)) {}
    // The box's bounds over the path, about its start point, worked out as the library's sweep does.
    void PathBounds(btVector3& lo, btVector3& hi) {
        // Unturned, the library's turn and angular motion come out exactly none, and its bounds are
        // the box's own: the same numbers without working out a turn.
        if (from.getBasis() == btMatrix3x3::getIdentity()) {
            box.getAabb(btTransform::getIdentity(), lo, hi);
            return;
        }
        btVector3 linear, angular;
        btTransformUtil::calculateVelocity(from, to, 1, linear, angular);
        btTransform turn = btTransform::getIdentity();
        turn.setRotation(from.getRotation());
        box.calculateTemporalAabb(turn, btVector3(0, 0, 0), angular, 1, lo, hi);
    }
    Vector3 dir;
    float distance;
    btBoxShape box;
    btTransform from;
    btTransform to;
};

bool HitOrder(const PhysicsWorld::Impl::Hit& a, const PhysicsWorld::Impl::Hit& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.rec->id < b.rec->id;
}

// Whether a layer mask takes the layer of a hit's collider.
bool MaskTakes(int mask, const PhysicsWorld::Impl::Hit& hit) {
    return ((static_cast<unsigned>(mask) >> hit.rec->collider->GetSceneObject()->GetLayer()) & 1u) != 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Impl

void PhysicsWorld::Impl::PrepareQuery() {
    if (autoPushPoses)
        owner.PushPoses();
    else
        Flush();
}

PhysicsWorld::Impl::QueryFilter PhysicsWorld::Impl::MakeFilter(int layerMask, TriggerRule triggers) const {
    QueryFilter filter;
    filter.layerMask = layerMask;
    filter.hitTriggers =
        triggers == TriggerRule::Include || (triggers == TriggerRule::Default && queriesSeeTriggers);
    return filter;
}

namespace {

// The ray's hit on one collider at `pose`, within `limit`.
bool RayOnCollider(const ColliderRecord& rec, const btCollisionObject* carrier, const btTransform& pose,
                   const Vector3& origin, const Vector3& dir, float limit, float& distance, Vector3& normal) {
    if (rec.geometry.kind == ColliderGeometry::Kind::Mesh)
        return RayMesh(rec, carrier, pose, origin, dir, limit, distance, normal);
    physics_detail::WorldShape shape =
        physics_detail::MakeWorldShape(rec.geometry, Vec3::zero, Quat::identity, rec.scale);
    shape.position = FromBt(pose.getOrigin());
    shape.rotation = FromBt(pose.getRotation());
    return physics_detail::RayPrimitive(shape, origin, dir, limit, distance, normal);
}

// Calls visit(collider, pose) for each collider with a shape in the simulation that an object carries
// and the filter takes; pose() gives its world pose. The skipped body is not looked into, and a
// part's pose is worked out only when asked.
template <class Visit>
void ForEachAccepted(const btCollisionObject* object, const physics_detail::QueryFilter& accept,
                     Visit&& visit) {
    if (ColliderRecord* rec = PhysicsWorld::Impl::ColliderOfObject(object)) {
        if (rec->built.shape && accept.Accepts(*rec))
            visit(*rec, [&] { return object->getWorldTransform(); });
    } else if (BodyRecord* body = PhysicsWorld::Impl::BodyOfObject(object); body && body != accept.skipBody) {
        for (ColliderRecord* s : body->solids)
            if (s->childIndex >= 0 && s->built.shape && accept.Accepts(*s))
                visit(*s,
                      [&] { return object->getWorldTransform() * PhysicsWorld::Impl::ChildPose(*body, *s); });
    }
}

}  // namespace

bool physics_detail::QueryFilter::Accepts(const ColliderRecord& rec) const {
    if ((rec.trigger && !hitTriggers) || (skipBody && rec.owner == skipBody)) return false;
    return ((static_cast<unsigned>(layerMask) >> rec.collider->GetSceneObject()->GetLayer()) & 1u) != 0;
}

bool physics_detail::QueryFilter::CountsAsSkipped(const ColliderRecord& rec) const {
    if (!skipAttached) return false;
    // Only a collider at or below the body's object can count it as its own: a walk up the
    // parents settles most without looking for bodies.
    const SceneObject* bodyObject = skipAttached->GetSceneObject();
    const SceneObject* g = rec.collider->GetSceneObject();
    while (g && g != bodyObject) g = g->GetParent();
    return g && rec.collider->GetAttachedRigidBody() == skipAttached;
}

std::vector<PhysicsWorld::Impl::Hit> PhysicsWorld::Impl::CastRay(const Vector3& origin,
                                                                 const Vector3& direction, float maxDistance,
                                                                 const QueryFilter& accept) {
    const Vector3 dir = Vec3::Normalized(direction);
    maxDistance = CapDistance(maxDistance);
    std::vector<Hit> hits;
    auto visit = [&](const btCollisionObject* object) {
        ForEachAccepted(object, accept, [&](ColliderRecord& rec, auto pose) {
            float distance = 0;
            Vector3 normal{0, 0, 0};
            if (RayOnCollider(rec, object, pose(), origin, dir, maxDistance, distance, normal))
                hits.push_back({&rec, distance, origin + dir * distance, normal});
        });
    };
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    RayThroughTree<decltype(visit)> ray(from, to, visit);
    // Every hit is kept and sorted, so the order the objects come in does not matter.
    if (queryShortcuts)
        queryIndex.RayTest(*world, queryChanges, from, to, ray);
    else
        broadphase->rayTest(from, to, ray);
    std::sort(hits.begin(), hits.end(), HitOrder);
    return hits;
}

bool PhysicsWorld::Impl::ClosestRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                                    const QueryFilter& accept, Hit& hit) {
    const Vector3 dir = Vec3::Normalized(direction);
    maxDistance = CapDistance(maxDistance);
    bool found = false;
    bool meshes = false;
    auto visit = [&](const btCollisionObject* object) {
        ForEachAccepted(object, accept, [&](ColliderRecord& rec, auto pose) {
            meshes = meshes || rec.geometry.kind == ColliderGeometry::Kind::Mesh;
            float distance = 0;
            Vector3 normal{0, 0, 0};
            if (!RayOnCollider(rec, object, pose(), origin, dir, found ? hit.distance : maxDistance, distance,
                               normal))
                return;
            const Hit h{&rec, distance, origin + dir * distance, normal};
            if (!found || HitOrder(h, hit)) hit = h;
            found = true;
        });
    };
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    RayThroughTree<decltype(visit)> ray(from, to, visit);
    if (queryShortcuts) {
        queryIndex.RayTest(*world, queryChanges, from, to, ray);
        // The nearest of boxes, spheres and capsules does not depend on the order they come in; a
        // mesh's ray, shortened to the best hit so far, does: those go the tree's way.
        if (!meshes) return found;
        found = false;
    }
    broadphase->rayTest(from, to, ray);
    return found;
}

namespace {

// The objects a box sweep visits, found through the broadphase as the library's own sweep finds them
// (the same path, bounds and pruning), so that the narrow tests can be run in an order of our own.
struct SweepVisits final : btBroadphaseRayCallback {
    SweepVisits(const btVector3& from, const btVector3& to, const SweepCollector& filter,
                std::vector<const btCollisionObject*>& taken, std::vector<const ColliderRecord*>& seen)
        : filter(filter), taken(taken), seen(seen) {
        const btVector3 path = to - from;
        const btVector3 dir = path.fuzzyZero() ? btVector3(0, 0, 0) : path.normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] =
                dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(path);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Every collider looked at, taken or not: a kept answer holds only while their layers do.
        ForEachRecord(object);
        if (filter.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) taken.push_back(object);
        return true;
    }
    void ForEachRecord(const btCollisionObject* object) {
        if (const ColliderRecord* rec = PhysicsWorld::Impl::ColliderOfObject(object))
            seen.push_back(rec);
        else if (const BodyRecord* body = PhysicsWorld::Impl::BodyOfObject(object))
            seen.insert(seen.end(), body->solids.begin(), body->solids.end());
    }
    const SweepCollector& filter;
    std::vector<const btCollisionObject*>& taken;
    std::vector<const ColliderRecord*>& seen;
};

// Room added to both boxes of the entry test below: the sweep reports a hit a little before the
// shapes touch, and the boxes are rounded.
constexpr btScalar kEntryRoom = 0.05f;

// The least fraction of the sweep at which the swept box's bounds meet `object`'s: no hit on the
// object can come sooner. Above 1 when they never meet.
btScalar EntryFraction(const btCollisionObject* object, const btVector3& from, const btVector3& path,
                       const btVector3& castLo, const btVector3& castHi) {
    btVector3 lo, hi;
    object->getCollisionShape()->getAabb(object->getWorldTransform(), lo, hi);
    btScalar enter = 0, leave = 1;
    for (int i = 0; i < 3; ++i) {
        // The cast box's interval on this axis overlaps the object's while a <= t * path <= b.
        const btScalar a = lo[i] - kEntryRoom - (from[i] + castHi[i] + kEntryRoom);
        const btScalar b = hi[i] + kEntryRoom - (from[i] + castLo[i] - kEntryRoom);
        if (path[i] == 0) {
            if (a > 0 || b < 0) return 2;
            continue;
        }
        btScalar t0 = a / path[i], t1 = b / path[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    return enter <= leave ? enter : 2;
}

// Room between bounds that proves two shapes apart: well over the contact test's own tolerance.
constexpr btScalar kClearRoom = 0.01f;

// The world bounds of a collider's shape (its compound child's, for a body's part; margins included).
void ShapeBounds(const ColliderRecord& rec, btVector3& shapeLo, btVector3& shapeHi) {
    const btCollisionObject* carrier = PhysicsWorld::Impl::CarrierOf(rec);
    const btCollisionShape* shape = carrier->getCollisionShape();
    if (rec.owner && rec.owner->compound && rec.owner->compound.get() == shape && rec.childIndex >= 0 &&
        rec.childIndex < rec.owner->compound->getNumChildShapes()) {
        const btCompoundShape& compound = *rec.owner->compound;
        compound.getChildShape(rec.childIndex)
            ->getAabb(carrier->getWorldTransform() * compound.getChildTransform(rec.childIndex), shapeLo,
                      shapeHi);
    } else {
        shape->getAabb(carrier->getWorldTransform(), shapeLo, shapeHi);
    }
}

// Whether a collider's shape bounds lie clear of [lo, hi] by kClearRoom on some axis.
bool StartsClear(const btVector3& lo, const btVector3& hi, const ColliderRecord& rec) {
    btVector3 shapeLo, shapeHi;
    ShapeBounds(rec, shapeLo, shapeHi);
    for (int i = 0; i < 3; ++i)
        if (shapeLo[i] > hi[i] + kClearRoom || shapeHi[i] < lo[i] - kClearRoom) return true;
    return false;
}

// How deep bounds must overlap [lo, hi] on every axis before a box there most likely starts inside
// the collider, which is worth a contact test before the sweep. Only a guess; the test decides.
constexpr btScalar kDeepRoom = 0.1f;

bool OverlapsDeep(const btVector3& lo, const btVector3& hi, const ColliderRecord& rec) {
    btVector3 shapeLo, shapeHi;
    ShapeBounds(rec, shapeLo, shapeHi);
    for (int i = 0; i < 3; ++i)
        if (shapeLo[i] > hi[i] - kDeepRoom || shapeHi[i] < lo[i] + kDeepRoom) return false;
    return true;
}

}  // namespace

const std::vector<PhysicsWorld::Impl::Hit>& PhysicsWorld::Impl::CastBox(
    const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
    const Quaternion& orientation, float maxDistance, const QueryFilter& accept,
    std::span<const int> nearestMasks) {
    physics_detail::BoxCastKey key(center, halfExtents, direction, orientation, maxDistance);
    key.layerMask = accept.layerMask;
    key.hitTriggers = accept.hitTriggers;
    key.nearestCount = static_cast<int>(nearestMasks.size());
    std::copy(nearestMasks.begin(), nearestMasks.end(), key.nearestMasks.begin());
    key.skipBody = accept.skipBody;
    key.skipAttached = accept.skipAttached;
    if (queryShortcuts)
        if (const std::vector<Hit>* kept = boxCasts.Find(key, queryChanges)) return *kept;

    SweptBox swept(center, halfExtents, direction, orientation, maxDistance);
    btBoxShape& box = swept.box;
    const btTransform& from = swept.from;
    const btTransform& to = swept.to;
    const Vector3 dir = swept.dir;
    maxDistance = swept.distance;
    physics_detail::SweepScratch& scratch = sweepScratch;
    SweepCollector sweep(accept, scratch.swept);

    // Colliders that the box already overlaps where it starts are not hits.
    btCollisionObject start;
    start.setCollisionShape(&box);
    start.setWorldTransform(from);
    btVector3 startLo, startHi;
    box.getAabb(from, startLo, startHi);
    std::vector<Hit>& hits = scratch.hits;
    hits.clear();
    // Whether the box touches a collider where it starts; with the shortcuts, asked once a cast.
    scratch.touched.clear();
    auto startsTouching = [&](const ColliderRecord& rec) {
        if (queryShortcuts)
            for (const auto& [known, touched] : scratch.touched)
                if (known == &rec) return touched;
        OverlapCollector overlap(&start, accept);
        overlap.only = &rec;
        world->contactPairTest(&start, CarrierOf(rec), overlap);
        if (queryShortcuts) scratch.touched.emplace_back(&rec, overlap.touched);
        return overlap.touched;
    };
    // A swept hit counts unless its collider belongs to the skipped body or the box starts in it.
    auto counts = [&](const SweepCollector::Entry& e) {
        if (accept.CountsAsSkipped(*e.rec)) return false;
        // Bounds well apart where the box starts: the contact test could find nothing.
        if (queryShortcuts && StartsClear(startLo, startHi, *e.rec)) return true;
        return !startsTouching(*e.rec);
    };
    auto toHit = [&](const SweepCollector::Entry& e) {
        Vector3 normal = Vec3::Normalized(e.normal);
        if (glm::dot(normal, dir) > 0) normal = -normal;
        return Hit{e.rec, e.fraction * maxDistance, e.point, normal};
    };
    auto takeHits = [&] {
        for (const SweepCollector::Entry& e : sweep.hits)
            if (counts(e)) hits.push_back(toHit(e));
        sweep.hits.clear();
    };

    if (!queryShortcuts) {
        world->convexSweepTest(&box, from, to, sweep, 0);
        takeHits();
        std::sort(hits.begin(), hits.end(), HitOrder);
        if (nearestMasks.empty()) return hits;
        // Each mask's first hit among them all, none where it takes none, as the shortcuts answer.
        std::array<Hit, physics_detail::BoxCastKey::kMaxNearestMasks> first{};
        for (std::size_t i = 0; i < nearestMasks.size() && i < first.size(); ++i) {
            const auto it = std::find_if(hits.begin(), hits.end(),
                                         [&](const Hit& h) { return MaskTakes(nearestMasks[i], h); });
            if (it != hits.end()) first[i] = *it;
        }
        hits.assign(first.begin(),
                    first.begin() + static_cast<std::ptrdiff_t>(std::min(nearestMasks.size(), first.size())));
        return hits;
    }

    // The objects the library's broadphase pass would give its sweep, with the bounds it gives the box.
    btVector3 castLo, castHi;
    swept.PathBounds(castLo, castHi);
    std::vector<const btCollisionObject*>& taken = scratch.taken;
    std::vector<const ColliderRecord*>& seen = scratch.seen;
    taken.clear();
    seen.clear();
    SweepVisits visits(from.getOrigin(), to.getOrigin(), sweep, taken, seen);
    queryIndex.RayTest(*world, queryChanges, from.getOrigin(), to.getOrigin(), visits, castLo, castHi);

    // Each object's narrow test is independent of the others', so the order is ours to choose.
    auto narrow = [&](const btCollisionObject* object) {
        btCollisionWorld::objectQuerySingle(&box, from, to, const_cast<btCollisionObject*>(object),
                                            object->getCollisionShape(), object->getWorldTransform(), sweep,
                                            0);
    };
    if (nearestMasks.empty()) {
        for (const btCollisionObject* object : taken) narrow(object);
        takeHits();
        std::sort(hits.begin(), hits.end(), HitOrder);
    } else {
        // Nearest bounds first; once every mask's best hit is nearer than where the next object's
        // bounds begin, nothing further can beat one or tie with it.
        const btVector3 path = to.getOrigin() - from.getOrigin();
        std::vector<std::pair<btScalar, const btCollisionObject*>>& order = scratch.order;
        order.clear();
        for (const btCollisionObject* object : taken)
            order.emplace_back(EntryFraction(object, from.getOrigin(), path, castLo, castHi), object);
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Hit>& best = hits;
        best.assign(nearestMasks.size(), Hit{});
        auto farthestBest = [&] {
            float far = 0;
            for (const Hit& b : best) {
                if (!b.rec) return Physics::Infinity;
                far = std::max(far, b.distance);
            }
            return far;
        };
        // The box already touches every collider of the object that the filter takes where it starts:
        // no hit on it could count, and its sweep (the costliest kind, from inside) is not run. Only
        // colliders whose bounds the box's start bounds overlap deeply are tried.
        auto startsInside = [&](const btCollisionObject* object) {
            bool all = true, any = false;
            ForEachAccepted(object, accept, [&](const ColliderRecord& rec, auto) {
                any = true;
                all = all && OverlapsDeep(startLo, startHi, rec) && startsTouching(rec);
            });
            return any && all;
        };
        for (const auto& [entry, object] : order) {
            if (entry * maxDistance > farthestBest()) break;
            if (startsInside(object)) continue;
            narrow(object);
            // The costlier checks only for a hit that would beat a mask's best.
            for (const SweepCollector::Entry& e : sweep.hits) {
                const Hit h = toHit(e);
                auto beats = [&](std::size_t i) {
                    return MaskTakes(nearestMasks[i], h) && (!best[i].rec || HitOrder(h, best[i]));
                };
                bool wanted = false;
                for (std::size_t i = 0; i < best.size() && !wanted; ++i) wanted = beats(i);
                if (!wanted || !counts(e)) continue;
                for (std::size_t i = 0; i < best.size(); ++i)
                    if (beats(i)) best[i] = h;
            }
            sweep.hits.clear();
        }
    }
    boxCasts.Keep(key, queryChanges, hits, seen);
    return hits;
}

void PhysicsWorld::Impl::BoxCandidates(const Vector3& center, const Vector3& halfExtents,
                                       const Vector3& direction, const Quaternion& orientation,
                                       float maxDistance, const QueryFilter& accept,
                                       std::vector<Collider*>& out) {
    SweptBox swept(center, halfExtents, direction, orientation, maxDistance);
    const btTransform& from = swept.from;
    const btTransform& to = swept.to;
    // The box the sweep moves through the tree, worked out as the sweep does; its path's bounds
    // hold every object the sweep visits, and a little room covers rounding.
    btVector3 shapeLo, shapeHi;
    swept.PathBounds(shapeLo, shapeHi);
    btVector3 lo = from.getOrigin(), hi = from.getOrigin();
    lo.setMin(to.getOrigin());
    hi.setMax(to.getOrigin());
    const btVector3 room(kCandidateRoom, kCandidateRoom, kCandidateRoom);
    lo += shapeLo - room;
    hi += shapeHi + room;

    struct Collect final : btBroadphaseAabbCallback {
        Collect(const QueryFilter& accept, std::vector<Collider*>& out) : accept(accept), out(out) {}
        bool process(const btBroadphaseProxy* proxy) override {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (const ColliderRecord* rec = ColliderOfObject(object)) {
                if (accept.Accepts(*rec)) out.push_back(rec->collider);
            } else if (const BodyRecord* body = BodyOfObject(object); body && body != accept.skipBody) {
                for (const ColliderRecord* s : body->solids)
                    if (accept.Accepts(*s)) out.push_back(s->collider);
            }
            return true;
        }
        const QueryFilter& accept;
        std::vector<Collider*>& out;
    } collect(accept, out);
    if (queryShortcuts)
        queryIndex.BoxTest(*world, queryChanges, lo, hi, collect);
    else
        broadphase->aabbTest(lo, hi, collect);
}

std::vector<PhysicsWorld::Impl::ColliderRecord*> PhysicsWorld::Impl::Overlap(btCollisionShape& shape,
                                                                             const btTransform& pose,
                                                                             const QueryFilter& accept) {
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

RayHit PhysicsWorld::Impl::ToRaycastHit(const Hit& hit) {
    RayHit out;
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

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RayHit* hit, float maxDistance,
                           int layerMask, TriggerRule triggers) {
    if (!ValidCast("Raycast", origin, direction, maxDistance)) return false;
    impl->PrepareQuery();
    Impl::Hit nearest;
    if (!impl->ClosestRay(origin, direction, maxDistance, impl->MakeFilter(layerMask, triggers), nearest))
        return false;
    if (hit) *hit = Impl::ToRaycastHit(nearest);
    return true;
}

std::vector<RayHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                             float maxDistance, int layerMask, TriggerRule triggers) {
    std::vector<RayHit> out;
    if (!ValidCast("RaycastAll", origin, direction, maxDistance)) return out;
    impl->PrepareQuery();
    for (const auto& h : impl->CastRay(origin, direction, maxDistance, impl->MakeFilter(layerMask, triggers)))
        out.push_back(Impl::ToRaycastHit(h));
    return out;
}

bool PhysicsWorld::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                           RayHit* hit, const Quaternion& orientation, float maxDistance, int layerMask,
                           TriggerRule triggers, const RigidBody* skip) {
    if (!ValidCast("BoxCast", center, direction, maxDistance) || !Finite(halfExtents)) return false;
    impl->PrepareQuery();
    Impl::QueryFilter filter = impl->MakeFilter(layerMask, triggers);
    if (skip && skip->world == this) filter.skipBody = skip->record;
    filter.skipAttached = skip;
    const int masks[] = {layerMask};
    const auto& hits = impl->CastBox(center, halfExtents, direction, orientation, maxDistance, filter, masks);
    if (!hits.front().rec) return false;
    if (hit) *hit = Impl::ToRaycastHit(hits.front());
    return true;
}

void PhysicsWorld::BoxCastNearest(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                                  const Quaternion& orientation, float maxDistance,
                                  std::span<const int> masks, TriggerRule triggers, const RigidBody* skip,
                                  std::span<RayHit> hits, std::span<bool> found) {
    if (hits.size() != masks.size() || found.size() != masks.size()) {
        Log::Warning("Physics: BoxCastNearest with room for answers that does not match its masks; no hit");
        std::fill(found.begin(), found.end(), false);
        return;
    }
    std::fill(found.begin(), found.end(), false);
    if (!ValidCast("BoxCastNearest", center, direction, maxDistance) || !Finite(halfExtents)) return;
    impl->PrepareQuery();
    int all = 0;
    for (int mask : masks) all |= mask;
    Impl::QueryFilter filter = impl->MakeFilter(all, triggers);
    if (skip && skip->world == this) filter.skipBody = skip->record;
    filter.skipAttached = skip;
    // One cast answers several masks; more than a kept answer holds go in turns.
    for (std::size_t first = 0; first < masks.size(); first += physics_detail::BoxCastKey::kMaxNearestMasks) {
        const std::span<const int> some = masks.subspan(
            first, std::min(physics_detail::BoxCastKey::kMaxNearestMasks, masks.size() - first));
        const auto& nearest =
            impl->CastBox(center, halfExtents, direction, orientation, maxDistance, filter, some);
        for (std::size_t i = 0; i < some.size(); ++i) {
            found[first + i] = nearest[i].rec != nullptr;
            if (found[first + i]) hits[first + i] = Impl::ToRaycastHit(nearest[i]);
        }
    }
}

std::vector<RayHit> PhysicsWorld::BoxCastAll(const Vector3& center, const Vector3& halfExtents,
                                             const Vector3& direction, const Quaternion& orientation,
                                             float maxDistance, int layerMask, TriggerRule triggers,
                                             const RigidBody* skip) {
    std::vector<RayHit> out;
    if (!ValidCast("BoxCastAll", center, direction, maxDistance) || !Finite(halfExtents)) return out;
    impl->PrepareQuery();
    Impl::QueryFilter filter = impl->MakeFilter(layerMask, triggers);
    if (skip && skip->world == this) filter.skipBody = skip->record;
    filter.skipAttached = skip;
    for (const auto& h : impl->CastBox(center, halfExtents, direction, orientation, maxDistance, filter))
        out.push_back(Impl::ToRaycastHit(h));
    return out;
}

void PhysicsWorld::BoxCastCandidates(const Vector3& center, const Vector3& halfExtents,
                                     const Vector3& direction, const Quaternion& orientation,
                                     float maxDistance, int layerMask, TriggerRule triggers,
                                     const RigidBody* skip, std::vector<Collider*>& out) {
    out.clear();
    if (!ValidCast("BoxCastCandidates", center, direction, maxDistance) || !Finite(halfExtents)) return;
    impl->PrepareQuery();
    Impl::QueryFilter filter = impl->MakeFilter(layerMask, triggers);
    if (skip && skip->world == this) filter.skipBody = skip->record;
    impl->BoxCandidates(center, halfExtents, direction, orientation, maxDistance, filter, out);
}

std::vector<Collider*> PhysicsWorld::FindInBox(const Vector3& center, const Vector3& halfExtents,
                                               const Quaternion& orientation, int layerMask,
                                               TriggerRule triggers) {
    std::vector<Collider*> out;
    if (!Finite(center) || !Finite(halfExtents)) {
        Log::Warning("Physics: FindInBox with a value that is not a finite number; nothing found");
        return out;
    }
    impl->PrepareQuery();
    btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vector3(physics_detail::kMinShapeSize))));
    for (ColliderRecord* rec : impl->Overlap(box, ToBt(center, physics_detail::SafeRotation(orientation)),
                                             impl->MakeFilter(layerMask, triggers)))
        out.push_back(rec->collider);
    return out;
}

std::vector<Collider*> PhysicsWorld::FindInSphere(const Vector3& center, float radius, int layerMask,
                                                  TriggerRule triggers) {
    std::vector<Collider*> out;
    if (!Finite(center) || !std::isfinite(radius)) {
        Log::Warning("Physics: FindInSphere with a value that is not a finite number; nothing found");
        return out;
    }
    impl->PrepareQuery();
    btSphereShape sphere(std::max(std::fabs(radius), physics_detail::kMinShapeSize));
    for (ColliderRecord* rec :
         impl->Overlap(sphere, ToBt(center, Quat::identity), impl->MakeFilter(layerMask, triggers)))
        out.push_back(rec->collider);
    return out;
}

bool PhysicsWorld::WheelRay(const Vector3& origin, const Vector3& direction, float length, int layerMask,
                            const RigidBody* skip, RayHit& hit) {
    Impl::QueryFilter ground;
    ground.layerMask = layerMask;
    ground.hitTriggers = false;
    ground.skipBody = skip ? skip->record : nullptr;
    Impl::Hit nearest;
    if (!impl->ClosestRay(origin, direction, length, ground, nearest)) return false;
    hit = Impl::ToRaycastHit(nearest);
    return true;
}

}  // namespace engine
