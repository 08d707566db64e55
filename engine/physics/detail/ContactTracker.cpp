/*
 * Turns the simulation's contact manifolds into enter, stay and exit events and hands each event
 * to the listeners on both colliders' sides. Collect gathers the touching points, groups them by
 * pair and merges the sorted pairs with those of the step before. Deliver then walks the events;
 * each refers to its points by an index range in `contacts`, so it belongs after the Collect that
 * filled them. What carries over between steps is `touching`: Collect replaces it, Seed adds to it
 * and Forget takes from it, and it must stay sorted by key for the merge to work.
 */
#include "engine/physics/detail/ContactTracker.h"

#include <algorithm>

#include "engine/core/ComponentCast.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/ICollisionListener.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::physics_detail {
namespace {

// Solid contacts count from this close; trigger contacts only while the shapes overlap.
constexpr float kContactOffset = 0.01f;

// The first id fills the high half, so keys sort by first id, then second: ids 3 and 7 give
// 0x0000000300000007. The casts through 32 bits keep a negative second id from spreading its sign
// over the first.
std::uint64_t PairKey(int a, int b) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}

bool Carries(const ColliderRecord& rec, const btCollisionObject* object) {
    return PhysicsWorld::Impl::CarrierOf(rec) == object;
}

// A collider without a body counts as standing still.
Vector3 VelocityOf(const BodyRecord* body) {
    return body ? body->preStepVelocity : Vector3(0, 0, 0);
}

// The one collider an object carries; none for a body of several, whose points carry the ids.
ColliderRecord* LoneCollider(const btCollisionObject* object, bool& several) {
    several = false;
    if (ColliderRecord* c = PhysicsWorld::Impl::ColliderOfObject(object)) return c;
    if (BodyRecord* b = PhysicsWorld::Impl::BodyOfObject(object)) {
        if (b->solids.size() == 1) return b->solids.front();
        several = b->solids.size() > 1;
    }
    // Null with `several` false means the object carries no collider at all, and ForEachTouch
    // passes over its manifold.
    return nullptr;
}

// Whether some collider the object carries has a listener.
bool Listened(const btCollisionObject* object) {
    if (const ColliderRecord* c = PhysicsWorld::Impl::ColliderOfObject(object)) return c->listened;
    if (const BodyRecord* b = PhysicsWorld::Impl::BodyOfObject(object))
        for (const ColliderRecord* s : b->solids)
            if (s->listened) return true;
    return false;
}

// Calls visit(a, b, trigger, normal, point) for every touching point of the manifolds between two
// objects of which one carries a listened collider, with a before b in id order and the normal
// from b toward a.
template <class Visit>
void ForEachTouch(PhysicsWorld::Impl& world, Visit&& visit) {
    btDispatcher* dispatcher = world.world->getDispatcher();
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        const btCollisionObject* body0 = m->getBody0();
        const btCollisionObject* body1 = m->getBody1();
        if (n == 0 || (!Listened(body0) && !Listened(body1))) continue;
        bool several0 = false, several1 = false;
        ColliderRecord* lone0 = LoneCollider(body0, several0);
        ColliderRecord* lone1 = LoneCollider(body1, several1);
        if ((!lone0 && !several0) || (!lone1 && !several1)) continue;
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            Vector3 normal = FromBt(pt.m_normalWorldOnB);  // from body1 toward body0
            ColliderRecord* a = lone0;
            ColliderRecord* b = lone1;
            if (!a || !b) {
                // Once either side carries several colliders, both are looked up by the ids in the
                // point, even the side that has just one.
                a = world.ColliderById(pt.m_index0);
                b = world.ColliderById(pt.m_index1);
                if (!a || !b || a == b) continue;
                // The ids in a point may stand the other way round from the manifold's bodies. The
                // normal points toward body0, so `a` has to be the collider on body0 before the
                // normal means anything; ids that fit neither way round are dropped below.
                if (!Carries(*a, body0)) {
                    std::swap(a, b);
                    normal = -normal;
                }
                if (!Carries(*a, body0) || !Carries(*b, body1)) continue;
            }
            if (a == b || (!a->listened && !b->listened)) continue;
            const bool trigger = a->trigger || b->trigger;
            // A gap of 0.005 counts as touching for a solid pair but not for a trigger pair.
            if (pt.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
            // Swapping the colliders turns the normal too, so it still runs from `b` toward `a`.
            // With the ids in order, a pair has the same key whichever body the manifold lists
            // first.
            if (a->id > b->id) {
                std::swap(a, b);
                normal = -normal;
            }
            visit(*a, *b, trigger, normal, pt);
        }
    }
}

}  // namespace

