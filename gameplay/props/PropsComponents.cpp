/*
 * Ties the C++ prop classes to string names in the component registry. One plain function makes
 * the registrations in a row, and each string equals the name of the class it stands for.
 */
#include "gameplay/props/PropsComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "gameplay/props/MapPropsAnimated.h"
#include "gameplay/props/MapPropsAutoRun.h"
#include "gameplay/props/MapPropsEnd.h"
#include "gameplay/props/MapPropsMarkers.h"
#include "gameplay/props/MapPropsPickups.h"
#include "gameplay/props/MapPropsVehicle.h"
#include "gameplay/props/PropsDead.h"

// Register has no instance to work on, so this can run before any scene exists. A new prop class
// needs its header included above and its own line here.
void RegisterPropsComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<MapPropsAccelerator>("MapPropsAccelerator");
    ComponentRegistry::Register<MapPropsEnd>("MapPropsEnd");
    ComponentRegistry::Register<MapPropsVehicle>("MapPropsVehicle");
    ComponentRegistry::Register<MapPropsObstacle>("MapPropsObstacle");
    ComponentRegistry::Register<MapPropsAnimated>("MapPropsAnimated");
    ComponentRegistry::Register<MapPropsAutoRun>("MapPropsAutoRun");
    ComponentRegistry::Register<MapPropsEnergy>("MapPropsEnergy");
    ComponentRegistry::Register<PropsDead>("PropsDead");
    ComponentRegistry::Register<MapPropsAIStartPoint>("MapPropsAIStartPoint");
    ComponentRegistry::Register<MapPropsAirObstacle>("MapPropsAirObstacle");
    ComponentRegistry::Register<MapPropsDiamond>("MapPropsDiamond");
    ComponentRegistry::Register<ObstacleCollisionHolder>("ObstacleCollisionHolder");
}
