#pragma once

namespace engine {

// Registers the bodies, colliders and wheels for template and scene files, each under its class
// name ("RigidBody", "BoxCollider", ...).
void RegisterPhysicsComponents();

}  // namespace engine