bool ListenerList::Refresh(const SceneObject* ownObject, const SceneObject* bodyObject) {
    const std::uint64_t now = ICollisionListener::Generation();
    // Without `found`, a first call with no objects and a generation of 0 would match the initial
    // fields and pass for a lookup already done.
    if (found && now == generation && ownObject == own && bodyObject == body) return !entries.empty();
    found = true;
    generation = now;
    own = ownObject;
    body = bodyObject;
    entries.clear();
    for (const SceneObject* object : {ownObject, bodyObject}) {
        if (!object) continue;
        for (const auto& c : object->Components())
            if (auto* listener = ComponentCast::To<ICollisionListener>(c.get()))
                entries.push_back({c.get(), listener, object == bodyObject});
    }
    return !entries.empty();
}

void ContactTracker::Collect(PhysicsWorld::Impl& world) {
    points.clear();
    ForEachTouch(world, [this](const ColliderRecord& a, const ColliderRecord& b, bool trigger,
                               const Vector3& normal, const btManifoldPoint& pt) {
        // The simulation gives one position on each surface; listeners get the point halfway
        // between them.
        const Vector3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
        points.push_back({PairKey(a.id, b.id),
                          points.size(),
                          a.id,
                          b.id,
                          trigger,
                          {point, normal, pt.getDistance(), pt.getAppliedImpulse()}});
    });
    // Sorted in place: a stable sort would take scratch memory every step.
    std::sort(points.begin(), points.end(), [](const Point& x, const Point& y) {
        // Ties go by arrival order, so no two points compare equal and the unstable sort has only
        // one possible result.
        return x.key != y.key ? x.key < y.key : x.order < y.order;
    });

    // Group the points by pair; the contacts of pair k are [starts[k], starts[k + 1]).
    std::vector<Pair>& next = nextTouching;
    std::vector<std::size_t>& starts = pairStarts;
    next.clear();
    starts.clear();
    contacts.clear();
    for (const Point& p : points) {
        // The points are sorted, so a changed key is enough to open a new pair. Three points with
        // keys K, K, L give two pairs and, with the closing entry, starts of 0, 2, 3.
        if (next.empty() || next.back().key != p.key) {
            next.push_back({p.key, p.a, p.b, p.trigger});
            starts.push_back(contacts.size());
        }
        contacts.push_back(p.contact);
    }
    // Closes the last pair's range, so that starts[j + 1] exists for every pair.
    starts.push_back(contacts.size());

    events.clear();
    // Triggers first, then solid contacts; within each, pair order.
    for (const bool triggers : {true, false}) {
        std::size_t i = 0, j = 0;
        // Merges two lists sorted by key: a key in both is a stay, one only in the old list an
        // exit, one only in the new list an enter. Old keys 1, 3 and new keys 1, 4 give stay 1,
        // exit 3, enter 4. Each pass walks both lists in full and adds only its own kind of pair.
        while (i < touching.size() || j < next.size()) {
            const bool same = i < touching.size() && j < next.size() && touching[i].key == next[j].key;
            const bool takeOld =
                !same && (j >= next.size() || (i < touching.size() && touching[i].key < next[j].key));
            if (same) {
                if (next[j].trigger == triggers)
                    AddEvent(world, Kind::Stay, next[j], starts[j], starts[j + 1]);
                ++i, ++j;
            } else if (takeOld) {
                if (touching[i].trigger == triggers) AddEvent(world, Kind::Exit, touching[i], 0, 0);
                ++i;
            } else {
                if (next[j].trigger == triggers)
                    AddEvent(world, Kind::Enter, next[j], starts[j], starts[j + 1]);
                ++j;
            }
        }
    }
    // The old list's memory moves to `nextTouching`, which the next Collect clears and fills
    // again.
    touching.swap(next);
}

