#include "gameplay/modes/ModeScenes.h"

#include "foundation/scenes/LogicSceneRegistry.h"
#include "gameplay/modes/CarsScene.h"
#include "gameplay/modes/ShopScene.h"

void RegisterModeScenes() {
    LogicSceneRegistry::Register<CarsScene>("CarsScene");
    LogicSceneRegistry::Register<ShopScene>("ShopScene");
}
