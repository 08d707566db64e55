#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
class Collider;
class RigidBody;
}  // namespace engine

namespace engine::physics_detail {

// Turns the touching collider pairs of each step into enter, stay and exit calls. Pairs are keyed
// by the two colliders' registration ids, so the calls come in the same order on every run. Only
// pairs with a listened collider are followed: manifolds between two objects nobody listens to are
// passed over whole.
class ContactTracker {
public:
    // After a step: reads the touching pairs out of the simulation and works out the events.
    void Collect(PhysicsWorld::Impl& world);
    // Calls the listeners for the events of the last Collect.
    void Deliver();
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
    // One contact point of the step before it is grouped by pair.
    struct Point {
        std::uint64_t key;
        int a, b;
        bool trigger;
        Contact contact;
    };
    enum class Kind { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        bool trigger;
        Handle<Collider> a, b;
        Handle<RigidBody> bodyA, bodyB;
        Vector3 velocityA, velocityB;
        std::size_t first, last;  // contacts in `contacts`
    };

    void AddEvent(PhysicsWorld::Impl& world, Kind kind, const Pair& pair, std::size_t first,
                  std::size_t last);
    void DeliverSide(const Event& e, bool second);

    std::vector<Pair> touching;  // sorted by key
    std::vector<Point> points;   // this step's points, sorted by pair
    std::vector<Contact> contacts;
    std::vector<Event> events;
};

}  // namespace engine::physics_detail
