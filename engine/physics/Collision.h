#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace engine {

class Collider;
class RigidBody;

// One point of a contact, seen from the receiving collider.
struct ContactPoint {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};  // from the other collider toward this one
    float separation = 0;     // negative while the shapes overlap
    Handle<Collider> thisCollider;
    Handle<Collider> otherCollider;
};

// A contact between two colliders, as handed to one of them.
struct Collision {
    Handle<Collider> collider;    // the other collider
    Handle<RigidBody> rigidBody;  // the other collider's rigidBody, none when it is static
    // The other rigidBody's object, or the other collider's object when it has no rigidBody.
    Handle<SceneObject> sceneObject;
    Handle<Transform> transform;
    std::vector<ContactPoint> contacts;  // empty on exit
    Vector3 relativeVelocity{0, 0, 0};   // the other's velocity minus this one's, before the step
    Vector3 impulse{0, 0, 0};            // total impulse the step applied to this side

    int ContactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<std::size_t>(index)); }
};

}  // namespace engine
