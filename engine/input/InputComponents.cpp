/*
 * Binds the recogniser classes to the string names by which the component registry knows them. The
 * names are data as well as code: one changed here no longer matches files that use the old one.
 */
#include "engine/input/InputComponents.h"

#include "engine/input/DragRecognizer.h"
#include "engine/input/LongPressRecognizer.h"
#include "engine/input/PinchRecognizer.h"
#include "engine/input/SwipeRecognizer.h"
#include "engine/input/TapRecognizer.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterInputComponents() {
    ComponentRegistry::Register<DragRecognizer>("DragRecognizer");
    ComponentRegistry::Register<PinchRecognizer>("PinchRecognizer");
    ComponentRegistry::Register<TapRecognizer>("TapRecognizer");
    ComponentRegistry::Register<LongPressRecognizer>("LongPressRecognizer");
    ComponentRegistry::Register<SwipeRecognizer>("SwipeRecognizer");
}

}  // namespace engine
