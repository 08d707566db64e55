/*
 * Registers the depth component under the name by which scene data refers to it.
 */
#include "ui/framework/WindowComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "ui/framework/UIModelDepthSort.h"

void RegisterWindowComponents() {
    engine::ComponentRegistry::Register<UIModelDepthSort>("UIModelDepthSort");
}
