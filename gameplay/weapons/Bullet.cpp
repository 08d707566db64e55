/*
 * Drives one projectile from launch to hit. Init copies the side, table rows, target and firing
 * car from the weapon, caps the lifetime, then sets up one of four motions: a tween, a homing
 * chain of nodes, a physics velocity, or a beam fixed to its fire node. Update does per-frame work
 * only for the homing and beam kinds. Damage goes through Hurt, reached from a trigger, a
 * grenade's collision or the beam's timer, and Hurt passes it to CombatRewards. Once isDestroy is
 * set, Update and both contact callbacks do nothing.
 */
#include "gameplay/weapons/Bullet.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/Tweens.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/timing/TweenTimers.h"
#include "foundation/util/SceneObjectExtension.h"
#include "gameplay/actors/Actor.h"
#include "gameplay/cars/CarBase.h"
#include "gameplay/level/LevelRuntime.h"
#include "gameplay/weapons/CombatRewards.h"
#include "gameplay/weapons/Weapon.h"

namespace {
constexpr float HitEffectTime = 1.5f;

// Returns zero for a vector too short to divide by, so a missing aim adds no motion instead of an
// invalid direction.
engine::Vector3 Unit(const engine::Vector3& v) {
    const float length = engine::Vec3::Magnitude(v);
    return length <= 0.00001f ? engine::Vec3::zero : v / length;
}

bool HasLength(const engine::Vector3& v) {
    return engine::Vec3::Magnitude(v) > 0.00001f;
}

engine::Transform* LevelTransform() {
    LevelRuntime* level = LevelRuntime::Singleton();
    return level ? level->GetTransform() : nullptr;
}
}  // namespace

// Without a row the kind falls back to OneTrigger, so OnContactBegin ignores collisions for such a
// bullet.
BulletType Bullet::Type() const {
    return cfg ? cfg->type() : BulletType::OneTrigger;
}

void Bullet::Init(const BulletItem* row, Weapon* from, const engine::Vector3& aim, bool robot, float baseHurt,
                  engine::Transform* fireNode, engine::SceneObject* muzzle) {
    fireEft = muzzle;
    CarBase* c = from ? from->car.Get() : nullptr;
    isShowCase = c && c->isShowCase;
    bulletParent = GetTransform()->GetParent();
    isRobot = robot;
    weaponCfg = from ? from->cfg : nullptr;
    weaponLevelCfg = from ? from->levelCfg : nullptr;
    isHost = c && c->isHost;
    weapon = from;
    firingCar = c;
    cfg = row;
    // The target is fixed at launch: if the weapon picks another one later, this shot keeps its
    // own.
    initTarget = from ? from->target : engine::Handle<engine::Transform>();
    if (!row) return;
    // Scheduled before the kind is set up, so the lifetime cap also holds for kinds that get no
    // motion here.
    engine::Object::Destroy(GetSceneObject(), row->maxLifeTime());
    if (initTarget) targetPos = initTarget->GetPosition();
    const engine::Vector3 carVel = c && c->rigbody ? c->rigbody->GetVelocity() : engine::Vec3::zero;
    switch (row->type()) {
        case BulletType::Straight:
            InitStraight(aim, carVel);
            break;
        case BulletType::Trace:
            if (!InitTrace(carVel)) return;
            break;
        case BulletType::Grenade:
            InitGrenade(aim, carVel);
            break;
        case BulletType::Line:
            InitLine(fireNode);
            break;
        default:
            break;  // the boss's kinds do not move here
    }
    hurtAdd = baseHurt;
}

void Bullet::InitStraight(const engine::Vector3& aim, const engine::Vector3& carVel) {
    SceneObjectExtension::SetLayer(GetSceneObject(), "Bullet", false);
    // Of the car's velocity only z is inherited. With aim along +z, speed 50, car speed 20 and a
    // life of 2, the offset is (50 + 20) * 2 = 140, which the linear tween covers at a constant
    // 70.
    moveVec = (Unit(aim) * cfg->speed() + engine::Vector3(0, 0, carVel.z)) * cfg->maxLifeTime();
    engine::Transform* t = GetTransform();
    if (HasLength(aim)) t->SetForward(aim);
    engine::Tweens::Move(t, t->GetPosition() + moveVec, cfg->maxLifeTime()).SetEase(engine::Ease::Linear);
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetIsTrigger(true);
}

