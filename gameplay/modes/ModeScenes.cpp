/*
 * Registers three scene classes with the logic scene registry, each under a string equal to its
 * class name.
 */
#include "gameplay/modes/ModeScenes.h"

#include "foundation/scenes/LogicSceneRegistry.h"
#include "gameplay/modes/CarsScene.h"
#include "gameplay/modes/MainScene.h"
#include "gameplay/modes/ShopScene.h"

void RegisterModeScenes() {
    LogicSceneRegistry::Register<MainScene>("MainScene");
    LogicSceneRegistry::Register<CarsScene>("CarsScene");
    LogicSceneRegistry::Register<ShopScene>("ShopScene");
}
