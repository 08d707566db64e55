#pragma once

namespace engine {

// Registers Camera, MeshFilter and MeshRenderer for template and scene files.
void RegisterRenderComponents();

}  // namespace engine
