/*
 * Runs a boss from spawning to death. Spawn builds it from its table row and Init looks up the
 * nodes it fires from; after that Follow moves it each frame and unlocks attacks once the fight
 * has run for a while. UseAttack sets state and schedules timers on the boss's object: one per
 * shot, which lead through Shot to the launcher for the bullet's type, and one that calls SetRun
 * to return to state 0. The launchers share velocity, so that shots carry the boss's own forward
 * motion, and state also decides whether the boss can be hurt.
 */
#include "gameplay/boss/Boss.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/Tweens.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/timing/TweenTimers.h"
#include "foundation/util/SceneObjectExtension.h"
#include "gameplay/boss/Boss1.h"
#include "gameplay/boss/Boss2.h"
#include "gameplay/boss/BossLineBullet.h"
#include "gameplay/boss/BossOneTriggerBullet.h"
#include "gameplay/boss/BossSaoSheBullet.h"
#include "gameplay/boss/Grenade.h"
#include "gameplay/cars/CarPlayer.h"
#include "gameplay/level/LevelRuntime.h"

namespace {
constexpr int BossLayer = 10;
constexpr float RunSpeed = 80;
constexpr float SkillStartTime = 2.5f;
constexpr float CrossFadeTime = 0.1f;
constexpr float DeadEffectTime = 4;
const engine::Vector3 Back{0, 0, -1};

// Gives the zero vector for a vector too short to have a direction, which avoids a division by
// zero. Callers can therefore get a result of length 0 as well as 1.
engine::Vector3 Unit(const engine::Vector3& v) {
    const float length = engine::Vec3::Magnitude(v);
    return length <= 0.00001f ? engine::Vec3::zero : v / length;
}

CarBase* Host() {
    LevelRuntime* level = LevelRuntime::Singleton();
    return level ? level->host.Get() : nullptr;
}

void MakeTrigger(engine::SceneObject* obj) {
    if (auto* collider = obj->GetComponent<engine::Collider>()) collider->SetIsTrigger(true);
}
}  // namespace

Boss* Boss::Spawn(const bossItem* row) {
    LevelRuntime* level = LevelRuntime::Singleton();
    if (!row || !level) return nullptr;
    engine::SceneObject* obj = ResHelper::Instantiate(row->templatePath(), level->GetTransform());
    if (!obj) return nullptr;
    Boss* boss = nullptr;
    // The class id of the row picks the component, and with it the attack choice in Tick. The boss
    // joins the level before Init runs, so its hit points and fire nodes are not yet set at that
    // moment.
    if (row->classId() == "boss1")
        boss = obj->AddComponent<Boss1>();
    else if (row->classId() == "boss2")
        boss = obj->AddComponent<Boss2>();
    else
        engine::Log::Error("boss " + std::to_string(row->id()) + ": unknown class id " + row->classId());
    if (!boss) return nullptr;
    level->AddCar(boss);
    boss->Init(row);
    return boss;
}

void Boss::Init(const bossItem* row) {
    engine::SceneObject* obj = GetSceneObject();
    if (engine::SceneObject* point = ResHelper::FindObjectByName(obj, "bulletHitPoint"))
        bulletHitPoint(point->GetTransform());
    obj->SetLayer(BossLayer);
    cfg = row;
    if (!row) {
        engine::Log::Error("boss: no boss row");
        return;
    }
    hp(static_cast<float>(row->hp()));
    maxHP(static_cast<float>(row->hp()));
    animator = obj->FindInTree<engine::Animator>();
    aniTurnValueId = engine::Animator::NameId("TurnValue");
    // The bar is scaled before it is parented to the boss, and a missing bar is simply left out.
    if (engine::SceneObject* bar = ResHelper::Instantiate("Entities/Other/HpBar")) {
        engine::Transform* t = bar->GetTransform();
        const engine::Vector3 s = t->GetLocalScale();
        t->SetLocalScale({s.x * 4, s.y * 2, s.z});
        t->SetParent(GetTransform(), true);
    }
    LevelRuntime* level = LevelRuntime::Singleton();
    // A separate node under the level, not under the boss, serves as the frame for projectile
    // particles; Follow moves it along z.
    engine::SceneObject* follow =
        engine::SceneObject::Create("_particleFollowNode_", level ? level->GetTransform() : nullptr);
    particleFollowNode = follow->GetTransform();
    FillFireNodes(row->bullet1FireNodes(), attack1FireNode);
    FillFireNodes(row->bullet2FireNodes(), attack2FireNode);
}

