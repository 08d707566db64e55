/*
 * Names the layers first, then registers LevelRuntime with the component registry under its string
 * key.
 */
#include "gameplay/level/LevelComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "gameplay/level/GameUtils.h"
#include "gameplay/level/LevelRuntime.h"

void RegisterLevelComponents() {
    GameUtils::RegisterLayers();
    engine::ComponentRegistry::Register<LevelRuntime>("LevelRuntime");
}