// Builds a chain of nodes: follow target, then trace, then bullet. The first moves along z with
// the target, the second homes in within that frame, and the bullet circles around the second.
// Without a target the object is destroyed, and false makes Init stop.
bool Bullet::InitTrace(const engine::Vector3& carVel) {
    if (!initTarget) {
        engine::Object::Destroy(GetSceneObject());
        return false;
    }
    SceneObjectExtension::SetLayer(GetSceneObject(), "Bullet", false);
    engine::SceneObject* follow = engine::SceneObject::Create("bulletFollowTarget");
    follow->GetTransform()->SetParent(LevelTransform(), true);
    bulletFollowTarget = follow->GetTransform();
    UpdateTraceFollowTargetPos();

    const auto* targetBody = initTarget->GetSceneObject()->FindUpward<engine::RigidBody>();
    const float tz = targetBody ? targetBody->GetVelocity().z : 0.0f;
    const engine::Vector3 f = GetTransform()->Forward() * cfg->speed();
    // Velocity is relative to the target's moving frame, so the target's z speed is taken off: 40
    // forward along z, car 30 and target 20 give 50. In a showcase the frame stands still and only
    // the forward speed counts.
    traceVel = isShowCase ? f : f + engine::Vector3(carVel.x, carVel.y, carVel.z - tz);

    engine::SceneObject* trace = engine::SceneObject::Create("trace");
    engine::Transform* traceT = trace->GetTransform();
    traceT->SetPosition(GetTransform()->GetPosition());
    if (HasLength(traceVel)) traceT->SetForward(traceVel);
    // From here bulletParent is the trace node that UpdateTrace steers, not the parent stored by
    // Init.
    bulletParent = traceT;
    GetTransform()->SetParent(traceT, true);
    traceT->SetParent(bulletFollowTarget.Get(), true);

    trackRotateAngle = engine::Random::Between(0.0f, 350.0f);
    // Read after the reparenting, so it lies in the follow frame, where UpdateTrace compares it.
    traceBulletOldPos = traceT->GetLocalPosition();
    // Trails are simulated in a frame that travels with the firing car.
    const CarBase* c = weapon ? weapon->car.Get() : nullptr;
    for (auto* ps : GetSceneObject()->CollectInTree<engine::ParticleSystem>(false))
        if (ps->GetEmitSpace() == engine::EmitSpace::Custom)
            ps->SetSpaceOwner(c ? c->particleTraceNode.Get() : nullptr);
    traceShakeSpeed = engine::Random::Between(-200.0f, 210.0f);
    return true;
}

void Bullet::InitGrenade(const engine::Vector3& aim, const engine::Vector3& carVel) {
    SceneObjectExtension::SetLayer(GetSceneObject(), "ShouLei", false);
    if (HasLength(aim)) GetTransform()->SetForward(aim);
    if (auto* body = GetComponent<engine::RigidBody>())
        body->SetVelocity(Unit(aim) * cfg->speed() + engine::Vector3(0, 0, carVel.z));
}

void Bullet::InitLine(engine::Transform* fireNode) {
    if (fireNode) {
        GetTransform()->SetParent(fireNode, true);
        GetTransform()->SetLocalPosition({0, 0, 0});
    }
    lineBulletHitEft =
        cfg->hitEftTemplatePath().empty()
            ? nullptr
            : ResHelper::PlayEffect(cfg->hitEftTemplatePath(), LevelTransform(), cfg->maxLifeTime());
    // Without a positive interval the beam still stretches to its target but gets no timed hits;
    // returning also avoids a division by zero below.
    if (cfg->lineBulletHurtInterval() <= 0) {
        engine::Log::Error("beam " + std::to_string(cfg->id()) + " without a hurt interval");
        return;
    }
    // A life of 1 with an interval of 0.3 gives 3 calls; an interval longer than the life still
    // gives 1.
    const int calls = std::max(1, static_cast<int>(cfg->maxLifeTime() / cfg->lineBulletHurtInterval()));
    TweenTimers::repeatCall(
        GetSceneObject(), cfg->lineBulletHurtInterval(), calls, [this] { LineHit(); }, false);
}

