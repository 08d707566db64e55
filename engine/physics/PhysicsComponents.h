#pragma once

namespace engine {

// Registers the bodies, colliders and wheels for template and scene files, each under its class
// name ("Rigidbody", "BoxCollider", ...).
void RegisterPhysicsComponents();

}  // namespace engine
