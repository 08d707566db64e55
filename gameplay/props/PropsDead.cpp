/*
 * Kills an Actor through either of two paths: a solid contact, or entry into a trigger zone when
 * UseTrigger is set.
 */
#include "gameplay/props/PropsDead.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/scene/FieldReader.h"
#include "foundation/util/SceneObjectExtension.h"
#include "gameplay/actors/Actor.h"

void PropsDead::ReadFields(const engine::FieldReader& fields) {
    MapProps::ReadFields(fields);
    UseTrigger = fields.ReadBool("UseTrigger", UseTrigger);
}

// On the Obstacle layer, MeleeWeapon::OnZoneEnter treats the prop as something to shove, not hurt.
void PropsDead::Wake() {
    SceneObjectExtension::SetLayer(GetSceneObject(), "Obstacle", false);
}

void PropsDead::OnContactBegin(const engine::Collision& collision) {
    if (!collision.sceneObject) return;
    if (Actor* actor = collision.sceneObject->GetComponent<Actor>())
        actor->Death(ActorDeathReason::DeadlyProp);
}

// Unlike the contact path, this searches upward, so a child collider of the actor also counts.
void PropsDead::OnZoneEnter(engine::Collider* other) {
    if (!UseTrigger || !other || !other->GetSceneObject()) return;
    if (Actor* actor = other->GetSceneObject()->FindUpward<Actor>())
        actor->Death(ActorDeathReason::DeadlyProp);
}