void ContactTracker::AddEvent(PhysicsWorld::Impl& world, Kind kind, const Pair& pair, std::size_t first,
                              std::size_t last) {
    ColliderRecord* a = world.ColliderById(pair.a);
    ColliderRecord* b = world.ColliderById(pair.b);
    // An id that no longer finds a record drops the whole event, for the other collider as well.
    if (!a || !b) return;
    // Resting bodies that sleep report no stays.
    if (kind == Kind::Stay && !PhysicsWorld::Impl::BodyActive(a->owner) &&
        !PhysicsWorld::Impl::BodyActive(b->owner))
        return;
    // Events hold handles and copied velocities rather than records, because a listener called for
    // an earlier event may destroy what a later one names.
    events.push_back({kind, pair.trigger, a->handle, b->handle, pair.a, pair.b,
                      a->owner ? a->owner->handle : Handle<RigidBody>(),
                      b->owner ? b->owner->handle : Handle<RigidBody>(), VelocityOf(a->owner),
                      VelocityOf(b->owner), first, last});
}

void ContactTracker::Deliver(PhysicsWorld::Impl& world) {
    std::vector<Event> batch = std::move(delivering);
    batch.clear();
    // Leaves `events` empty before any listener runs, so a second Deliver without a Collect
    // between them calls nobody.
    batch.swap(events);
    for (const Event& e : batch) {
        DeliverSide(world, e, false);
        DeliverSide(world, e, true);
    }
    batch.clear();
    delivering = std::move(batch);
}

void ContactTracker::DeliverSide(PhysicsWorld::Impl& world, const Event& e, bool second) {
    const Handle<Collider>& self = second ? e.b : e.a;
    const Handle<Collider>& other = second ? e.a : e.b;
    if (!self || !other) return;
    const Handle<RigidBody>& selfBody = second ? e.bodyB : e.bodyA;
    const Handle<RigidBody>& otherBody = second ? e.bodyA : e.bodyB;

    // Listeners on the collider's object, then on its rigidBody's object.
    SceneObject* own = self->GetSceneObject();
    SceneObject* bodyObject = selfBody ? selfBody->GetSceneObject() : nullptr;
    // With the body on the collider's own object, keeping both would find each listener twice and
    // call it twice.
    if (bodyObject == own) bodyObject = nullptr;
    ColliderRecord* rec = world.ColliderById(second ? e.idB : e.idA);
    // The id alone is not enough: the record must still belong to this very collider, or its
    // cached listeners would be those of another one.
    ListenerList& list = rec && rec->collider == self.Get() ? rec->listeners : unregistered;
    list.Refresh(own, bodyObject);
    // The listeners are copied out, since a callback may lead to a Refresh that rebuilds the list.
    // Whether an object is active is settled here, before the first of them is called.
    std::vector<ListenerList::Entry> called = std::move(calls);
    called.clear();
    for (const ListenerList::Entry& entry : list.Entries())
        if ((entry.onBody ? bodyObject : own)->IsActiveInTree()) called.push_back(entry);
    if (!called.empty()) Call(e, second, self, other, otherBody, called);
    called.clear();
    calls = std::move(called);
}

