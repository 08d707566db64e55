/*
 * Fires the bullets of a ranged weapon and aims it. Use schedules one shot per bullet id;
 * fireBullet picks the animation and may wait again; Launch creates the object and hands it to
 * Bullet::Init. The target is read anew at each stage, so it may change or vanish in between, and
 * lastFireDir then stands in for it. Between shots, Update turns the turret in car form, while in
 * robot form OnAnimatorIK points head and hand, relayed from the car's IK holder between Use and
 * End or Break.
 */
#include "gameplay/weapons/RemoteWeapon.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/timing/TweenTimers.h"
#include "gameplay/actors/AnimatorIKHolder.h"
#include "gameplay/cars/CarBase.h"
#include "gameplay/level/LevelRuntime.h"
#include "gameplay/weapons/Bullet.h"

namespace {
constexpr float TurretTurnRate = 3;
constexpr float AttackFade = 0.15f;

// Lets the per-bullet lists be shorter than the id list: a missing delay or angle reads as 0, a
// missing fire point as an empty handle.
template <class T>
T Entry(const std::vector<T>& list, std::size_t i) {
    return i < list.size() ? list[i] : T{};
}
}  // namespace

void RemoteWeapon::Init(CarBase* owner, const WeaponItem* row, bool robot, int levelIndex, int mountIndex) {
    Weapon::Init(owner, row, robot, levelIndex, mountIndex);
    if (levelCfg) GetTransform()->SetLocalScale(engine::Vector3(1, 1, 1) * levelCfg->scale());
    bulletFireNodes.clear();
    for (const std::string& name : row->bulletFirePoints()) {
        engine::SceneObject* node = ResHelper::FindObjectByNameInAllChildren(GetSceneObject(), name);
        if (!node) engine::Log::Error("weapon " + std::to_string(row->id()) + ": no fire point " + name);
        // A node that is not found still takes a place, so later fire points keep the index of
        // their bullet.
        bulletFireNodes.emplace_back(node ? node->GetTransform() : nullptr);
    }
    engine::SceneObject* turret = ResHelper::FindObjectByName(GetSceneObject(), "rotateObj");
    rotateObjTrans = turret ? turret->GetTransform() : nullptr;
}

void RemoteWeapon::RemoveIkRelay() {
    CarBase* c = car.Get();
    // The handler is built from the same object and method as in Use, so that it matches the one
    // added there.
    if (c && c->robotIkHolder)
        c->robotIkHolder->onIkCall.Remove(EventHandler<int>(this, &RemoteWeapon::OnAnimatorIK));
}

void RemoteWeapon::Use() {
    Weapon::Use();
    if (isRobot) {
        CarBase* c = car.Get();
        if (c && c->robotIkHolder)
            c->robotIkHolder->onIkCall.AddOnce(EventHandler<int>(this, &RemoteWeapon::OnAnimatorIK));
        targetIsLeft = !FaceTargetSide();
    }
    const auto& ids = cfg->bulletIds();
    // With three ids and delays of 0 and 0.2, the first and third fire at once and the second
    // after 0.2. The values are copied into the callback because the loop has moved on by then.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const float delay = Entry(cfg->bulletDelays(), i);
        const float angle = Entry(cfg->bulletAngleOffsets(), i);
        const int id = ids[i];
        const int index = static_cast<int>(i);
        if (delay <= 0.0001f)
            fireBullet(id, angle, index);
        else
            TweenTimers::delayedCall(GetSceneObject(), delay,
                                     [this, id, angle, index] { fireBullet(id, angle, index); });
    }
}

void RemoteWeapon::fireBullet(int bulletId, float angleOffset, int index) {
    CarBase* c = car.Get();
    if (!c || !cfg) return;
    std::string anim = c->robotMirrorValue() ? cfg->attackAniMirrorName() : cfg->attackAniName();
    // A target behind the car, say at z 40 with the car at 50, selects the back animation; if that
    // name is empty, the normal attack is used.
    if (target && target->GetPosition().z < c->GetTransform()->GetPosition().z)
        anim = cfg->backAttackAniName();
    if (target && anim.empty()) anim = cfg->attackAniName();
    if (c->robotAnimator && !anim.empty()) c->robotAnimator->CrossFade(anim, AttackFade);
    // This wait comes on top of the bullet's own delay: 0.2 and then 0.3 launch a robot's shot 0.5
    // after Use.
    const float delay = isRobot ? cfg->attackAniDelay() : 0.0f;
    if (delay <= 0.001f)
        Launch(bulletId, angleOffset, index);
    else
        TweenTimers::delayedCall(GetSceneObject(), delay, [this, bulletId, angleOffset, index] {
            Launch(bulletId, angleOffset, index);
        });
}

