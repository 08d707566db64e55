#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
class Collider;
class Component;
class ICollisionListener;
class RigidBody;
class SceneObject;
}  // namespace engine

namespace engine::physics_detail {

// The collision listeners of a collider's object, then of its rigidBody's object, found once: the
// components are looked through again only when listeners come or go anywhere or the collider
// sits on other objects, not for every contact of every step.
class ListenerList {
public:
    struct Entry {
        Handle<Component> component;  // the listener reads as none once this is gone
        ICollisionListener* listener = nullptr;
        bool onBody = false;  // on the rigidBody's object rather than the collider's own
    };

    // Looks the listeners up again when they may have changed; true when there is any. `body` is
    // none when the rigidBody sits on `own` itself or there is none.
    bool Refresh(const SceneObject* own, const SceneObject* body);
    const std::vector<Entry>& Entries() const { return entries; }

private:
    const SceneObject* own = nullptr;
    const SceneObject* body = nullptr;
    std::uint64_t generation = 0;  // ICollisionListener::Generation() when looked up
    bool found = false;            // looked up at least once
    std::vector<Entry> entries;
};

// Turns the touching collider pairs of each step into enter, stay and exit calls. Pairs are keyed
// by the two colliders' registration ids, so the calls come in the same order on every run. Only
// pairs with a listened collider are followed: manifolds between two objects nobody listens to are
// passed over whole.
class ContactTracker {
public:
    // After a step: reads the touching pairs out of the simulation and works out the events.
    void Collect(PhysicsWorld::Impl& world);
    // Calls the listeners for the events of the last Collect.
    void Deliver(PhysicsWorld::Impl& world);
    // Colliders that just gained a listener: the pairs they touched at the last step count as
    // touching already, so they go on with stays.
    void Seed(PhysicsWorld::Impl& world, const std::vector<int>& colliderIds);
    // A collider left the world: its pairs end without an exit call.
    void Forget(int colliderId);
    void Clear();

private:
    // A contact point seen from the pair's first collider.
    struct Contact {
        Vector3 point;
        Vector3 normal;  // from the second collider toward the first
        float separation;
        float impulse;
    };
    struct Pair {
        std::uint64_t key = 0;
        int a = 0, b = 0;
        bool trigger = false;
    };
    // One contact point of the step before it is grouped by pair; `order` keeps a pair's points
    // in the order the simulation gave them.
    struct Point {
        std::uint64_t key;
        std::size_t order;
        int a, b;
        bool trigger;
        Contact contact;
    };
    enum class Kind { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        bool trigger;
        Handle<Collider> a, b;
        int idA, idB;  // the colliders' registration ids, to find their listeners
        Handle<RigidBody> bodyA, bodyB;
        Vector3 velocityA, velocityB;
        std::size_t first, last;  // contacts in `contacts`
    };

    void AddEvent(PhysicsWorld::Impl& world, Kind kind, const Pair& pair, std::size_t first,
                  std::size_t last);
    void DeliverSide(PhysicsWorld::Impl& world, const Event& e, bool second);
    // Hands one side's event to its active listeners.
    void Call(const Event& e, bool second, const Handle<Collider>& self, const Handle<Collider>& other,
              const Handle<RigidBody>& otherBody, const std::vector<ListenerList::Entry>& listeners);

    std::vector<Pair> touching;  // sorted by key
    std::vector<Point> points;   // this step's points, sorted by pair
    std::vector<Contact> contacts;
    std::vector<Event> events;
    // Kept from step to step so that a step allocates nothing; each is taken out while in use, so
    // a listener that steps the world again gets fresh ones.
    std::vector<Pair> nextTouching;
    std::vector<std::size_t> pairStarts;
    std::vector<Event> delivering;
    std::vector<ListenerList::Entry> calls;
    Collision collision;
    // Listeners of a collider that left the world while its events were on their way.
    ListenerList unregistered;
};

}  // namespace engine::physics_detail
