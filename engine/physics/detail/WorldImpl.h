#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/BoxCastCache.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/IdSet.h"
#include "engine/physics/detail/LayerMatrix.h"
#include "engine/physics/detail/PoseSync.h"
#include "engine/physics/detail/QueryIndex.h"
#include "engine/physics/detail/ShapeBuilder.h"
#include "engine/physics/detail/Stepper.h"
#include "engine/physics/detail/SweepScratch.h"

// The simulation side of the physics world. Everything here runs on the main thread.
namespace engine::physics_detail {

// What RigidBody setters report to the world.
enum BodyChange : int {
    kChangeKinematic = 1,
    kChangeMass = 2,
    kChangeGravity = 4,
    kChangeConstraints = 8,
    kChangeCcd = 16,
    kChangeDetect = 32,
    kChangeCenterOfMass = 64,
    kChangePose = 128,
};

// Tags in btCollisionObject::getUserIndex: what its user pointer is.
enum ObjectTag : int { kTagCollider = 1, kTagBody = 2 };

struct BodyRecord;

// A registered collider: its built shape and where it sits in the simulation. Solid colliders of a
// rigidBody are children of the body's compound shape, or the body's shape itself when it is the
// only one and sits at the centre of mass; static solids and every trigger have a collision object
// of their own.
struct ColliderRecord {
    int id = 0;  // registration order; orders pairs and events
    PhysicsWorld::Impl* world = nullptr;
    Collider* collider = nullptr;
    Handle<Collider> handle;
    BodyRecord* owner = nullptr;
    bool placed = false;  // resolved at least once
    bool trigger = false;
    int layer = 0;
    bool listened = false;   // a collision listener on its object or its rigidBody's object
    ListenerList listeners;  // those listeners, looked up again only when they may have changed
    ColliderGeometry geometry;
    Vector3 scale{1, 1, 1};
    bool convexOnly = false;
    BuiltShape built;
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;
    int childIndex = -1;
    btTransform relPose = btTransform::getIdentity();  // shape pose in the owner's transform frame
    std::uint64_t version = 0;
    std::vector<const Transform*> chain;  // parents when last resolved
};

// A registered rigidBody and its simulation body.
struct BodyRecord {
    int id = 0;
    RigidBody* rb = nullptr;
    Handle<RigidBody> handle;
    // Shapes of colliders that left the compound; it points at them until the next rebuild.
    std::vector<BuiltShape> retired;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;  // none when a lone collider is the shape
    btEmptyShape empty;
    std::vector<ColliderRecord*> solids;  // compound children, in id order
    std::vector<ColliderRecord*> triggers;
    Vector3 com{0, 0, 0};                               // centre of mass in the transform's frame
    Vector3 unitInertia{1.0f / 6, 1.0f / 6, 1.0f / 6};  // inertia tensor diagonal per kilogram
    std::uint64_t version = 0;
    bool teleported = false;
    bool movedKinematically = false;
    bool wasActive = false;
    Vector3 preStepVelocity{0, 0, 0};
    btVector3 frozenOrigin{0, 0, 0};
    btQuaternion frozenRotation = btQuaternion::getIdentity();
    float ccdRadius = 0;  // continuous detection: the sweep radius, 0 when discrete
    int wheels = 0;       // wheel colliders that push this body
};

// A wheel and the body it pushes, found again only when bodies or wheels come and go or the
// wheel's parents change.
struct WheelEntry {
    WheelCollider* wheel = nullptr;
    BodyRecord* body = nullptr;
    std::vector<const Transform*> chain;  // the wheel's parents when the body was found
};

// Which colliders a query may report.
struct QueryFilter {
    int layerMask = ~0;
    bool hitTriggers = true;
    const BodyRecord* skipBody = nullptr;  // the colliders of this body are left out
    // Hits on colliders that report this body as theirs are left out too, such as a part still
    // waiting to join it.
    const RigidBody* skipAttached = nullptr;

    bool Accepts(const ColliderRecord& rec) const;
    // A hit that skipAttached's body counts as its own.
    bool CountsAsSkipped(const ColliderRecord& rec) const;
};

}  // namespace engine::physics_detail

namespace engine {

struct PhysicsWorld::Impl {
    using ColliderRecord = physics_detail::ColliderRecord;
    using BodyRecord = physics_detail::BodyRecord;

    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    PhysicsWorld& owner;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btOverlapFilterCallback> filter;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    std::map<int, std::unique_ptr<ColliderRecord>> colliders;
    std::unordered_map<int, ColliderRecord*> colliderIndex;  // the same records, for lookups by id
    std::map<int, std::unique_ptr<BodyRecord>> bodies;
    // The same records in id order, for the walks of every step.
    std::vector<ColliderRecord*> colliderOrder;
    std::vector<BodyRecord*> bodyOrder;
    std::vector<physics_detail::WheelEntry> wheels;  // in registration order
    std::uint64_t wheelLayout = 0;                   // bumped when bodies or wheels come and go
    std::uint64_t wheelLayoutSeen = ~std::uint64_t{0};
    std::uint64_t listenerGeneration = 0;  // ICollisionListener::Generation() when last looked at
    std::vector<int> newlyListened;        // colliders that gained a listener since the last step
    int nextId = 1;
    physics_detail::IdSet pendingColliders;
    physics_detail::IdSet dirtyBodies;
    // Flush takes the two lists above out into these while it works, so neither allocates anew.
    physics_detail::IdSet flushingColliders;
    physics_detail::IdSet flushingBodies;

