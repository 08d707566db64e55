#pragma once

#include <cstdint>

namespace engine {

class Collider;
struct Collision;

// Implemented by components that want contact and trigger callbacks. The physics step calls every
// listener on a collider's object and on the object of its rigidBody, after each fixed step, on the
// main thread; disabled components are called too, inactive objects are not.
class ICollisionListener {
public:
    ICollisionListener();
    ICollisionListener(const ICollisionListener&);
    ICollisionListener& operator=(const ICollisionListener&) = default;
    virtual ~ICollisionListener();
    virtual void OnContactBegin(const Collision& collision) { (void)collision; }
    virtual void OnContactHold(const Collision& collision) { (void)collision; }
    virtual void OnContactEnd(const Collision& collision) { (void)collision; }
    // `other` is valid for the call only.
    virtual void OnZoneEnter(Collider* other) { (void)other; }
    virtual void OnZoneHold(Collider* other) { (void)other; }
    virtual void OnZoneLeave(Collider* other) { (void)other; }

    // Changes whenever a listener is made or destroyed, so the physics world knows when to look
    // for listeners again.
    static std::uint64_t Generation();
};

}  // namespace engine
