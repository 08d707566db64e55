#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {

class Collider;
class RigidBody;

// Whether a query reports trigger colliders; Default follows Physics::QueriesSeeTriggers.
enum class TriggerRule { Default, Skip, Include };

// One hit of a ray or shape cast.
struct RayHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};  // surface normal of the hit collider, facing the caster
    float distance = 0;       // how far the ray or shape travelled to the hit
    Handle<Collider> collider;
    Handle<RigidBody> rigidBody;  // none for a static collider
    Handle<Transform> transform;  // the rigidBody's transform, or the collider's when static
};

}  // namespace engine
