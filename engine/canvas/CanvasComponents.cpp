/*
 * Registers the canvas component types under the names they are looked up by; a new one needs its
 * own line here to be placeable.
 */
#include "engine/canvas/CanvasComponents.h"

#include "engine/canvas/CanvasButton.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Slider.h"
#include "engine/canvas/Text.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterCanvasComponents() {
    ComponentRegistry::Register<Slider>("Slider");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<CanvasButton>("CanvasButton");
}

}  // namespace engine
