/*
 * Binds each scene class to a string key in LogicSceneRegistry, for scenes that are requested by
 * name.
 */
#include "gameplay/onelife/RoadModeScenes.h"

#include "foundation/scenes/LogicSceneRegistry.h"
#include "gameplay/boss/BossScene.h"
#include "gameplay/onelife/OneLifePassScene.h"

void RegisterRoadModeScenes() {
    LogicSceneRegistry::Register<BossScene>("BossScene");
    LogicSceneRegistry::Register<OneLifePassScene>("OneLifePassScene");
}
