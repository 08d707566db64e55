/*
 * Registers four car classes with the engine's component registry, each under a string key spelled
 * exactly like the class itself.
 */
#include "gameplay/cars/CarComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "gameplay/cars/CarAI.h"
#include "gameplay/cars/CarDaFuWeng.h"
#include "gameplay/cars/CarPlayer.h"
#include "gameplay/cars/CarShow.h"

void RegisterCarComponents() {
    engine::ComponentRegistry::Register<CarPlayer>("CarPlayer");
    engine::ComponentRegistry::Register<CarAI>("CarAI");
    engine::ComponentRegistry::Register<CarShow>("CarShow");
    engine::ComponentRegistry::Register<CarDaFuWeng>("CarDaFuWeng");
}
