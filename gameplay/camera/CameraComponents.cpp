/*
 * Binds the template name "FollowCamera" to its class in the engine's component registry.
 */
#include "gameplay/camera/CameraComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "gameplay/camera/FollowCamera.h"

void RegisterCameraComponents() {
    engine::ComponentRegistry::Register<FollowCamera>("FollowCamera");
}
