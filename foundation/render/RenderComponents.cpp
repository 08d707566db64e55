/*
 * Binds type names to component classes in the engine's registry.
 */
#include "foundation/render/RenderComponents.h"

#include "engine/canvas/CanvasComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "foundation/render/FogEnableForCamera.h"
#include "foundation/render/GlobalRenderParam.h"
#include "foundation/render/LookAtPosition.h"
#include "foundation/render/SliderTest.h"
#include "foundation/render/TextSpacing.h"
#include "foundation/render/ValueUpdater.h"

void RegisterGameRenderComponents() {
    // The canvas scenes name the engine's Slider and Text next to the game's own components.
    engine::RegisterCanvasComponents();
    // The string is a key of its own, separate from the C++ class name: renaming a class need not
    // touch it, while changing the string breaks scene data that still uses the old one.
    engine::ComponentRegistry::Register<GlobalRenderParam>("GlobalRenderParam");
    engine::ComponentRegistry::Register<FogEnableForCamera>("FogEnableForCamera");
    engine::ComponentRegistry::Register<LookAtPosition>("LookAtPosition");
    engine::ComponentRegistry::Register<SliderTest>("SliderTest");
    engine::ComponentRegistry::Register<ValueUpdater>("ValueUpdater");
    engine::ComponentRegistry::Register<TextSpacing>("TextSpacing");
}
