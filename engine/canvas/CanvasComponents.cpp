#include "engine/canvas/CanvasComponents.h"

#include "engine/canvas/Slider.h"
#include "engine/canvas/Text.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterCanvasComponents() {
    ComponentRegistry::Register<Slider>("Slider");
    ComponentRegistry::Register<Text>("Text");
}

}  // namespace engine