void Boss::FillFireNodes(const std::vector<std::string>& names,
                         std::vector<engine::Handle<engine::Transform>>& out) {
    out.clear();
    for (const std::string& name : names) {
        engine::SceneObject* node = ResHelper::FindObjectByNameInAllChildren(GetSceneObject(), name);
        if (!node) engine::Log::Error("boss " + std::to_string(cfg->id()) + ": no fire point " + name);
        // A missing node still takes a slot, as null. Shot picks nodes by shot number, so leaving
        // it out would shift the later shots to the wrong points.
        out.emplace_back(node ? node->GetTransform() : nullptr);
    }
}

float Boss::FollowSpeedX(float error, float dt) {
    // The gain drops once a frame is longer than 0.125 s. With an error of 2 and dt 0.25 it is
    // min(4, 0.5 / 0.25) = 2, so the speed is 4 and the frame closes 1, half the error. Without
    // the limit the speed would be 8 and the boss would land on the far side of the lane. A dt of
    // zero or less skips the division.
    const float gain = dt > 0 ? std::min(FollowGain, MaxFollowStep / dt) : FollowGain;
    return gain * error;
}

void Boss::Update() {
    Tick(engine::Time::DeltaTime());
}

void Boss::Tick(float dt) {
    Follow(dt);
}

void Boss::Follow(float dt) {
    if (IsDead()) return;
    engine::Transform* t = GetTransform();
    if (CarBase* host = Host()) {
        const float c = std::clamp(dt, 0.0f, 1.0f);
        const engine::Vector3 hostPos = host->GetTransform()->GetPosition();
        engine::Vector3 pos = t->GetPosition();
        // The lane target itself trails the player, closing a share dt of the gap per frame, so
        // the boss reacts late to a lane change. The clamp on c keeps this step and the one for
        // velocity.z from overshooting.
        followTargetX += (hostPos.x - followTargetX) * c;
        const float keep = cfg ? cfg->keepDistance() : 0.0f;
        // Forward speed has two goals: 80 while the gap to the player is below keepDistance,
        // otherwise 0. The speed eases towards the goal, so from rest a frame of 0.02 s adds 1.6.
        const float target = pos.z - hostPos.z < keep ? RunSpeed : 0.0f;
        velocity.z += c * (target - velocity.z);
        // A damped follow: a fixed share of the lane error per second, never more than half of it
        // in one frame, so the boss cannot overshoot the lane at a long frame.
        velocity.x = FollowSpeedX(followTargetX - pos.x, dt);
        velocity.y = 0;
        followLerp = std::clamp(followLerp + dt, 0.0f, 1.0f);
        pos += velocity * dt;
        t->SetPosition(pos);
        // The turn animation reaches its full value at a sideways speed of 10.
        if (animator) animator->SetFloat(aniTurnValueId, std::clamp(velocity.x * 0.1f, -1.0f, 1.0f));
        if (host->drive) {
            // Time counts only while the player drives. Past 2.5 s canUseSkill is set and stays
            // set here, so later attacks are held back by state and CanUseSkill alone.
            startAddTime += dt;
            if (startAddTime > SkillStartTime) canUseSkill = true;
        }
    }
    // The node copies the boss's z but keeps x and y at 0, so particles tied to it travel forward
    // with the boss without following its sideways moves.
    if (particleFollowNode) particleFollowNode->SetPosition({0, 0, t->GetPosition().z});
}

bool Boss::CanUseSkill() const {
    const CarBase* host = Host();
    return host && host->drive && !IsDead() && canUseSkill;
}

