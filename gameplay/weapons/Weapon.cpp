/*
 * Carries a weapon from its table row to the damage it deals. NewWeapon picks the component and
 * calls Init, and until Init has set cfg and car, Update returns at once. Each frame adds to
 * holdTime; past the cooldown an idle weapon searches every frame, and a later frame that sees a
 * target calls Use, which schedules End. End and Break both clear target and isUse, while Break
 * also restarts the cooldown and cancels the scheduled End. Hurt stands outside this loop and
 * computes damage from the same rows.
 */
#include "gameplay/weapons/Weapon.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/timing/TweenTimers.h"
#include "foundation/util/SceneObjectExtension.h"
#include "gameplay/actors/Actor.h"
#include "gameplay/cars/CarBase.h"
#include "gameplay/level/LevelRuntime.h"
#include "gameplay/weapons/AddMotorWeapon.h"
#include "gameplay/weapons/AddSpeedWeapon.h"
#include "gameplay/weapons/CombatRewards.h"
#include "gameplay/weapons/DefenseWeapon.h"
#include "gameplay/weapons/MeleeWeapon.h"
#include "gameplay/weapons/RemoteWeapon.h"
#include "gameplay/weapons/WeaponTrail.h"

namespace {
constexpr float ShowCaseCoolDown = 2;
// Seconds a use feeds the ribbon unless StopTrail comes first; WeaponTrail counts them down
// itself.
constexpr float TrailEmitTime = 2;
}  // namespace

// A component already on the object is reused, so Init has to overwrite what an earlier binding
// left. A type outside the five cases leaves the pointer null, which is logged and returned as
// null.
Weapon* Weapon::NewWeapon(engine::SceneObject* weaponObj, CarBase* car, bool isRobot, const WeaponItem* cfg,
                          int levelIndex, int mountIndex) {
    if (!weaponObj || !cfg) return nullptr;
    Weapon* weapon = nullptr;
    switch (cfg->type()) {
        case WeaponType::Defense:
            weapon = SceneObjectExtension::GetOrAddComponent<DefenseWeapon>(weaponObj);
            break;
        case WeaponType::Remote:
            weapon = SceneObjectExtension::GetOrAddComponent<RemoteWeapon>(weaponObj);
            break;
        case WeaponType::Melee:
            weapon = SceneObjectExtension::GetOrAddComponent<MeleeWeapon>(weaponObj);
            break;
        case WeaponType::AddSpeed:
            weapon = SceneObjectExtension::GetOrAddComponent<AddSpeedWeapon>(weaponObj);
            break;
        case WeaponType::AddMotor:
            weapon = SceneObjectExtension::GetOrAddComponent<AddMotorWeapon>(weaponObj);
            break;
    }
    if (!weapon) {
        engine::Log::Error("weapon " + std::to_string(cfg->id()) + ": unknown weapon type");
        return nullptr;
    }
    weapon->Init(car, cfg, isRobot, levelIndex, mountIndex);
    return weapon;
}

void Weapon::Init(CarBase* owner, const WeaponItem* row, bool robot, int levelIndex, int mountIndex) {
    if (robot) {
        // The left mount is whatever the object hangs from now, so it has to be read before
        // MirrorRobotAllWeapon moves the object to the right mount.
        robotLeftConnect = GetTransform()->GetParent();
        engine::SceneObject* right = owner && owner->robotTruck ? ResHelper::FindObjectByNameInAllChildren(
                                                                      owner->robotTruck->GetSceneObject(),
                                                                      row->robotRightConnectPoint())
                                                                : nullptr;
        robotRightConnect = right ? right->GetTransform() : nullptr;
    }
    cfg = row;
    isHost = owner && owner->isHost;
    const auto& ids = row->levelIds();
    levelCfg = nullptr;
    if (!ids.empty()) {
        // Levels past the end use the last row and negative ones the first: with five ids, index 7
        // reads entry 4.
        const int i = std::clamp(levelIndex, 0, static_cast<int>(ids.size()) - 1);
        levelCfg = ConfigsManager::Instance().WeaponLevelSet.GetItem(ids[static_cast<std::size_t>(i)]);
    }
    // Init goes on without a level row, but SearchTarget then finds nothing and Hurt adds no
    // effect value.
    if (!levelCfg) engine::Log::Error("weapon " + std::to_string(row->id()) + ": no level row");
    car = owner;
    isRobot = robot;
    // Computer weapons start with 1 to 3 s already waited, so they don't all fire together: with a
    // 4 s cooldown and a start of 3, the first search comes after 1 s.
    holdTime = isHost ? 0.0f : engine::Random::Between(1.0f, 3.0f);

    if (engine::SceneObject* trailObj = ResHelper::FindObjectByName(GetSceneObject(), "trail")) {
        weaponTrail = trailObj->GetComponent<WeaponTrail>();
        if (WeaponTrail* trail = weaponTrail.Get()) {
            trail->root = owner ? owner->GetTransform() : nullptr;
            StopTrail();
        }
        if (robot) {
            MirrorRobotAllWeapon(true);
            return;
        }
        // Only the robot form keeps a trail. Dropping the handle turns StartTrail and StopTrail
        // into no-ops for the car form.
        trailObj->SetActive(false);
        weaponTrail.Reset();
    }
    MirrorRobotAllWeapon(true);
    if (!robot && mountIndex >= 0 && mountIndex < static_cast<int>(row->carInitAniNames().size())) {
        if (auto* anim = GetComponent<engine::Animation>()) {
            anim->Stop();
            anim->Play(row->carInitAniNames()[static_cast<std::size_t>(mountIndex)]);
        }
    }
}

