/*
 * Ties the names used in data files to component classes; a name given here must stay as it is, or
 * files that use it no longer match.
 */
#include "engine/render/RenderComponents.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterRenderComponents() {
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<Light>("Light");
    ComponentRegistry::Register<MeshSlot>("MeshSlot");
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
}

}  // namespace engine
