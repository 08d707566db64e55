#pragma once

namespace engine {

// Registers Animator, Animation, ParticleSystem, TrailRenderer, LineRenderer and TextMesh for
// template and scene files.
void RegisterAnimComponents();

}  // namespace engine
