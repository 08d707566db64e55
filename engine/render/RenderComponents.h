#pragma once

namespace engine {

// Registers Camera, Light, MeshSlot and MeshRenderer for template and scene files.
void RegisterRenderComponents();

}  // namespace engine