void ContactTracker::Call(const Event& e, bool second, const Handle<Collider>& self,
                          const Handle<Collider>& other, const Handle<RigidBody>& otherBody,
                          const std::vector<ListenerList::Entry>& listeners) {
    Collision c = std::move(collision);  // left empty by the last call
    c.impulse = Vector3(0, 0, 0);
    c.relativeVelocity = Vector3(0, 0, 0);
    if (!e.trigger) {
        c.collider = other;
        c.rigidBody = otherBody;
        SceneObject* hitObject = otherBody ? otherBody->GetSceneObject() : other->GetSceneObject();
        c.sceneObject = hitObject;
        c.transform = hitObject->GetTransform();
        // Stored normals point toward the first collider. The second side gets them turned, so
        // each listener sees normals and impulse pointing toward its own collider.
        const float sign = second ? -1.0f : 1.0f;
        // The other side's velocity less one's own: with A moving at 2 and B at -1 along an axis,
        // A's listeners get -3 and B's get 3.
        c.relativeVelocity = second ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
        // Exit events carry the empty range 0 to 0, so their listeners get no contacts and a zero
        // impulse.
        for (std::size_t i = e.first; i < e.last; ++i) {
            const Contact& point = contacts[i];
            c.contacts.push_back({point.point, point.normal * sign, point.separation, self, other});
            c.impulse += point.normal * (sign * point.impulse);
        }
    }
    for (const ListenerList::Entry& entry : listeners) {
        // A listener may have destroyed either collider, or the next listener.
        if (!self || !other) break;
        // `listener` is a bare pointer into the component, so the handle has to be tested before
        // each use.
        if (!entry.component) continue;
        ICollisionListener* listener = entry.listener;
        Collider* otherCollider = other.Get();
        switch (e.kind) {
            case Kind::Enter:
                e.trigger ? listener->OnZoneEnter(otherCollider) : listener->OnContactBegin(c);
                break;
            case Kind::Stay:
                e.trigger ? listener->OnZoneHold(otherCollider) : listener->OnContactHold(c);
                break;
            case Kind::Exit:
                e.trigger ? listener->OnZoneLeave(otherCollider) : listener->OnContactEnd(c);
                break;
        }
    }
    // Kept for its room only: no handle outlives the call.
    c.contacts.clear();
    c.collider.Reset();
    c.rigidBody.Reset();
    c.sceneObject.Reset();
    c.transform.Reset();
    collision = std::move(c);
}

// The colliders must already be marked as listened, or ForEachTouch may pass over their manifolds.
void ContactTracker::Seed(PhysicsWorld::Impl& world, const std::vector<int>& colliderIds) {
    std::vector<Pair> found;
    ForEachTouch(world, [&](const ColliderRecord& a, const ColliderRecord& b, bool trigger, const Vector3&,
                            const btManifoldPoint&) {
        const auto named = [&colliderIds](int id) {
            return std::find(colliderIds.begin(), colliderIds.end(), id) != colliderIds.end();
        };
        if (named(a.id) || named(b.id)) found.push_back({PairKey(a.id, b.id), a.id, b.id, trigger});
    });
    const auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
    for (const Pair& p : found) {
        // `found` holds a pair once for each of its points; searching before each insert keeps a
        // single copy and the key order that Collect's merge needs.
        auto at = std::lower_bound(touching.begin(), touching.end(), p, byKey);
        if (at == touching.end() || at->key != p.key) touching.insert(at, p);
    }
}

void ContactTracker::Forget(int colliderId) {
    // The id can be either half of the key, so the whole list is searched; erasing leaves the rest
    // in order.
    std::erase_if(touching, [colliderId](const Pair& p) { return p.a == colliderId || p.b == colliderId; });
}

void ContactTracker::Clear() {
    // With no pairs remembered, whatever still touches at the next Collect begins again with an
    // enter.
    touching.clear();
    points.clear();
    contacts.clear();
    events.clear();
}

}  // namespace engine::physics_detail