// Without a mount on that side the weapon stays where it is. The local position and rotation are
// zeroed after the new parent is set, so the weapon sits exactly on the mount.
void Weapon::MirrorRobotAllWeapon(bool right) {
    engine::Transform* mount = right ? robotRightConnect.Get() : robotLeftConnect.Get();
    if (!mount) return;
    engine::Transform* t = GetTransform();
    t->SetParent(mount, false);
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalRotation(engine::Quat::identity);
}

float Weapon::CoolDown() const {
    const CarBase* c = car.Get();
    if (c && c->isShowCase) return ShowCaseCoolDown;
    if (!cfg) return 0;
    return isRobot ? cfg->robotCd() : cfg->carCd();
}

void Weapon::Update() {
    if (!cfg || cfg->type() == WeaponType::Defense) return;
    CarBase* c = car.Get();
    if (!c || (!c->drive && !c->isShowCase)) return;
    const float dt = engine::Time::DeltaTime();
    // holdTime also runs during a use, so the cooldown counts from the start of the use: with a 5
    // s cooldown and a 2 s duration, the weapon is ready 3 s after End. The clamp keeps a long
    // wait from growing without bound.
    holdTime = std::clamp(holdTime, 0.0f, 99999.0f) + dt;
    if (isUse) {
        useHoldTime += dt;
        return;
    }
    if (holdTime < CoolDown()) return;
    if (target)
        Use();
    else
        SearchTarget();
}

void Weapon::Use() {
    holdTime = 0;
    useHoldTime = 0;
    isUse = true;
    // Durations under 0.05 s count as unset, and the use then lasts a whole cooldown.
    const float duration = cfg && cfg->duration() >= 0.05f ? cfg->duration() : CoolDown();
    TweenTimers::delayedCall(GetSceneObject(), duration, [this] { End(); });
    StartTrail();
}

// Clearing the target forces a fresh search before the next use. holdTime is left alone, as Use
// has already restarted it.
void Weapon::End() {
    target.Reset();
    isUse = false;
}

void Weapon::Break() {
    target.Reset();
    holdTime = 0;
    isUse = false;
    // The scheduled call holds a raw this pointer, so it must not outlive the weapon; it would
    // also cut short a use begun after the break.
    TweenTimers::cancel(GetSceneObject());
}

void Weapon::OnDeactivated() {
    Break();
}

void Weapon::OnTornDown() {
    Break();
}

void Weapon::SearchTarget() {
    CarBase* c = car.Get();
    if (!c || !cfg || !levelCfg) return;
    if (c->isShowCase) {
        target = c->weaponVirtualTarget;
        return;
    }
    LevelRuntime* level = LevelRuntime::Singleton();
    const engine::Vector3 pos = c->GetTransform()->GetPosition();
    if (isHost) {
        Actor* found =
            level ? level->GetFrontNearAiCar(pos, levelCfg->attackDistance(), cfg->attackAngle()) : nullptr;
        if (found) target = found->bulletHitPoint();
        return;
    }
    Actor* hostCar = level ? level->HostActor() : nullptr;
    if (!hostCar || hostCar->IsDead()) {
        target.Reset();
        return;
    }
    const engine::Vector3 d = hostCar->GetTransform()->GetPosition() - pos;
    // The cone is measured from the world's back direction, not from the car's own heading.
    // attackAngle is the full opening, so 60 accepts up to 30 degrees to either side.
    if (engine::Vec3::Angle(d, engine::Vec3::back) < cfg->attackAngle() / 2 &&
        engine::Vec3::Magnitude(d) < levelCfg->attackDistance())
        target = hostCar->bulletHitPoint();
}

void Weapon::Hurt(Actor* t) {
    LevelRuntime* level = LevelRuntime::Singleton();
    // Dead targets are turned away here, so a target found dead after the hit below was killed by
    // it and is rewarded once.
    if ((level && level->isEnd) || !t || t->IsDead()) return;
    CarBase* c = car.Get();
    if (!c || !cfg) return;
    const float base =
        cfg->type() == WeaponType::Remote ? c->longRangeHurtBaseValue() : c->meleeHurtBaseValue();
    const float rate = isRobot ? cfg->robotHurtAddRate() : 1.0f;
    // The robot rate scales the sum, not just the base: base 10 and effect 5 at rate 1.2 give 18,
    // against 15 in car form.
    const float damage = (base + (levelCfg ? levelCfg->effectValue() : 0.0f)) * rate;
    const engine::Vector3 pos = t->GetTransform()->GetPosition();
    CombatRewards::Hit(t, damage, isHost);
    if (isHost && t->IsDead()) CombatRewards::RewardKill(c, pos, CombatRewards::KillBy::Weapon);
}

bool Weapon::FaceTargetSide() {
    // Sides are compared on the world x axis. No target, or one at the same x, counts as left.
    const bool right = target && target->GetPosition().x - GetTransform()->GetPosition().x > 0;
    if (CarBase* c = car.Get()) {
        c->robotMirrorValue(right);
        c->MirrorRobotAllWeapon(right);
    }
    return right;
}

void Weapon::StartTrail() {
    WeaponTrail* trail = weaponTrail.Get();
    if (!trail) return;
    trail->GetSceneObject()->SetActive(true);
    trail->_emit = true;
    trail->_emitTime = TrailEmitTime;
}

// Only stops new samples; those already in the ribbon age out in WeaponTrail::Update.
void Weapon::StopTrail() {
    if (WeaponTrail* trail = weaponTrail.Get()) trail->_emit = false;
}
