/*
 * Looks upward from this object for an Actor and subscribes four virtual handlers to its events;
 * with no Actor found, nothing is subscribed.
 */
#include "gameplay/attachments/CarProps.h"

#include "engine/core/SceneObject.h"
#include "gameplay/actors/Actor.h"

void CarProps::Start() {
    Actor* actor = GetSceneObject()->FindUpward<Actor>();
    car = actor;
    if (!actor) return;
    // Kept for the combatant's whole life.
    actor->onGetHurt.Add(EventHandler<float>(this, &CarProps::OnGetHurt));
    actor->onCarInit.Add(EventHandler<>(this, &CarProps::OnCarInit));
    actor->onCarDead.Add(EventHandler<>(this, &CarProps::OnDead));
    actor->onRank.Add(EventHandler<>(this, &CarProps::OnRank));
}
