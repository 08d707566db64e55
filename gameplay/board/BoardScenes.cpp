/*
 * Binds a scene name to the class that implements it.
 */
#include "gameplay/board/BoardScenes.h"

#include "foundation/scenes/LogicSceneRegistry.h"
#include "gameplay/board/DaFuWengScene.h"

void RegisterBoardScenes() {
    LogicSceneRegistry::Register<DaFuWengScene>("DaFuWengScene");
}
