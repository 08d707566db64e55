/*
 * Supplies the boss's shots with target tests, damage and their ending. Init has to run before the
 * first Update, which removes a shot that has no living boss. The isDestroy flag marks a shot as
 * finished, so that later contacts are ignored even if its object still exists.
 */
#include "gameplay/boss/BossProjectile.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/timing/TweenTimers.h"
#include "gameplay/boss/Boss.h"
#include "gameplay/level/LevelRuntime.h"
#include "gameplay/weapons/CombatRewards.h"

void BossProjectile::Init(Boss* from, const BulletItem* bulletCfg) {
    boss = from;
    cfg = bulletCfg;
}

void BossProjectile::Update() {
    if (isDestroy) return;
    if (!boss || boss->IsDead()) {
        isDestroy = true;
        engine::Object::Destroy(GetSceneObject());
    }
}

Actor* BossProjectile::ActorOf(engine::Collider* other) {
    if (!other || !other->GetSceneObject()) return nullptr;
    return other->GetSceneObject()->FindUpward<Actor>();
}

bool BossProjectile::IsFoe(const Actor* target) const {
    return target && !target->IsDead() && target->isHost != isHost;
}

void BossProjectile::Hurt(Actor* target) {
    const LevelRuntime* level = LevelRuntime::Singleton();
    // Nothing is hurt once the level has ended. The damage comes from the boss's row, not the
    // bullet's, so a shot whose boss is gone does none.
    if ((level && level->isEnd) || !target || target->IsDead() || !boss || !boss->cfg) return;
    CombatRewards::Hit(target, static_cast<float>(boss->cfg->bulletHurtValue()), isHost);
}

void BossProjectile::HurtOnEnter(engine::Collider* other) {
    if (isDestroy) return;
    Actor* target = ActorOf(other);
    if (!IsFoe(target)) return;
    Hurt(target);
    // The damage comes first, then Explode sets isDestroy, which ends the shot after one target.
    Explode(GetTransform()->GetPosition(), 1.5f);
}

void BossProjectile::Explode(const engine::Vector3& at, float effectTime) {
    if (cfg && !cfg->hitEftTemplatePath().empty())
        ResHelper::PlayEffect(cfg->hitEftTemplatePath(), at, effectTime);
    // Timed work on the object is cancelled before the object goes.
    TweenTimers::cancel(GetSceneObject());
    engine::Object::Destroy(GetSceneObject());
    isDestroy = true;
}