void Bullet::LineHit() {
    if (!initTarget) return;
    if (Actor* actor = initTarget->GetSceneObject()->FindUpward<Actor>()) Hurt(actor);
}

// Only z follows the target, so its sideways movement appears as local movement the shot must
// steer after. In a showcase, or once the target is gone, the frame stays where it is.
void Bullet::UpdateTraceFollowTargetPos() {
    if (initTarget && !isShowCase && bulletFollowTarget)
        bulletFollowTarget->SetPosition({0, 0, initTarget->GetPosition().z});
}

void Bullet::Update() {
    if (isDestroy || !cfg) return;
    if (cfg->type() == BulletType::Trace)
        UpdateTrace(engine::Time::DeltaTime());
    else if (cfg->type() == BulletType::Line)
        UpdateLine();
}

void Bullet::UpdateTrace(float dt) {
    engine::Transform* frame = bulletFollowTarget.Get();
    engine::Transform* trace = bulletParent.Get();
    if (!frame || !trace) return;
    UpdateTraceFollowTargetPos();
    // Aims one unit above the target's origin. When the target is gone the last point is kept, and
    // the shot flies on until it is within 5 units of it.
    if (initTarget) targetPos = initTarget->GetPosition() + engine::Vector3(0, 1, 0);
    const engine::Vector3 local = frame->PointToLocal(targetPos);
    const engine::Vector3 dir = Unit(local - trace->GetLocalPosition());
    // Steers by a share of 7 * dt per frame, 0.14 at dt 0.02; the clamp keeps a long frame from
    // overshooting.
    traceVel = engine::Vec3::Lerp(traceVel, dir * cfg->speed(), engine::Maths::ClampUnit(7 * dt));
    trace->SetLocalPosition(trace->GetLocalPosition() + traceVel * dt);
    const float d = engine::Vec3::Distance(trace->GetPosition(), targetPos);
    if (d < 5 && !initTarget) {
        engine::Object::Destroy(GetSceneObject());
        return;
    }
    if (HasLength(traceVel)) trace->SetLocalRotation(engine::Quat::Facing(traceVel));
    traceOffsetDistanceLerpTime =
        engine::Maths::Lerp(traceOffsetDistanceLerpTime, 7 * dt, engine::Maths::ClampUnit(6 * dt));
    // The spiral narrows on approach: the radius tends to 4 at a distance of 20, but to 1.5 at a
    // distance of 3.
    traceOffsetDistance = engine::Maths::Lerp(traceOffsetDistance, std::min(d * 0.5f, 4.0f),
                                              engine::Maths::ClampUnit(traceOffsetDistanceLerpTime));
    // A circle of radius D centred D above the trace line.
    const engine::Vector3 turned =
        engine::Quat::AngleAxis(trackRotateAngle, engine::Vec3::forward) * engine::Vec3::right;
    const float planeLength = std::sqrt(turned.x * turned.x + turned.y * turned.y);
    const float nx = planeLength > 0.00001f ? turned.x / planeLength : 0.0f;
    const float ny = planeLength > 0.00001f ? turned.y / planeLength : 0.0f;
    const float radius = traceOffsetDistance;
    // With radius 4, angle 0 puts the bullet at (4, 4), 90 at (0, 8) and 270 at (0, 0), on the
    // trace line itself.
    GetTransform()->SetLocalPosition({nx * radius, radius + ny * radius, 0});
    const engine::Vector3 q = frame->PointToLocal(GetTransform()->GetPosition());
    // Faces along the path really flown, spiral included, measured in the follow frame so that the
    // target's own travel does not bend it.
    const engine::Vector3 facing = frame->DirToWorld(q - traceBulletOldPos);
    if (HasLength(facing)) GetTransform()->SetForward(facing);
    traceBulletOldPos = q;
    trackRotateAngle = std::clamp(trackRotateAngle + dt * traceShakeSpeed, -360.0f, 360.0f);
}

