/*
 * Ties two type names to their component classes; call it before anything creates them by name.
 */
#include "gameplay/actors/ActorComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "gameplay/actors/Actor.h"
#include "gameplay/actors/AnimatorIKHolder.h"

void RegisterActorComponents() {
    engine::ComponentRegistry::Register<Actor>("Actor");
    engine::ComponentRegistry::Register<AnimatorIKHolder>("AnimatorIKHolder");
}