// Gathers the columns of one attack so that UseAttack and Shot need no branches of their own. It
// reads cfg without a check, so callers test that first. The result points into the row and into
// this boss's node lists, and a number other than 1 selects the second attack.
Boss::AttackColumns Boss::Attack(int n) {
    if (n == 1)
        return {cfg->wudi1(),
                &cfg->bullet1AniName(),
                cfg->bullet1Speed(),
                cfg->bullet1TowardsTarget(),
                cfg->bullet1AttackTotalTime(),
                &cfg->bulletId1s(),
                &cfg->bullet1Delays(),
                &attack1FireNode};
    return {cfg->wudi2(),
            &cfg->bullet2AniName(),
            cfg->bullet2Speed(),
            cfg->bullet2TowardsTarget(),
            cfg->bullet2AttackTotalTime(),
            &cfg->bulletId2s(),
            &cfg->bullet2Delays(),
            &attack2FireNode};
}

void Boss::UseAttack1() {
    UseAttack(1);
}

void Boss::UseAttack2() {
    UseAttack(2);
}

void Boss::UseAttack(int n) {
    if (!cfg) return;
    const AttackColumns a = Attack(n);
    float speed = a.speed;
    // Written as a negation so that NaN is rejected along with zero and negative speeds; the speed
    // divides the timer delays below.
    if (!(speed > 0)) {
        engine::Log::Error("boss " + std::to_string(cfg->id()) + ": attack " + std::to_string(n) +
                           " has no speed; it plays at 1");
        speed = 1;
    }
    // The count picks the next entry in Boss2's order. The state set next stops Tick from starting
    // a second attack before SetRun has run.
    ++useSkillCount;
    state = n;
    engine::SceneObject* obj = GetSceneObject();
    // Table times are for speed 1, so the timers are divided by the speed to stay in step with the
    // animation. At speed 1.5, a total time of 3 ends after 2 s and a delay of 1.2 fires after 0.8
    // s.
    TweenTimers::delayedCall(obj, a.totalTime / speed, [this] { SetRun(); });
    if (animator) {
        animator->CrossFade(*a.aniName, CrossFadeTime);
        animator->SetSpeed(speed);
    }
    // Zero marks the aim as unset; the first shot of this attack then chooses a new starting
    // point.
    strafeAim = engine::Vec3::zero;
    // The timers capture the attack and shot numbers rather than the columns, which Shot looks up
    // again when it fires.
    for (std::size_t i = 0; i < a.delays->size(); ++i)
        TweenTimers::delayedCall(obj, (*a.delays)[i] / speed, [this, n, i] { Shot(n, i); });
}

void Boss::SetRun() {
    state = 0;
    if (animator) {
        animator->CrossFade("run", CrossFadeTime);
        animator->SetSpeed(1);
    }
    // Cancelling ends the timers kept on this object, so a shot delayed beyond the attack's total
    // time is dropped.
    TweenTimers::cancel(GetSceneObject());
}

void Boss::Shot(int n, std::size_t i) {
    CarBase* host = Host();
    if (!host || !cfg) return;
    const AttackColumns a = Attack(n);
    const engine::Vector3 p = host->GetTransform()->GetPosition();
    const float shots = static_cast<float>(a.delays->size());
    // The first shot sets the aim ahead of the player by 4 per shot, at most 20: three shots start
    // 12 ahead, five or more start 20 ahead.
    if (engine::Vec3::Magnitude(strafeAim) <= 0.1f)
        strafeAim = p + engine::Vector3(0, 0, 1) * std::min(std::max(shots * 4, 0.0f), 20.0f);
    if (i >= a.bulletIds->size() || a.fireNodes->empty()) {
        engine::Log::Error("boss " + std::to_string(cfg->id()) + ": attack " + std::to_string(n) +
                           " has no shot " + std::to_string(i));
        return;
    }
    const BulletItem* row = ConfigsManager::Instance().BulletSet.GetItem((*a.bulletIds)[i]);
    const std::size_t last = a.fireNodes->size() - 1;
    // When there are fewer nodes than shots the last node is reused: with two nodes, four shots
    // use nodes 0, 1, 1 and 1.
    engine::Transform* point = (*a.fireNodes)[std::min(i, last)].Get();
    if (!row || !point) return;
    switch (row->type()) {
        case BulletType::Straight:
            fireLineBullet(point, p, row, a.towardsTarget);
            break;
        case BulletType::Grenade:
            FireGrenade(point, p, row, a.towardsTarget);
            break;
        case BulletType::OneTrigger:
            FireOneTrigger(point, p, row, false);
            break;
        case BulletType::SaoShe: {
            const engine::Vector3 d = p - strafeAim;
            const float length = engine::Vec3::Magnitude(d);
            // The aim walks towards the player from shot to shot. With five shots the step is at
            // most (25 - 5) * 0.14 = 2.8, so a first aim 20 ahead becomes 17.2 before that shot
            // leaves. The floor of 0.1 keeps the upper bound above the lower one, which std::clamp
            // requires, even at 25 shots or more.
            const float step = std::clamp(length, 0.01f, std::max((25 - shots) * 0.14f, 0.1f));
            strafeAim += Unit(d) * step;
            FireSaoSheBullet(point, strafeAim, row);
            break;
        }
        default:
            break;
    }
}

