#pragma once

#include <vector>

#include "engine/physics/PhysicsWorld.h"

class btCollisionObject;

namespace engine::physics_detail {

struct BodyRecord;
class PoseSync;

// Advances the bodies by one simulation step: the velocity changes gathered since the last step go
// in with drag, the turn-speed cap and the axis locks; after the step the cap and the locks hold
// again, and a body that sweeps is kept from passing through what it ran into.
class Stepper {
public:
    // Each body whose pose the step changed goes to `poses` to be written back.
    void Advance(PhysicsWorld::Impl& world, float dt, PoseSync& poses);

private:
    void ApplyPendingVelocities(PhysicsWorld::Impl& world, float dt);
    void AfterStep(PhysicsWorld::Impl& world, PoseSync& poses);
    // Moves a fast body back to where its path first met something solid.
    void ClampFastMotion(PhysicsWorld::Impl& world, BodyRecord& body);

    std::vector<const btCollisionObject*> sweepCandidates;  // kept from step to step
};

}  // namespace engine::physics_detail