void Bullet::UpdateLine() {
    // The beam ends with its target. Its two effects are separate objects, so they are destroyed
    // here as well.
    if (!initTarget) {
        if (fireEft) engine::Object::Destroy(fireEft.Get());
        if (lineBulletHitEft) engine::Object::Destroy(lineBulletHitEft.Get());
        engine::Object::Destroy(GetSceneObject());
        isDestroy = true;
        return;
    }
    engine::Transform* t = GetTransform();
    const engine::Vector3 p = initTarget->PointToWorld({0, 0.9f, 0.1f});
    const engine::Transform* parent = t->GetParent();
    const float parentZ = parent ? parent->WorldScale().z : 1.0f;
    const float length = engine::Vec3::Distance(p, t->GetPosition());
    // The parent's scale multiplies this one, so it is divided out: a distance of 12 under a
    // parent scale of 2 needs a local scale of 6.
    t->SetLocalScale({1, 1, parentZ != 0 ? length / parentZ : length});
    if (length > 0.00001f) t->LookAt(p);
    if (fireEft) fireEft->GetTransform()->SetRotation(t->GetRotation());
    if (lineBulletHitEft) lineBulletHitEft->GetTransform()->SetPosition(p);
}

void Bullet::OnZoneEnter(engine::Collider* other) {
    if (isDestroy || !other || !other->GetSceneObject()) return;
    Actor* actor = other->GetSceneObject()->FindUpward<Actor>();
    // Dead actors and those of the shot's own side do not use it up; it flies on.
    if (!actor || actor->IsDead() || actor->isHost == isHost) return;
    Hurt(actor);
    if (cfg && !cfg->hitEftTemplatePath().empty())
        ResHelper::PlayEffect(cfg->hitEftTemplatePath(), GetTransform()->GetPosition(), HitEffectTime);
    TweenTimers::cancel(GetSceneObject());
    DestroyBullet();
}

void Bullet::OnContactBegin(const engine::Collision& collision) {
    // Solid collisions count only for grenades. The isDestroy test keeps a second contact from
    // hurting again after the first has ended the shot.
    if (isDestroy || Type() != BulletType::Grenade || !collision.sceneObject) return;
    Actor* actor = collision.sceneObject->FindUpward<Actor>();
    if (!actor || actor->isHost == isHost) return;
    Hurt(actor);  // a dead actor ends the grenade without damage
    if (actor->isHost && weaponCfg && weaponCfg->hitSound() != 0) ResHelper::PlaySound(weaponCfg->hitSound());
    if (weaponCfg && !weaponCfg->hitEftTemplatePath().empty())
        ResHelper::PlayEffect(weaponCfg->hitEftTemplatePath(), GetTransform()->GetPosition(), HitEffectTime);
    DestroyBullet();
}

void Bullet::Hurt(Actor* t) {
    if (!t || t->IsDead()) return;
    const float rate = isRobot && weaponCfg ? weaponCfg->robotHurtAddRate() : 1.0f;
    // The rate scales both parts: effect 30 plus base 10 at a robot rate of 0.5 deals 20.
    const float damage = ((weaponLevelCfg ? weaponLevelCfg->effectValue() : 0.0f) + hurtAdd) * rate;
    const engine::Vector3 pos = t->GetTransform()->GetPosition();
    const auto life = t->Life();  // the hit may destroy the actor at once
    CombatRewards::Hit(t, damage, isHost);
    const bool killed = !life->alive || t->IsDead();
    if (isHost && killed && firingCar)
        CombatRewards::RewardKill(firingCar.Get(), pos, CombatRewards::KillBy::Shot);
}

void Bullet::DestroyBullet() {
    isDestroy = true;
    engine::Object::Destroy(GetSceneObject());
}

void Bullet::OnTornDown() {
    // The follow node is the root of the homing chain and not a child of the bullet, so it would
    // stay in the level if it were not destroyed here.
    if (bulletFollowTarget) engine::Object::Destroy(bulletFollowTarget->GetSceneObject());
}