void RemoteWeapon::Launch(int bulletId, float angleOffset, int index) {
    const BulletItem* row = ConfigsManager::Instance().BulletSet.GetItem(bulletId);
    if (!row) {
        engine::Log::Error("不能找到子弹配置," + std::to_string(bulletId));
        return;
    }
    CarBase* c = car.Get();
    engine::Transform* fireNode = Entry(bulletFireNodes, static_cast<std::size_t>(index)).Get();
    if (!c || !fireNode) return;  // a missing fire point was logged at Init
    LevelRuntime* level = LevelRuntime::Singleton();
    engine::SceneObject* copy =
        ResHelper::Instantiate(row->templatePath(), level ? level->GetTransform() : nullptr);
    if (!copy) return;
    copy->GetTransform()->SetPose(fireNode->GetPosition(), fireNode->GetRotation());
    engine::Vector3 aim = lastFireDir;
    if (target) {
        aim = target->GetPosition() - fireNode->GetPosition() + engine::Vector3(0, 1, 0);
        // Stored before the angle offset is applied, so the spread of one shot does not build up
        // in the next.
        lastFireDir = aim;
    }
    // Turns the aim around the fire node's up axis: offsets of -10, 0 and 10 fan three bullets
    // out.
    aim = engine::Quat::AngleAxis(angleOffset, fireNode->Up()) * aim;
    engine::SceneObject* muzzle =
        cfg->attackEftTemplatePath().empty()
            ? nullptr
            : ResHelper::PlayEffect(cfg->attackEftTemplatePath(), fireNode, row->maxLifeTime());
    Bullet* bullet = copy->AddComponent<Bullet>();
    if (bullet) bullet->Init(row, this, aim, isRobot, c->longRangeHurtBaseValue(), fireNode, muzzle);
    if (isHost && cfg->hitSound() != 0) ResHelper::PlaySound(cfg->hitSound());
}

engine::Vector3 RemoteWeapon::GetAimTargetDir(const engine::Transform* reference) const {
    if (!target || !reference) return GetTransform()->Forward();
    const engine::Vector3 dir = target->GetPosition() + engine::Vector3(0, 1, 0) - reference->GetPosition();
    // The cross product gives a level axis at right angles to the aim, so the turn by aimUpAngle
    // tilts it vertically.
    const engine::Vector3 axis = engine::Vec3::Cross(dir, engine::Vec3::up);
    return engine::Quat::AngleAxis(cfg ? cfg->aimUpAngle() : 0.0f, axis) * dir;
}

void RemoteWeapon::LookAtTarget(bool smooth) {
    engine::Transform* turret = rotateObjTrans.Get();
    if (isRobot || !turret || !target) return;
    const engine::Vector3 aim = GetAimTargetDir(GetTransform());
    if (!smooth) {
        turret->SetForward(aim);
        return;
    }
    const engine::Transform* parent = GetTransform()->GetParent();
    const engine::Vector3 up = parent ? parent->Up() : engine::Vec3::up;
    // Covers a share of the remaining angle, 0.05 per frame at dt 1/60, so the turn slows as it
    // closes in. The parent's up keeps the turret upright relative to a tilted mount.
    turret->SetRotation(engine::Quat::Slerp(turret->GetRotation(), engine::Quat::Facing(aim, up),
                                            TurretTurnRate * engine::Time::DeltaTime()));
}

void RemoteWeapon::Update() {
    Weapon::Update();
    if (isUse) {
        LookAtTarget(true);
    } else if (!isRobot && rotateObjTrans) {
        // Out of use, the turret eases back to its rest pose at the same rate.
        rotateObjTrans->SetLocalRotation(engine::Quat::Slerp(rotateObjTrans->GetLocalRotation(),
                                                             engine::Quat::identity,
                                                             TurretTurnRate * engine::Time::DeltaTime()));
    }
}

void RemoteWeapon::OnAnimatorIK(int layerIndex) {
    (void)layerIndex;
    CarBase* c = car.Get();
    // Leaves the pose untouched when the target is lost during an attack.
    if (!isRobot || !target || !c || !c->robotAnimator) return;
    const engine::Vector3 point = target->GetPosition() + engine::Vector3(0, 1.2f, 0);
    engine::Animator* animator = c->robotAnimator.Get();
    animator->SetGazeWeights(1, 0, 1);
    animator->SetGazePoint(point);
    // The side was chosen in Use, so the same hand aims for the whole attack even if the target
    // crosses over.
    const engine::Limb hand = targetIsLeft ? engine::Limb::LeftHand : engine::Limb::RightHand;
    animator->SetLimbTarget(hand, point);
    animator->SetLimbTargetWeight(hand, 1);
}

// The relay holds a pointer to this weapon, so both End and Break must take it off the car's
// holder.
void RemoteWeapon::End() {
    RemoveIkRelay();
    Weapon::End();
}

void RemoteWeapon::Break() {
    RemoveIkRelay();
    Weapon::Break();
}
