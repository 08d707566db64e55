/*
 * Deals contact damage for a blade in two forms. Init prepares the collider as a trigger and sets
 * up the form; trigger callbacks then lead through OnContact, which filters by side and by form,
 * to Hurt, which adds sound, camera shake and effect to the base damage. The robot form depends on
 * Use to start a swing and clear its hit list, while the car form is in use from Init on and
 * limits itself by time per actor.
 */
#include "gameplay/weapons/MeleeWeapon.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/util/SceneObjectExtension.h"
#include "gameplay/actors/Actor.h"
#include "gameplay/camera/FollowCamera.h"
#include "gameplay/cars/CarBase.h"

namespace {
constexpr float HitEffectTime = 1.5f;
constexpr float SwingEffectTime = 2;
constexpr float SwingFade = 0.15f;
}  // namespace

void MeleeWeapon::Init(CarBase* owner, const WeaponItem* row, bool robot, int levelIndex, int mountIndex) {
    Weapon::Init(owner, row, robot, levelIndex, mountIndex);
    SceneObjectExtension::SetLayer(GetSceneObject(), "MeleeWeapon", false);
    auto* collider = GetComponent<engine::Collider>();
    if (!robot) {
        // A car-form blade cuts on contact from the start, without waiting for a use.
        isUse = true;
        // The blade sits on the car, so contacts with the owner's own robot collider are switched
        // off.
        if (collider && owner && owner->robotCollider)
            engine::Physics::IgnorePair(collider, owner->robotCollider.Get(), true);
    }
    if (robot) {
        if (levelCfg) GetTransform()->SetLocalScale(engine::Vector3(1, 1, 1) * levelCfg->scale());
        engine::SceneObject* node =
            owner && owner->robotTruck
                ? ResHelper::FindObjectByNameInAllChildren(owner->robotTruck->GetSceneObject(), "daoguang")
                : nullptr;
        attactStartEftNode = node ? node->GetTransform() : nullptr;
    } else if (auto* body = GetComponent<engine::RigidBody>()) {
        // The car-form blade gives up its own rigid body; the robot form keeps it.
        engine::Object::Destroy(body);
    }
    const auto* tuning = ConfigsManager::Instance().AnythingSet.GetItem(8);
    // The tuning row replaces the default interval of 0.2 when it exists.
    if (tuning) hurtTimeInterval = tuning->floatValue();
    weaponCollider = collider;
    if (collider) collider->SetIsTrigger(true);
}

void MeleeWeapon::Use() {
    Weapon::Use();
    if (isRobot) {
        FaceTargetSide();
        CarBase* c = car.Get();
        if (c && c->robotAnimator && cfg) c->robotAnimator->BlendToSeconds(cfg->attackAniName(), SwingFade);
        if (attactStartEftNode && cfg && !cfg->attackEftTemplatePath().empty())
            ResHelper::PlayEffect(cfg->attackEftTemplatePath(), attactStartEftNode.Get(), SwingEffectTime);
    }
    // A new swing may hurt the same actors again.
    curBeAttackCars.clear();
}

void MeleeWeapon::Update() {
    Weapon::Update();
    if (isRobot) {
        // Pins the blade to its mount each frame, so nothing else that moves it can make it drift
        // from the hand.
        GetTransform()->SetLocalPosition({0, 0, 0});
        GetTransform()->SetLocalRotation(engine::Quat::identity);
    }
}

void MeleeWeapon::OnTornDown() {
    Break();
    if (auto* body = GetComponent<engine::RigidBody>()) engine::Object::Destroy(body);
}

void MeleeWeapon::OnZoneEnter(engine::Collider* other) {
    if (!other || !other->GetSceneObject()) return;
    if (other->GetSceneObject()->GetLayer() == engine::LayerMask::IndexOf("Obstacle")) {
        // Obstacles are shoved aside, never hurt.
        engine::RigidBody* body = other->GetAttachedRigidBody();
        CarBase* c = car.Get();
        // The push grows with the car's speed: at 20 the force is 2000, applied at the blade's
        // position.
        if (body && c && c->rigbody)
            body->AddForceAt(c->rigbody->GetVelocity() * 100.0f, GetTransform()->GetPosition());
        return;
    }
    OnContact(other);
}

void MeleeWeapon::OnZoneHold(engine::Collider* other) {
    // The car form goes on hurting while the overlap lasts; the robot form counts entries only.
    if (!isRobot) OnContact(other);
}

void MeleeWeapon::OnContact(engine::Collider* other) {
    CarBase* c = car.Get();
    if (!isUse || !c || !c->drive || !other || !other->GetSceneObject()) return;
    Actor* actor = other->GetSceneObject()->FindUpward<Actor>();
    if (!actor || actor->isHost == c->isHost) return;
    if (isRobot) {
        // The window is measured in hold time: with start 0.2 and end 0.5, an entry at 0.1 is
        // dropped and not recorded, so a later entry at 0.3 can still hurt.
        if (!cfg || useHoldTime < cfg->hurtStartTime() || useHoldTime > cfg->hurtEndTime()) return;
        const auto hit = std::find_if(curBeAttackCars.begin(), curBeAttackCars.end(),
                                      [actor](const auto& h) { return h.Get() == actor; });
        if (hit != curBeAttackCars.end()) return;
        curBeAttackCars.emplace_back(actor);
        Hurt(actor, other);
        return;
    }
    const double now = engine::Time::GetTime();
    const auto last = carBeAttackLastTimes.find(actor->GetInstanceId());
    // With an interval of 0.2, a hit at 10.0 blocks contact at 10.1 but not at 10.25. Blocked
    // contacts leave the stored time alone, so constant contact cannot postpone the next hit.
    if (last != carBeAttackLastTimes.end() && now - last->second < hurtTimeInterval) return;
    carBeAttackLastTimes[actor->GetInstanceId()] = now;
    Hurt(actor, other);
}

void MeleeWeapon::Hurt(Actor* t, engine::Collider* other) {
    // Position and hit point are taken before the damage, since the hit may destroy the target.
    const engine::Vector3 otherPos = other->GetTransform()->GetPosition();
    const engine::Vector3 hitPoint =
        isHost && weaponCollider ? weaponCollider->ClosestPoint(otherPos) : otherPos;
    Weapon::Hurt(t);
    if (isHost && cfg) {
        if (cfg->hitSound() != 0) ResHelper::PlaySound(cfg->hitSound());
        if (FollowCamera* camera = FollowCamera::Singleton()) camera->Shake();
    }
    if (cfg && !cfg->hitEftTemplatePath().empty())
        ResHelper::PlayEffect(cfg->hitEftTemplatePath(), hitPoint, HitEffectTime);
}