    physics_detail::LayerMatrix layers;
    std::set<std::pair<std::uint64_t, std::uint64_t>> ignoredPairs;  // collider instance ids
    Vector3 gravity{0, -9.81f, 0};
    bool queriesSeeTriggers = true;
    bool autoPushPoses = false;
    long steps = 0;
    // Moves whenever a query could get another answer; kept answers are good while it stays.
    std::uint64_t queryChanges = 0;
    // Off: box casts run the library's own sweep, uncached (the answers are the same).
    bool queryShortcuts = true;
    physics_detail::BoxCastCache boxCasts;
    physics_detail::QueryIndex queryIndex;  // finds what rays and casts meet, in place of the tree walk
    // Room every box cast reuses; CastBox answers in it.
    physics_detail::SweepScratch sweepScratch;
    physics_detail::PoseSync poses;
    physics_detail::Stepper stepper;
    physics_detail::ContactTracker contacts;

    // Who meets whom.
    bool PairAllowed(const ColliderRecord& a, const ColliderRecord& b) const;
    bool ObjectsMayTouch(const btCollisionObject* a, const btCollisionObject* b, bool checkLayers) const;
    static ColliderRecord* ColliderOfObject(const btCollisionObject* object);
    static BodyRecord* BodyOfObject(const btCollisionObject* object);
    static ColliderRecord* ColliderOfWrapper(const btCollisionObjectWrapper* wrapper);
    ColliderRecord* ColliderById(int id) const;
    // The object that carries a collider in the simulation (its own, or its body's).
    static btCollisionObject* CarrierOf(const ColliderRecord& rec);
    static btTransform ShapeWorldTransform(const ColliderRecord& rec);
    // A solid collider's pose in its body's simulation frame.
    static btTransform ChildPose(const BodyRecord& body, const ColliderRecord& rec);
    static bool BodyActive(const BodyRecord* body);

    // Structure.
    void Flush();
    void Resolve(ColliderRecord& rec);
    void Detach(ColliderRecord& rec);
    void RebuildBody(BodyRecord& body);
    void ApplyBodySettings(BodyRecord& body);
    BodyRecord* FindOwner(const Collider* collider) const;
    void RefreshProxy(btCollisionObject* object);
    // A static or kinematic object moved: its box now, and not again in the coming step.
    void RefreshStaticBox(btCollisionObject* object);
    void RefreshAllProxies();
    void WakeAround(const btVector3& aabbMin, const btVector3& aabbMax);
    void RemoveFromWorld(btCollisionObject* object);
    // Looks for listeners again; `seed` lets a collider that gains one keep the pairs it touches.
    void UpdateListened(ColliderRecord& rec, bool seed);
    void UpdateAllListened();

    // The step.
    void Step(float dt);
    void StepWheels(float dt);
    void AttachWheels();
    // A body came or went: the wheels look for their bodies again only when it sits on a wheel's
    // object or above it, or was a wheel's body. Bullets and other bodies come and go all race.
    void BodyJoined(const RigidBody& rb);
    void BodyLeft(const BodyRecord& body);

    // Queries (WorldQueries.cpp).
    using QueryFilter = physics_detail::QueryFilter;
    using Hit = physics_detail::QueryHit;
    void PrepareQuery();
    QueryFilter MakeFilter(int layerMask, TriggerRule triggers) const;
    // Every hit, nearest first.
    std::vector<Hit> CastRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                             const QueryFilter& accept);
    // The nearest hit only; allocates nothing.
    bool ClosestRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                    const QueryFilter& accept, Hit& hit);
    // Every hit, nearest first; or, given `nearestMasks` (at most BoxCastKey::kMaxNearestMasks), the
    // nearest hit that each mask takes, one for each (none: a hit without a collider), found without
    // testing what lies beyond them. Each is the first of every hit its mask alone would give. The
    // answer is the world's to keep: good until the next cast.
    const std::vector<Hit>& CastBox(const Vector3& center, const Vector3& halfExtents,
                                    const Vector3& direction, const Quaternion& orientation,
                                    float maxDistance, const QueryFilter& accept,
                                    std::span<const int> nearestMasks = {});
    // Colliders whose simulation bounds meet a box cast's whole path; no narrow phase.
    void BoxCandidates(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                       const Quaternion& orientation, float maxDistance, const QueryFilter& accept,
                       std::vector<Collider*>& out);
    std::vector<ColliderRecord*> Overlap(btCollisionShape& shape, const btTransform& pose,
                                         const QueryFilter& accept);
    static RayHit ToRaycastHit(const Hit& hit);
};

}  // namespace engine