// Creates and places the model only; Arm then adds the projectile component and its lifetime. Null
// means no model could be made, and the launchers give up on it.
engine::SceneObject* Boss::Launch(const BulletItem* bulletCfg, engine::Transform* startTrasn) {
    LevelRuntime* level = LevelRuntime::Singleton();
    engine::SceneObject* obj =
        ResHelper::Instantiate(bulletCfg->templatePath(), level ? level->GetTransform() : nullptr);
    if (!obj) return nullptr;
    obj->GetTransform()->SetPosition(startTrasn->GetPosition());
    return obj;
}

namespace {
template <class T>
T* Arm(engine::SceneObject* obj, Boss* boss, const BulletItem* row, engine::Transform* followNode) {
    T* bullet = obj->AddComponent<T>();
    // The timed removal bounds the life of a shot that hits nothing.
    engine::Object::Destroy(obj, row->maxLifeTime());
    bullet->Init(boss, row);
    ResHelper::ParticlesSimulationToCustom(obj, followNode);
    return bullet;
}
}  // namespace

void Boss::fireLineBullet(engine::Transform* startTrasn, const engine::Vector3& targetPos,
                          const BulletItem* bulletCfg, bool towardsTarget) {
    engine::SceneObject* obj = Launch(bulletCfg, startTrasn);
    if (!obj) return;
    Arm<BossLineBullet>(obj, this, bulletCfg, particleFollowNode.Get());
    SceneObjectExtension::SetLayer(obj, "Bullet", false);
    const engine::Vector3 from = startTrasn->GetPosition();
    const engine::Vector3 d = towardsTarget ? targetPos - from : Back;
    const engine::Vector3 unit = Unit(d);
    // This turns the boss itself, not the bullet, and is skipped when there is no direction to
    // face.
    if (engine::Vec3::Magnitude(unit) > 0) GetTransform()->SetForward(d);
    const float life = bulletCfg->maxLifeTime();
    // The end point covers the flight over the full lifetime plus the distance the boss would
    // travel at its present speed. Firing straight back at speed 30 for 2 s, with the boss moving
    // at 20, gives -60 + 40 = -20 along z. The linear ease keeps the bullet's speed constant.
    const engine::Vector3 to =
        from + unit * bulletCfg->speed() * life + engine::Vector3(0, 0, velocity.z * life);
    engine::Tweens::Move(obj->GetTransform(), to, life).SetEase(engine::Ease::Linear);
    MakeTrigger(obj);
}

void Boss::FireOneTrigger(engine::Transform* startTrasn, const engine::Vector3& targetPos,
                          const BulletItem* bulletCfg, bool towardsTarget) {
    (void)targetPos;
    (void)towardsTarget;
    engine::SceneObject* obj = Launch(bulletCfg, startTrasn);
    if (!obj) return;
    Arm<BossOneTriggerBullet>(obj, this, bulletCfg, particleFollowNode.Get());
    SceneObjectExtension::SetLayer(obj, "Bullet", false);
    engine::Transform* t = obj->GetTransform();
    t->SetPose(startTrasn->GetPosition(), startTrasn->GetRotation());
    // Sharing the fire point's parent makes the shot move with the boss's model, so it needs no
    // speed or target.
    t->SetParent(startTrasn->GetParent(), true);
    MakeTrigger(obj);
}

