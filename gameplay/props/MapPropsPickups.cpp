/*
 * Handles cars touching energy and diamond pick-ups. Each contact is resolved to a living actor,
 * the reward is paid, and the pick-up destroys itself after setting isDestroy so that it pays only
 * once. Both kinds sit on the "Energon" layer.
 */
#include "gameplay/props/MapPropsPickups.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/scene/FieldReader.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/util/SceneObjectExtension.h"
#include "gameplay/actors/Actor.h"
#include "gameplay/level/LevelRuntime.h"
#include "ui/framework/UIManager.h"

namespace {
constexpr int PickupSound = 1010;
constexpr const char* PickupEffect = "Effect/Explode/Explode";

engine::Transform* LevelTransform() {
    LevelRuntime* level = LevelRuntime::Singleton();
    return level ? level->GetTransform() : nullptr;
}
}  // namespace

Actor* FindLivingActor(engine::Collider* other) {
    if (!other || !other->GetSceneObject()) return nullptr;
    // Searches upward because the collider touched may belong to a child part of the car.
    Actor* actor = other->GetSceneObject()->FindUpward<Actor>();
    return actor && !actor->IsDead() ? actor : nullptr;
}

void MapPropsEnergy::ReadFields(const engine::FieldReader& fields) {
    MapProps::ReadFields(fields);
    energyValue = fields.ReadInt("energyValue", energyValue);
}

void MapPropsEnergy::Wake() {
    SceneObjectExtension::SetLayer(GetSceneObject(), "Energon", true);
}

void MapPropsEnergy::OnZoneEnter(engine::Collider* other) {
    if (isDestroy) return;
    Actor* actor = FindLivingActor(other);
    if (!actor) return;
    actor->energy(actor->energy() + static_cast<float>(energyValue));
    const engine::Vector3 pos = GetTransform()->GetPosition();
    // Computer cars collect energy too, but only the host gets the sound and the message to the
    // race screen.
    if (actor->isHost) {
        ResHelper::PlaySound(PickupSound);
        UIManager::Singleton().SendMessage("BattleWindow", 4, pos);
    }
    // The effect is parented to the level, not to the pick-up, so it is not destroyed along with
    // it.
    ResHelper::PlayEffect(PickupEffect, LevelTransform(), pos + engine::Vector3(0, 1.7f, 0), 3);
    isDestroy = true;
    engine::Object::Destroy(GetSceneObject());
}

void MapPropsDiamond::ReadFields(const engine::FieldReader& fields) {
    MapProps::ReadFields(fields);
    value = fields.ReadInt("value", value);
}

void MapPropsDiamond::Wake() {
    SceneObjectExtension::SetLayer(GetSceneObject(), "Energon", true);
}

void MapPropsDiamond::OnZoneEnter(engine::Collider* other) {
    if (isDestroy) return;
    Actor* actor = FindLivingActor(other);
    // Returns before isDestroy is set, so a diamond touched by another car stays in place for the
    // host.
    if (!actor || !actor->isHost) return;
    const engine::Vector3 pos = GetTransform()->GetPosition();
    ResHelper::PlaySound(PickupSound);
    if (LevelRuntime* level = LevelRuntime::Singleton()) level->statistics->curLevelGetDiamond += value;
    isDestroy = true;
    engine::Object::Destroy(GetSceneObject());
    ResHelper::PlayEffect(PickupEffect, LevelTransform(), pos + engine::Vector3(0, 1.3f, 0), 2);
}
