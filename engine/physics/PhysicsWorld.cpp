/*
 * Keeps a Bullet simulation in step with the engine's bodies, colliders and wheels. Components
 * register and report changes, which mostly just queue ids; Flush then resolves queued colliders
 * to their owning body and rebuilds the bodies whose colliders changed. A fixed step takes in
 * moved transforms, flushes, simulates, writes poses back and delivers contacts. Records hold the
 * Bullet objects and are linked with their component by raw pointers both ways, so adding and
 * removing must set and clear both ends. The queryChanges counter rises with changes so that kept
 * query answers can be told stale.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/ICollisionListener.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

using physics_detail::BodyRecord;
using physics_detail::BodyTransformPose;
using physics_detail::ChainChanged;
using physics_detail::ColliderRecord;
using physics_detail::FromBt;
using physics_detail::LiveShapePose;
using physics_detail::ParentChain;
using physics_detail::SamePose;
using physics_detail::ToBt;

namespace {

// Default material: friction 0.6 and no bounce, combined by averaging.
constexpr float kFriction = 0.6f;
// Bodies slower than this (m/s and rad/s) for two seconds fall asleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

// Stamps every new contact point with the ids of the two colliders it joins, so bodies of several
// colliders can tell which of them touched. Only those bodies ask for it.
bool StampContact(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                  const btCollisionObjectWrapper* w1, int, int) {
    // The ids travel in the two index fields of the contact point, with -1 for a side where no
    // collider is found. Ids are used and not pointers, so a point that outlives a collider can be
    // looked up without touching a freed record.
    const ColliderRecord* a = PhysicsWorld::Impl::ColliderOfWrapper(w0);
    const ColliderRecord* b = PhysicsWorld::Impl::ColliderOfWrapper(w1);
    cp.m_index0 = a ? a->id : -1;
    cp.m_index1 = b ? b->id : -1;
    return false;
}

// Layer and pair rules between the single colliders inside compound bodies.
bool ChildShapesMayTouch(const btCollisionShape* s0, const btCollisionShape* s1) {
    // Shapes without a record are let through here; the rules apply only where both children are
    // known. The world comes from the record because this callback gets no context.
    const auto* a = static_cast<const ColliderRecord*>(s0->getUserPointer());
    const auto* b = static_cast<const ColliderRecord*>(s1->getUserPointer());
    if (!a || !b) return true;
    return a->world->PairAllowed(*a, *b);
}

// Bullet's own rule multiplies the two values, so 0.6 against 0.6 would give 0.36. The average
// keeps 0.6.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}

btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// These callbacks are global variables in Bullet, shared by all worlds of the process. That is why
// they must reach their world through the records and hold no state of their own.
void InstallGlobalHooks() {
    gContactAddedCallback = StampContact;
    gCompoundChildShapePairCallback = ChildShapesMayTouch;
    gCompoundCompoundChildShapePairCallback = ChildShapesMayTouch;
    gCalculateCombinedFrictionCallback = AverageFriction;
    gCalculateCombinedRestitutionCallback = AverageRestitution;
}

class FilteringDispatcher final : public btCollisionDispatcher {
public:
    FilteringDispatcher(btCollisionConfiguration* config, const PhysicsWorld::Impl& world)
        : btCollisionDispatcher(config), world(world) {}
    // Asked for pairs the broadphase has already let in, so the layer test is left out (false).
    // Ownership, kinematic state and the Collides setting are looked at again here. Bullet's own
    // test runs last and drops, among others, pairs in which both sides sleep.
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return world.ObjectsMayTouch(a, b, false) && btCollisionDispatcher::needsCollision(a, b);
    }

private:
    const PhysicsWorld::Impl& world;
};

class BroadphaseFilter final : public btOverlapFilterCallback {
public:
    explicit BroadphaseFilter(const PhysicsWorld::Impl& world) : world(world) {}
    // Asked when a pair is about to be made, here with the layer rules (true). A pair once let in
    // is not asked about again while the boxes overlap, so a changed rule takes effect only after
    // RefreshProxy.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return world.ObjectsMayTouch(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                     static_cast<const btCollisionObject*>(p1->m_clientObject), true);
    }

private:
    const PhysicsWorld::Impl& world;
};

// Before each step the library refreshes every object's box in the broadphase. The box of a static
// or kinematic object can only be stale where we moved it (the step moves neither before this
// pass), and those places refresh it at once; refreshing it again in the same step hands the
// broadphase the very box it holds, which changes no pair, so that is left out. Every other box is
// refreshed as before, so no box goes a step untouched and the broadphase keeps the same order of
// work.
class SimulationWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Refreshes a static or kinematic object's box now and marks it fresh until the coming step.
    void RefreshStaticBox(btCollisionObject* object) {
        updateSingleAabb(object);
        object->setUserIndex2(pass);
    }
    // The object's proxy was made anew, with a box the coming step must still refresh.
    static void MarkStale(btCollisionObject* object) { object->setUserIndex2(kStale); }

    void addCollisionObject(btCollisionObject* object, int group, int mask) override {
        // The mark may be left from an earlier stay in the world and could equal the current pass,
        // which would make the coming step skip the new box. addRigidBody comes through here as
        // well.
        MarkStale(object);
        btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    }
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* object = m_collisionObjects[i];
            // If an object is refreshed by hand while pass is 7, its mark is 7 and this loop skips
            // it. pass then becomes 8, so the following step refreshes it again unless it was
            // marked anew. Dynamic objects never take the shortcut.
            if (!object->isStaticOrKinematicObject() || object->getUserIndex2() != pass)
                updateSingleAabb(object);
        }
        ++pass;
    }

private:
    // pass starts at 0 and counts up, so -1 does not match a pass.
    static constexpr int kStale = -1;
    int pass = 0;  // steps whose boxes were refreshed
};

struct WakeCallback final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        // upcast gives null for plain collision objects, which here are static colliders and
        // triggers. Only dynamic bodies can sleep and need waking.
        auto* body = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (body && !body->isStaticOrKinematicObject()) body->activate(true);
        return true;
    }
};

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Impl: set-up and rules

PhysicsWorld::Impl::Impl(PhysicsWorld& owner) : owner(owner) {
    // Each part is built before those that take its pointer: configuration, dispatcher, broadphase
    // and solver, then the world that joins them. The dispatcher and the filter keep a reference
    // to this Impl, which they use only once objects are added.
    InstallGlobalHooks();
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<FilteringDispatcher>(config.get(), *this);
    broadphase = std::make_unique<btDbvtBroadphase>();
    filter = std::make_unique<BroadphaseFilter>(*this);
    // The pair cache stores just the pointer, so the filter has to live as long as pairs can be
    // made.
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<SimulationWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setGravity(ToBt(gravity));
    world->getSolverInfo().m_numIterations = 10;
}

PhysicsWorld::Impl::~Impl() {
    // Every object leaves the simulation before the records that own them go.
    for (auto& [id, rec] : colliders) {
        if (rec->inWorld) world->removeCollisionObject(rec->object.get());
        rec->inWorld = false;
        // The components can outlive this Impl, as they do in Shutdown. Without clearing both
        // pointers they would reach into a freed record on their next call.
        rec->collider->world = nullptr;
        rec->collider->record = nullptr;
    }
    for (auto& [id, body] : bodies) {
        // No test is needed here: AddBody ends with the body in the world, and a rebuild takes it
        // out only to put it back.
        world->removeRigidBody(body->body.get());
        body->rb->world = nullptr;
        body->rb->record = nullptr;
    }
    for (auto& entry : wheels) entry.wheel->world = nullptr;
    // The index and the order lists hold raw pointers into the two owning maps, so they are
    // emptied first.
    colliderIndex.clear();
    colliderOrder.clear();
    bodyOrder.clear();
    colliders.clear();
    bodies.clear();
    wheels.clear();
}

bool PhysicsWorld::Impl::PairAllowed(const ColliderRecord& a, const ColliderRecord& b) const {
    if (!layers.Meet(a.layer, b.layer)) return false;
    if (ignoredPairs.empty()) return true;
    // Pairs are stored with the smaller id first, so the order of the arguments does not matter:
    // ignoring 9 with 4 stores (4, 9), and a test of either order looks for (4, 9). The layer test
    // comes first because it needs no set lookup.
    std::uint64_t x = a.collider->GetInstanceId(), y = b.collider->GetInstanceId();
    if (x > y) std::swap(x, y);
    return !ignoredPairs.contains({x, y});
}

ColliderRecord* PhysicsWorld::Impl::ColliderOfObject(const btCollisionObject* object) {
    // The user index tells which record type the untyped user pointer leads to. Casting without
    // this test would read a body record as a collider record.
    return object && object->getUserIndex() == physics_detail::kTagCollider
               ? static_cast<ColliderRecord*>(object->getUserPointer())
               : nullptr;
}

BodyRecord* PhysicsWorld::Impl::BodyOfObject(const btCollisionObject* object) {
    return object && object->getUserIndex() == physics_detail::kTagBody
               ? static_cast<BodyRecord*>(object->getUserPointer())
               : nullptr;
}

ColliderRecord* PhysicsWorld::Impl::ColliderOfWrapper(const btCollisionObjectWrapper* w) {
    // Inner pieces, such as a single triangle of a mesh, carry no record, so the search climbs
    // from the innermost shape through its parents. It stops at the first shape with a record,
    // which is the child collider and not the whole body. The object itself is asked last.
    for (const btCollisionObjectWrapper* p = w; p; p = p->m_parent)
        if (auto* rec = static_cast<ColliderRecord*>(p->getCollisionShape()->getUserPointer())) return rec;
    return w ? ColliderOfObject(w->getCollisionObject()) : nullptr;
}

PhysicsWorld::Impl::ColliderRecord* PhysicsWorld::Impl::ColliderById(int id) const {
    auto it = colliderIndex.find(id);
    return it == colliderIndex.end() ? nullptr : it->second;
}

// Static colliders and triggers have an object of their own, while solids of a body are carried by
// the body's. Null means the collider is in neither, for instance while it waits for its first
// flush or when its mesh is empty.
btCollisionObject* PhysicsWorld::Impl::CarrierOf(const ColliderRecord& rec) {
    if (rec.inWorld) return rec.object.get();
    if (rec.owner && rec.childIndex >= 0) return rec.owner->body.get();
    return nullptr;
}

btTransform PhysicsWorld::Impl::ShapeWorldTransform(const ColliderRecord& rec) {
    // Follows the same cases as CarrierOf, so the pose is the one the simulation holds and not the
    // transform's, which may have moved since. Only a collider outside the simulation is read from
    // its transform.
    if (rec.inWorld) return rec.object->getWorldTransform();
    if (rec.owner && rec.childIndex >= 0)
        return rec.owner->body->getWorldTransform() * ChildPose(*rec.owner, rec);
    return LiveShapePose(rec);
}

btTransform PhysicsWorld::Impl::ChildPose(const BodyRecord& body, const ColliderRecord& rec) {
    // Without a compound the lone collider's shape is the body's shape, so it has no offset.
    return body.compound && rec.childIndex >= 0 ? body.compound->getChildTransform(rec.childIndex)
                                                : btTransform::getIdentity();
}

bool PhysicsWorld::Impl::BodyActive(const BodyRecord* body) {
    // Kinematic bodies count as active whatever Bullet's activation state says.
    return body && (body->rb->IsKinematic() || body->body->isActive());
}

bool PhysicsWorld::Impl::ObjectsMayTouch(const btCollisionObject* a, const btCollisionObject* b,
                                         bool checkLayers) const {
    const ColliderRecord* ca = ColliderOfObject(a);
    const ColliderRecord* cb = ColliderOfObject(b);
    const BodyRecord* ba = BodyOfObject(a);
    const BodyRecord* bb = BodyOfObject(b);
    if ((!ca && !ba) || (!cb && !bb)) return false;
    // Past the test above, a side that is not a body must be a collider, so ca and cb can be used
    // here. A trigger's owner is the body it hangs on, which makes the next line keep a body from
    // meeting its own triggers.
    const BodyRecord* ownerA = ba ? ba : ca->owner;
    const BodyRecord* ownerB = bb ? bb : cb->owner;
    if (ownerA && ownerA == ownerB) return false;
    if ((ownerA && !ownerA->rb->Collides()) || (ownerB && !ownerB->rb->Collides())) return false;
    const bool trigger = (ca && ca->trigger) || (cb && cb->trigger);
    if (trigger) {
        // A trigger reports only what involves a rigidBody, kinematic or not.
        if (!ownerA && !ownerB) return false;
    } else {
        // Two solids need a dynamic body among them: static or kinematic pairs could not push each
        // other and are dropped. A body's solids sit in the body object, so `ba` and `bb` suffice
        // here.
        const bool dynamicA = ba && !ba->rb->IsKinematic();
        const bool dynamicB = bb && !bb->rb->IsKinematic();
        if (!dynamicA && !dynamicB) return false;
    }
    // The dispatcher stops here, since the layer rules were applied when the pair was made.
    if (!checkLayers) return true;
    // Compound bodies meet when any pair of their colliders may; the children are filtered again.
    const std::size_t na = ba ? ba->solids.size() : 1, nb = bb ? bb->solids.size() : 1;
    // A body with 3 solids against a static collider takes at most 3 tests and ends at the first
    // allowed pair. A body without solids runs no test and so meets nothing.
    for (std::size_t i = 0; i < na; ++i)
        for (std::size_t j = 0; j < nb; ++j)
            if (PairAllowed(ba ? *ba->solids[i] : *ca, bb ? *bb->solids[j] : *cb)) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Impl: structure

PhysicsWorld::Impl::BodyRecord* PhysicsWorld::Impl::FindOwner(const Collider* collider) const {
    // The nearest registered body wins, starting at the collider's own object. A body that is not
    // registered with this world is passed over, so the collider falls to one higher up, or
    // becomes static when there is none.
    for (SceneObject* g = collider->GetSceneObject(); g; g = g->GetParent())
        if (const RigidBody* rb = g->GetComponent<RigidBody>(); rb && rb->record && rb->world == &owner)
            return rb->record;
    return nullptr;
}

void PhysicsWorld::Impl::RemoveFromWorld(btCollisionObject* object) {
    // The bounds are read while the object is still in place. Waking follows the removal, so that
    // the object is no longer found itself and sleeping bodies that leaned on it start to move
    // instead of hanging in the air.
    btVector3 lo, hi;
    object->getCollisionShape()->getAabb(object->getWorldTransform(), lo, hi);
    world->removeCollisionObject(object);
    WakeAround(lo, hi);
}

void PhysicsWorld::Impl::WakeAround(const btVector3& aabbMin, const btVector3& aabbMax) {
    WakeCallback wake;
    // The margin reaches bodies that rest with a small gap: bounds from 0 to 1 are searched from
    // -0.05 to 1.05.
    const btVector3 margin(0.05f, 0.05f, 0.05f);
    broadphase->aabbTest(aabbMin - margin, aabbMax + margin, wake);
}

void PhysicsWorld::Impl::RefreshProxy(btCollisionObject* object) {
    // Counted even when there is no object, so callers may pass the null that CarrierOf can give.
    ++queryChanges;
    if (!object || !object->getBroadphaseHandle()) return;
    // Bullet throws the proxy away and makes a new one, which drops its pairs and asks the
    // broadphase filter afresh.
    world->refreshBroadphaseProxy(object);
    SimulationWorld::MarkStale(object);
}

void PhysicsWorld::Impl::RefreshStaticBox(btCollisionObject* object) {
    assert(object->isStaticOrKinematicObject());
    // The cast holds because the constructor makes no other kind of world.
    static_cast<SimulationWorld&>(*world).RefreshStaticBox(object);
}

void PhysicsWorld::Impl::RefreshAllProxies() {
    // Covers static colliders and triggers; solids are reached through their bodies below.
    for (auto& [id, rec] : colliders)
        if (rec->inWorld) RefreshProxy(rec->object.get());
    for (auto& [id, body] : bodies) RefreshProxy(body->body.get());
}

void PhysicsWorld::Impl::UpdateListened(ColliderRecord& rec, bool seed) {
    const SceneObject* own = rec.collider->GetSceneObject();
    const SceneObject* bodyObject = rec.owner ? rec.owner->rb->GetSceneObject() : nullptr;
    // When the body sits on the collider's own object, null is passed for it, so that the same
    // listeners are not taken in twice.
    const bool now = rec.listeners.Refresh(own, bodyObject == own ? nullptr : bodyObject);
    // Only a change from unheard to heard is queued, and only when the caller asks for it.
    if (now && !rec.listened && seed) newlyListened.push_back(rec.id);
    rec.listened = now;
}

void PhysicsWorld::Impl::UpdateAllListened() {
    const std::uint64_t generation = ICollisionListener::Generation();
    // Looking for listeners on each collider is costly, so it is done only when some listener was
    // made or destroyed since the last look. Colliders not yet placed are left to Resolve, which
    // does its own look.
    if (generation != listenerGeneration) {
        listenerGeneration = generation;
        for (auto& [id, rec] : colliders)
            if (rec->placed) UpdateListened(*rec, true);
    }
    if (newlyListened.empty()) return;
    contacts.Seed(*this, newlyListened);
    newlyListened.clear();
}

void PhysicsWorld::Impl::Detach(ColliderRecord& rec) {
    if (rec.inWorld) {
        RemoveFromWorld(rec.object.get());
        rec.inWorld = false;
    }
    if (BodyRecord* body = rec.owner) {
        std::erase(body->solids, &rec);
        std::erase(body->triggers, &rec);
        // A child index means the body's current Bullet shape still uses this collider's shape. It
        // moves to the body's retired list and is freed by RebuildBody once the body has a new
        // shape; freeing it here would leave the body with a dangling pointer. The record is left
        // without a shape, so Resolve builds a new one.
        if (rec.childIndex >= 0) {
            dirtyBodies.Add(body->id);
            body->retired.push_back(std::move(rec.built));
            rec.built = {};
        }
    }
    rec.owner = nullptr;
    rec.childIndex = -1;
}

void PhysicsWorld::Impl::Resolve(ColliderRecord& rec) {
    Collider* c = rec.collider;
    BodyRecord* body = FindOwner(c);
    const ColliderGeometry geometry = c->Geometry();
    const bool trigger = c->IsTrigger();
    const Vector3 scale = c->GetTransform()->WorldScale();
    // Solids on a body are built as convex shapes; triggers and static colliders may keep a
    // concave mesh.
    const bool convexOnly = body && !trigger;
    Detach(rec);
    // Tested after Detach, which may have taken the shape away. A static collider or trigger that
    // only moved or changed its layer keeps its shape, which spares building a large mesh again.
    if (!rec.built.shape || !(geometry == rec.geometry) || scale != rec.scale ||
        convexOnly != rec.convexOnly) {
        if (geometry.kind == ColliderGeometry::Kind::Mesh && convexOnly && !geometry.convex && geometry.mesh)
            Log::Warning("MeshCollider on a rigidBody collides as its convex hull: " +
                         c->GetSceneObject()->GetName());
        rec.built = physics_detail::BuildShape(geometry, scale, convexOnly);
        // StampContact and the child filter find the collider through this pointer.
        if (rec.built.shape) rec.built.shape->setUserPointer(&rec);
        rec.geometry = geometry;
        rec.scale = scale;
        rec.convexOnly = convexOnly;
    }
    rec.trigger = trigger;
    rec.layer = c->GetSceneObject()->GetLayer();
    // The parent chain and the change version record what this placement was based on, for later
    // comparison with the transform.
    ParentChain(c->GetTransform(), rec.chain);
    rec.version = c->GetTransform()->ChangeVersion();
    rec.placed = true;
    // An empty mesh meets nothing and joins no list of the body, so it must not point at it either:
    // RemoveBody only clears the owners it lists, and a stale one would outlive the body.
    if (!rec.built.shape) return;
    rec.owner = body;
    // Must follow the line above, because the body's object is one of the places where listeners
    // are looked for.
    UpdateListened(rec, false);
    // A trigger has its own object even on a body, so it adds neither mass nor contact response to
    // it. Such colliders are finished here; solids of a body go on below.
    if (trigger || !body) {
        if (!rec.object) {
            rec.object = std::make_unique<btCollisionObject>();
            rec.object->setUserPointer(&rec);
            rec.object->setUserIndex(physics_detail::kTagCollider);
        }
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        rec.object->setCollisionFlags(flags);
        rec.object->setCollisionShape(rec.built.shape.get());
        rec.object->setFriction(kFriction);
        rec.object->setRestitution(0);
        rec.object->setWorldTransform(LiveShapePose(rec));
        world->addCollisionObject(rec.object.get(), btBroadphaseProxy::DefaultFilter,
                                  btBroadphaseProxy::AllFilter);
        rec.inWorld = true;
        if (body) {
            auto& list = body->triggers;
            // Lists stay sorted by id: with 3 and 8 present, 5 goes in before 8. Their order then
            // does not depend on the order in which colliders were resolved.
            list.insert(std::upper_bound(
                            list.begin(), list.end(), &rec,
                            [](const ColliderRecord* x, const ColliderRecord* y) { return x->id < y->id; }),
                        &rec);
        }
        // A new static solid may touch sleeping bodies, which have to wake to react to it.
        // Triggers push nothing, so they wake nobody.
        if (!body && !trigger) {
            btVector3 lo, hi;
            rec.object->getCollisionShape()->getAabb(rec.object->getWorldTransform(), lo, hi);
            WakeAround(lo, hi);
        }
        return;
    }
    auto& list = body->solids;
    list.insert(
        std::upper_bound(list.begin(), list.end(), &rec,
                         [](const ColliderRecord* x, const ColliderRecord* y) { return x->id < y->id; }),
        &rec);
    dirtyBodies.Add(body->id);  // the rebuild gives it its place in the compound
}

void PhysicsWorld::Impl::Flush() {
    // Colliders come first because resolving them marks bodies dirty, and those are then rebuilt
    // in the same pass. The loop runs again if that work queued more.
    while (!pendingColliders.Empty() || !dirtyBodies.Empty()) {
        ++queryChanges;
        // The sets are swapped out before the walk, so that work queued meanwhile lands in a fresh
        // set and does not disturb the iteration. The flushing members only lend their storage and
        // get it back afterwards.
        physics_detail::IdSet pending = std::move(flushingColliders);
        pending.Clear();
        pending.Swap(pendingColliders);
        for (int id : pending)
            if (ColliderRecord* rec = ColliderById(id)) Resolve(*rec);
        flushingColliders = std::move(pending);
        physics_detail::IdSet dirty = std::move(flushingBodies);
        dirty.Clear();
        dirty.Swap(dirtyBodies);
        // Ids are looked up anew, so a body that has gone in the meantime is passed over.
        for (int id : dirty)
            if (auto it = bodies.find(id); it != bodies.end()) RebuildBody(*it->second);
        flushingBodies = std::move(dirty);
    }
}

void PhysicsWorld::Impl::RebuildBody(BodyRecord& rec) {
    RigidBody* rb = rec.rb;
    btRigidBody* body = rec.body.get();
    const btTransform frame = BodyTransformPose(rec);
    const btTransform inverse = frame.inverse();
    float totalVolume = 0;
    Vector3 weighted{0, 0, 0};
    for (ColliderRecord* s : rec.solids) {
        // Poses are kept relative to the body's object, not yet to the centre of mass, which is
        // only known after this loop.
        s->relPose = inverse * LiveShapePose(*s);
        totalVolume += s->built.volume;
        weighted += FromBt(s->relPose.getOrigin()) * s->built.volume;
    }
    // An explicit centre wins, then the volume-weighted mean of the collider origins, then the
    // object's origin. Volumes 1 at x = 0 and 3 at x = 4 give x = 12 / 4 = 3.
    Vector3 com{0, 0, 0};
    if (rb->centerOfMassSet)
        com = rb->centerOfMass;
    else if (totalVolume > 0)
        com = weighted / totalVolume;

    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = &rec.empty;
    // A lone collider at the centre of mass is the body's shape itself; otherwise the colliders are
    // the children of a compound.
    const auto poseInBody = [&rec, &com](std::size_t i) {
        // Bullet puts a body's origin at its centre of mass, so each child is shifted by it: a
        // collider at x = 4 with the centre at x = 3 lies at x = 1.
        btTransform t = rec.solids[i]->relPose;
        t.setOrigin(t.getOrigin() - ToBt(com));
        return t;
    };
    if (rec.solids.size() == 1 && SamePose(poseInBody(0), btTransform::getIdentity())) {
        shape = rec.solids[0]->built.shape.get();
    } else if (!rec.solids.empty()) {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(rec.solids.size()));
        shape = compound.get();
    }
    // Inertia per kilogram about the centre of mass, each collider weighing by its volume.
    glm::mat3 inertia(0.0f);
    if (!rec.solids.empty()) {
        const float n = static_cast<float>(rec.solids.size());
        for (std::size_t i = 0; i < rec.solids.size(); ++i) {
            ColliderRecord* s = rec.solids[i];
            // A lone shape is used directly and has no offset; it still gets child index 0, by
            // which CarrierOf and Detach see that the body uses it.
            const btTransform local = compound ? poseInBody(i) : btTransform::getIdentity();
            if (compound) compound->addChildShape(local, s->built.shape.get());
            s->childIndex = static_cast<int>(i);
            // Volumes 1 and 3 give shares of 0.25 and 0.75. Without any volume the colliders share
            // equally, which avoids a division by zero.
            const float share = totalVolume > 0 ? s->built.volume / totalVolume : 1.0f / n;
            btVector3 li(0, 0, 0);
            s->built.shape->calculateLocalInertia(share, li);
            const glm::mat3 r = glm::mat3_cast(FromBt(local.getRotation()));
            // Turns the shape's own diagonal inertia from its axes into those of the body.
            const glm::mat3 own =
                r * glm::mat3(glm::vec3(li.x(), 0, 0), glm::vec3(0, li.y(), 0), glm::vec3(0, 0, li.z())) *
                glm::transpose(r);
            const Vector3 d = FromBt(local.getOrigin());
            // The second term is the parallel axis rule: a share of 0.5 at distance 2 along x adds
            // 0.5 * 4 = 2 about y and z and nothing about x.
            inertia += own + share * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
        }
        // Bullet takes the local inertia as a diagonal, so only those three entries go on. It also
        // reads zero as an axis that cannot turn, hence the lower bound.
        rec.unitInertia = glm::max(Vector3(inertia[0][0], inertia[1][1], inertia[2][2]), Vector3(1e-6f));
    } else {
        // Without solids there is nothing to derive an inertia from, so a fixed value keeps the
        // body able to turn.
        rec.unitInertia = Vector3(1.0f / 6);
    }

    // The order matters. The body leaves the world, which drops contacts made with the old shape,
    // and takes the new shape; only then are the old compound and the retired child shapes freed,
    // since nothing uses them any more.
    world->removeRigidBody(body);
    body->setCollisionShape(shape);
    rec.compound = std::move(compound);
    rec.retired.clear();
    rec.com = com;
    // Runs before the body is added again, because addRigidBody looks at the flags and the gravity
    // setting made there.
    ApplyBodySettings(rec);
    // Moves from the object's origin to the centre of mass, turned with the body: an unrotated
    // object at x = 10 with its centre at x = 3 puts the Bullet body at x = 13.
    const btTransform pose(frame.getRotation(), frame.getOrigin() + frame.getBasis() * ToBt(com));
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    world->addRigidBody(body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // A kinematic body is kept from sleeping. A dynamic one is woken, as its support or balance
    // may have changed.
    if (rb->IsKinematic())
        body->forceActivationState(DISABLE_DEACTIVATION);
    else
        body->activate(true);
    // The world-space inertia depends on the rotation, which was set only after ApplyBodySettings
    // had worked it out.
    body->updateInertiaTensor();
    rec.version = rb->GetTransform()->ChangeVersion();
}

void PhysicsWorld::Impl::ApplyBodySettings(BodyRecord& rec) {
    RigidBody* rb = rec.rb;
    btRigidBody* body = rec.body.get();
    // Only a body of several colliders needs its contact points stamped with the colliders' ids.
    int flags = body->getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (rec.solids.size() > 1) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (rb->IsKinematic()) {
        // Bullet marks a body of zero mass as static. The flags are therefore gathered in a local
        // value and written after the mass, where the kinematic flag replaces the static one.
        body->setMassProps(0, btVector3(0, 0, 0));
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        // The inertia is stored per kilogram, so a new mass needs no rebuild: 0.4 per kilogram
        // gives 4 for a mass of 10.
        body->setMassProps(rb->GetMass(), ToBt(rec.unitInertia * rb->GetMass()));
        flags &= ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    body->setCollisionFlags(flags);
    body->updateInertiaTensor();
    if (rb->GetUseGravity() && !rb->IsKinematic()) {
        // The flag decides whether Bullet gives the body the world's gravity when it is added or
        // the gravity changes. Without it, a body that wants no gravity would get it back at the
        // next rebuild.
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(ToBt(gravity));
    } else {
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
    const AxisLocks c = rb->GetConstraints();
    // The factors multiply what the solver applies on each axis, so a lock on x alone gives (0, 1,
    // 1).
    body->setLinearFactor(btVector3(HasLock(c, AxisLocks::LockMoveX) ? 0 : 1,
                                    HasLock(c, AxisLocks::LockMoveY) ? 0 : 1,
                                    HasLock(c, AxisLocks::LockMoveZ) ? 0 : 1));
    body->setAngularFactor(btVector3(HasLock(c, AxisLocks::LockTurnX) ? 0 : 1,
                                     HasLock(c, AxisLocks::LockTurnY) ? 0 : 1,
                                     HasLock(c, AxisLocks::LockTurnZ) ? 0 : 1));
    // Zero stands for no sweep. Otherwise the radius is half the shortest side of the bounds, at
    // least 0.01: bounds of 4 by 1 by 2 give 0.5.
    rec.ccdRadius = 0;
    if (rb->GetSweepMode() != SweepMode::Off && !rec.solids.empty()) {
        btVector3 lo, hi;
        body->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = (hi - lo) * 0.5f;
        rec.ccdRadius = std::max(0.01f, std::min({half.x(), half.y(), half.z()}));
    }
    // Turns off Bullet's own damping, so that it takes no speed from the body.
    body->setDamping(0, 0);
    body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    body->setFriction(kFriction);
    body->setRestitution(0);
}

// ---------------------------------------------------------------------------------------------
// Impl: the step

void PhysicsWorld::Impl::Step(float dt) {
    ++queryChanges;
    // The scan comes first because it looks for what was moved from outside. Flush then settles
    // shapes and owners, which the listener look-up relies on, and only after that are poses
    // pushed into finished bodies. Wheels run before the solver, so that what they do to their
    // bodies counts in this same step.
    poses.ScanTransforms(*this);
    Flush();
    UpdateAllListened();
    poses.PushBodyPoses(*this, dt);
    ++queryChanges;  // the pushed poses moved bodies' bounds: kept answers and the index are stale
    StepWheels(dt);
    stepper.Advance(*this, dt, poses);
    poses.WriteBack(*this);
    ++steps;
    ++queryChanges;
    // Contacts are collected in full before the first callback runs. Delivery comes last, so
    // listeners see transforms already written back.
    contacts.Collect(*this);
    contacts.Deliver(*this);
}

void PhysicsWorld::Impl::StepWheels(float dt) {
    if (wheels.empty()) return;
    // Wheels are attached again when the layout counter has moved, or when the parent chain of a
    // wheel differs from the one recorded. The loop ends at the first difference, as one is
    // enough.
    bool moved = wheelLayout != wheelLayoutSeen;
    for (std::size_t i = 0; i < wheels.size() && !moved; ++i)
        moved = ChainChanged(wheels[i].wheel->GetTransform(), wheels[i].chain);
    if (moved) AttachWheels();
    // The number of wheels on the same body goes along, for example 4 for a car; a wheel without a
    // body counts as one.
    for (const physics_detail::WheelEntry& e : wheels)
        e.wheel->Simulate(owner, e.body ? e.body->rb : nullptr, e.body ? e.body->wheels : 1, dt);
}

void PhysicsWorld::Impl::BodyJoined(const RigidBody& rb) {
    if (wheelLayout != wheelLayoutSeen) return;  // the wheels look again anyway
    const Transform* t = rb.GetTransform();
    // A new body matters to a wheel only if it sits on the wheel's own object or on a recorded
    // parent. One match is enough, since AttachWheels looks at all wheels.
    for (const physics_detail::WheelEntry& e : wheels)
        if (e.wheel->GetTransform() == t || std::find(e.chain.begin(), e.chain.end(), t) != e.chain.end()) {
            ++wheelLayout;
            return;
        }
}

void PhysicsWorld::Impl::BodyLeft(const BodyRecord& body) {
    if (wheelLayout != wheelLayoutSeen) return;
    // The entry would keep a pointer to a freed record. Raising the counter makes StepWheels
    // attach the wheels anew before it uses that pointer.
    for (const physics_detail::WheelEntry& e : wheels)
        if (e.body == &body) {
            ++wheelLayout;
            return;
        }
}

void PhysicsWorld::Impl::AttachWheels() {
    wheelLayoutSeen = wheelLayout;
    // Counts start from zero on all bodies, so that one which lost its wheels does not keep the
    // old number.
    for (auto& [id, body] : bodies) body->wheels = 0;
    for (physics_detail::WheelEntry& e : wheels) {
        RigidBody* rb = e.wheel->GetAttachedRigidBody();
        // A body registered elsewhere, or not at all, counts as none.
        e.body = rb && rb->world == &owner ? rb->record : nullptr;
        if (e.body) ++e.body->wheels;
        ParentChain(e.wheel->GetTransform(), e.chain);
    }
}

// ---------------------------------------------------------------------------------------------
// PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>(*this)) {}

// Defined here because destroying the Impl needs its full type.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Current() {
    return Engine::Instance().GetOrAddSystem<PhysicsWorld>();
}

void PhysicsWorld::FixedStep(float fixedDeltaTime) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values;
    // the second test catches infinity.
    if (!(fixedDeltaTime > 0) || !std::isfinite(fixedDeltaTime)) {
        Log::Error("PhysicsWorld: fixed step of " + std::to_string(fixedDeltaTime) + " s skipped");
        return;
    }
    impl->Step(fixedDeltaTime);
}

void PhysicsWorld::Shutdown() {
    // Clears the contacts while the records they refer to still exist. The new Impl is then made
    // before the old one is destroyed, and the old destructor unhooks the components. Settings
    // such as gravity and the layer rules start over.
    impl->contacts.Clear();
    impl = std::make_unique<Impl>(*this);
}

Vector3 PhysicsWorld::GetGravity() const {
    return impl->gravity;
}

void PhysicsWorld::SetGravity(const Vector3& value) {
    if (!Finite(value)) {
        Log::Warning("Physics: gravity is not a finite vector; kept the old value");
        return;
    }
    impl->gravity = value;
    // Bullet passes the new value only to bodies that are awake, so the loop below sets it on
    // sleeping ones too.
    impl->world->setGravity(ToBt(value));
    for (auto& [id, body] : impl->bodies)
        if (body->rb->GetUseGravity() && !body->rb->IsKinematic()) body->body->setGravity(ToBt(value));
}

void PhysicsWorld::IgnoreLayerPair(int layer1, int layer2, bool ignore) {
    // Proxies are made anew only when the rule really changed, because this makes the broadphase
    // find all pairs again.
    if (impl->layers.SetIgnored(layer1, layer2, ignore)) impl->RefreshAllProxies();
}

bool PhysicsWorld::LayerPairIgnored(int layer1, int layer2) const {
    return impl->layers.Ignored(layer1, layer2);
}

int PhysicsWorld::LayerContactMask(int layer) const {
    return impl->layers.ContactMask(layer);
}

void PhysicsWorld::IgnorePair(Collider* a, Collider* b, bool ignore) {
    if (!Object::IsAlive(a) || !Object::IsAlive(b)) {
        Log::Warning("Physics: IgnorePair needs two live colliders");
        return;
    }
    std::uint64_t x = a->GetInstanceId(), y = b->GetInstanceId();
    if (x > y) std::swap(x, y);
    // Both calls tell whether the set changed, so repeating the same request costs no refresh.
    const bool changed =
        ignore ? impl->ignoredPairs.insert({x, y}).second : impl->ignoredPairs.erase({x, y}) > 0;
    if (!changed) return;
    for (Collider* c : {a, b})
        if (c->record && c->world == this) impl->RefreshProxy(Impl::CarrierOf(*c->record));
}

bool PhysicsWorld::PairIgnored(Collider* a, Collider* b) const {
    if (!Object::IsAlive(a) || !Object::IsAlive(b)) return false;
    std::uint64_t x = a->GetInstanceId(), y = b->GetInstanceId();
    if (x > y) std::swap(x, y);
    return impl->ignoredPairs.contains({x, y});
}

bool PhysicsWorld::QueriesSeeTriggers() const {
    return impl->queriesSeeTriggers;
}
void PhysicsWorld::SetQueriesSeeTriggers(bool value) {
    impl->queriesSeeTriggers = value;
}
bool PhysicsWorld::AutoPushPoses() const {
    return impl->autoPushPoses;
}
void PhysicsWorld::SetAutoPushPoses(bool value) {
    impl->autoPushPoses = value;
}

void PhysicsWorld::PushPoses() {
    ++impl->queryChanges;
    // Does the part of a step that brings in outside changes, in the same order, but advances no
    // time and delivers no contacts.
    impl->poses.ScanTransforms(*impl);
    impl->Flush();
    impl->poses.PushTeleported(*impl);
}

bool PhysicsWorld::QueryShortcuts() const {
    return impl->queryShortcuts;
}
void PhysicsWorld::SetQueryShortcuts(bool value) {
    impl->queryShortcuts = value;
}

int PhysicsWorld::BodyCount() const {
    return static_cast<int>(impl->bodies.size());
}
int PhysicsWorld::ColliderCount() const {
    return static_cast<int>(impl->colliders.size());
}
long PhysicsWorld::StepCount() const {
    return impl->steps;
}

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::AddCollider(Collider* collider) {
    ++impl->queryChanges;
    if (collider->record) return;
    auto rec = std::make_unique<ColliderRecord>();
    rec->id = impl->nextId++;
    rec->world = impl.get();
    rec->collider = collider;
    rec->handle = collider;
    collider->world = this;
    collider->record = rec.get();
    // Adding only registers the collider. Its shape and owner are worked out at the next flush,
    // when the whole object tree may be in place.
    impl->pendingColliders.Add(rec->id);
    impl->colliderIndex.emplace(rec->id, rec.get());
    impl->colliderOrder.push_back(rec.get());  // ids only grow, so the list stays in id order
    // Ownership moves into the map last. The record itself stays where it is, so the raw pointers
    // handed out above remain valid.
    impl->colliders.emplace(rec->id, std::move(rec));
}

void PhysicsWorld::RemoveCollider(Collider* collider) {
    ++impl->queryChanges;
    ColliderRecord* rec = collider->record;
    if (!rec) {
        collider->world = nullptr;
        return;
    }
    // Detach needs the record intact, so it runs first. A shape still used by a body goes to that
    // body and outlives the record until the rebuild.
    impl->Detach(*rec);
    impl->contacts.Forget(rec->id);
    impl->pendingColliders.Remove(rec->id);
    collider->world = nullptr;
    collider->record = nullptr;
    impl->colliderIndex.erase(rec->id);
    std::erase(impl->colliderOrder, rec);
    impl->colliders.erase(rec->id);
}

void PhysicsWorld::ColliderChanged(Collider* collider) {
    ++impl->queryChanges;
    // Only the id is queued; the shape is compared and built at the next flush.
    if (collider->record) impl->pendingColliders.Add(collider->record->id);
}

void PhysicsWorld::ForgetCollider(Collider* collider) {
    const std::uint64_t id = collider->GetInstanceId();
    // RemoveCollider leaves the ignored pairs alone, so they hold again when a collider is added
    // back. This call is what drops them.
    std::erase_if(impl->ignoredPairs, [id](const auto& p) { return p.first == id || p.second == id; });
}

void PhysicsWorld::AddBody(RigidBody* rb) {
    ++impl->queryChanges;
    if (rb->record) return;
    auto rec = std::make_unique<BodyRecord>();
    rec->id = impl->nextId++;
    rec->rb = rb;
    rec->handle = rb;
    // The body starts with its empty shape and no motion state, so Bullet does not read or write
    // poses on its own. Mass and inertia are set again by RebuildBody.
    btRigidBody::btRigidBodyConstructionInfo info(rb->GetMass(), nullptr, &rec->empty, btVector3(1, 1, 1));
    rec->body = std::make_unique<btRigidBody>(info);
    rec->body->setUserPointer(rec.get());
    rec->body->setUserIndex(physics_detail::kTagBody);
    rb->world = this;
    rb->record = rec.get();
    BodyRecord* raw = rec.get();
    impl->bodyOrder.push_back(raw);
    impl->bodies.emplace(rec->id, std::move(rec));
    impl->BodyJoined(*rb);
    // Puts the body into the world without any solids yet; its colliders join at the next flush.
    impl->RebuildBody(*raw);
    if (!rb->IsKinematic()) {
        // Hands over the velocities held by the component, where RemoveBody stores them, so a body
        // that is taken out and put back keeps moving.
        raw->body->setLinearVelocity(ToBt(rb->velocity));
        raw->body->setAngularVelocity(ToBt(rb->angularVelocity));
    }
    // Colliders on the object and below may belong to this body now.
    for (Collider* c : rb->GetSceneObject()->CollectInTree<Collider>())
        if (c->record && c->world == this) impl->pendingColliders.Add(c->record->id);
}

void PhysicsWorld::RemoveBody(RigidBody* rb) {
    ++impl->queryChanges;
    BodyRecord* rec = rb->record;
    if (!rec) {
        rb->world = nullptr;
        return;
    }
    btRigidBody* body = rec->body.get();
    if (!rb->IsKinematic()) {
        // Must be read before the Bullet body is destroyed. For a kinematic body the component's
        // values are left alone.
        rb->velocity = FromBt(body->getLinearVelocity());
        rb->angularVelocity = FromBt(body->getAngularVelocity());
    }
    impl->RemoveFromWorld(body);
    // Its colliders find their new owner (or become static) at the next flush.
    for (auto* list : {&rec->solids, &rec->triggers})
        for (ColliderRecord* c : *list) {
            // True only for triggers, as solids have no object of their own. Clearing the child
            // index below also keeps Detach from handing the shape to a body that is gone.
            if (c->inWorld) {
                impl->RemoveFromWorld(c->object.get());
                c->inWorld = false;
            }
            c->owner = nullptr;
            c->childIndex = -1;
            impl->pendingColliders.Add(c->id);
        }
    impl->dirtyBodies.Remove(rec->id);
    // Compares addresses with the wheels' entries, so it has to come before the record is freed.
    impl->BodyLeft(*rec);
    rb->world = nullptr;
    rb->record = nullptr;
    std::erase(impl->bodyOrder, rec);
    impl->bodies.erase(rec->id);
}

void PhysicsWorld::BodyChanged(RigidBody* rb, int what) {
    ++impl->queryChanges;
    BodyRecord* rec = rb->record;
    if (!rec) return;
    using namespace physics_detail;
    if (what & (kChangeKinematic | kChangeCenterOfMass)) {
        // Queued collider changes are settled first, so that the rebuild works with the current
        // solids.
        impl->Flush();
        impl->RebuildBody(*rec);
        if (what & kChangeKinematic) {
            // Speed does not carry over a switch in either direction: the body starts from rest.
            rec->body->setLinearVelocity(btVector3(0, 0, 0));
            rec->body->setAngularVelocity(btVector3(0, 0, 0));
        }
    } else if (what & (kChangeMass | kChangeGravity | kChangeConstraints | kChangeCcd)) {
        // These settings leave the shapes alone, so the cheaper call is enough; the branch above
        // already includes it through RebuildBody.
        impl->ApplyBodySettings(*rec);
        if (!rb->IsKinematic()) rec->body->activate(true);
    }
    if (what & kChangeDetect) {
        // The broadphase must filter the pairs again. Triggers have proxies of their own, so the
        // body's refresh does not cover them.
        impl->RefreshProxy(rec->body.get());
        for (ColliderRecord* t : rec->triggers) impl->RefreshProxy(t->object.get());
    }
    if (what & kChangePose) {
        const Transform* t = rb->GetTransform();
        impl->poses.SetBodyPose(*impl, *rec, t->GetPosition(), t->GetRotation(), true);
        // Records the version of the pose just handed over, which the simulation now has.
        rec->version = t->ChangeVersion();
    }
}

void PhysicsWorld::AddWheel(WheelCollider* wheel) {
    if (wheel->world) return;
    wheel->world = this;
    wheel->registrationId = impl->nextId++;
    // The entry starts without a body or parent chain; the raised counter makes the next step fill
    // in both.
    impl->wheels.push_back({wheel, nullptr, {}});
    ++impl->wheelLayout;
}

void PhysicsWorld::RemoveWheel(WheelCollider* wheel) {
    if (wheel->world != this) return;
    std::erase_if(impl->wheels, [wheel](const physics_detail::WheelEntry& e) { return e.wheel == wheel; });
    // The remaining wheels must be counted again, since the number on each body goes into
    // Simulate.
    ++impl->wheelLayout;
    wheel->world = nullptr;
}

}  // namespace engine
