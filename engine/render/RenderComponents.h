#pragma once

namespace engine {

// Registers Camera, MeshSlot and MeshRenderer for template and scene files.
void RegisterRenderComponents();

}  // namespace engine