void Boss::FireSaoSheBullet(engine::Transform* startTrasn, const engine::Vector3& targetPos,
                            const BulletItem* bulletCfg) {
    engine::SceneObject* obj = Launch(bulletCfg, startTrasn);
    if (!obj) return;
    Arm<BossSaoSheBullet>(obj, this, bulletCfg, particleFollowNode.Get());
    SceneObjectExtension::SetLayer(obj, "ShouLei", false);
    auto* body = SceneObjectExtension::GetOrAddComponent<engine::RigidBody>(obj);
    // The shot flies by its velocity, which a kinematic body would ignore.
    body->SetKinematic(false);
    body->SetUseGravity(false);
    // The boss's forward speed is added, so relative to the boss the shot leaves at the speed of
    // its row.
    body->SetVelocity(Unit(targetPos - startTrasn->GetPosition()) * bulletCfg->speed() +
                      engine::Vector3(0, 0, velocity.z));
    body->SetInterpolation(engine::PoseSmoothing::Blend);
    MakeTrigger(obj);
}

void Boss::FireGrenade(engine::Transform* startTrasn, const engine::Vector3& targetPos,
                       const BulletItem* bulletCfg, bool towardsTarget) {
    engine::SceneObject* obj = Launch(bulletCfg, startTrasn);
    if (!obj) return;
    Arm<Grenade>(obj, this, bulletCfg, particleFollowNode.Get());
    auto* body = obj->GetComponent<engine::RigidBody>();
    if (!body) return;
    const engine::Vector3 dir = towardsTarget ? Unit(targetPos - startTrasn->GetPosition()) : Back;
    // For a throw straight back this equals adding the boss's forward speed: at 30 with the boss
    // moving at 20, the result is -10 along z. For an aimed throw the difference scales the whole
    // direction.
    body->SetVelocity(dir * (bulletCfg->speed() - velocity.z));
    body->SetMaxAngularVelocity(100);
    const auto spin = [] { return static_cast<float>(engine::Random::Between(-100, 100)); };
    // Separate statements fix the order of the three random draws, which C++ leaves open among
    // function arguments.
    const float a = spin();
    const float b = spin();
    const float c = spin();
    body->SetAngularVelocity(engine::Vector3(a, b, c) * bulletCfg->rotatePara());
    body->SetInterpolation(engine::PoseSmoothing::Blend);
}

void Boss::SubHP(float value) {
    hp(hp() - value);
    onGetHurt(value);
    // The small tolerance counts a rounding remainder as dead. Later hits may get here again, and
    // the check at the top of Death stops them from ending the level twice.
    if (hp() <= 0.0001f) Death(ActorDeathReason::HitPointsUsedUp);
}

// Without a player the boss cannot be hurt. During an attack the row's wudi flag for that attack
// decides, and in state 0 the boss can be hurt. SubHP does not ask this itself, so the caller has
// to.
bool Boss::CanSubHp() const {
    if (!Host()) return false;
    if (cfg && state == 1) return !cfg->wudi1();
    if (cfg && state == 2) return !cfg->wudi2();
    return true;
}

void Boss::Death(int reason) {
    if (IsDead()) return;
    // An attack may have left the animator at another speed, which would distort the death
    // animation.
    if (animator) animator->SetSpeed(1);
    Actor::Death(reason);
    if (cfg && !cfg->deadEft().empty()) {
        engine::SceneObject* node = ResHelper::FindObjectByNameInAllChildren(GetSceneObject(), "dieeffect");
        // Without a node named "dieeffect" the effect plays at the boss's own position.
        engine::Transform* at = node ? node->GetTransform() : GetTransform();
        ResHelper::PlayEffect(cfg->deadEft(), at, at->GetPosition(), DeadEffectTime);
    }
    if (LevelRuntime* level = LevelRuntime::Singleton()) level->GameEnd(false, true);
    if (animator) animator->Play("die");
}
