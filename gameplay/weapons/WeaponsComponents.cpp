/*
 * Ties the name WeaponTrail to its class in the engine's component registry.
 */
#include "gameplay/weapons/WeaponsComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "gameplay/weapons/WeaponTrail.h"

void RegisterWeaponsComponents() {
    engine::ComponentRegistry::Register<WeaponTrail>("WeaponTrail");
}
