#include "foundation/render/RenderComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "foundation/render/FogEnableForCamera.h"
#include "foundation/render/GlobalRenderParam.h"
#include "foundation/render/LookAtPosition.h"

void RegisterGameRenderComponents() {
    engine::ComponentRegistry::Register<GlobalRenderParam>("GlobalRenderParam");
    engine::ComponentRegistry::Register<FogEnableForCamera>("FogEnableForCamera");
    engine::ComponentRegistry::Register<LookAtPosition>("LookAtPosition");
}
