#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/physics/ICollisionListener.h"
#include "foundation/design_tables/DesignTables.h"

class Actor;
class Boss;
namespace engine {
class Collider;
}

// What the boss's four kinds of shot share: the enemy side, the damage of the boss row, the hit
// effect and the end of the shot once its boss is gone or dead.
class BossProjectile : public engine::Behaviour, public engine::ICollisionListener {
public:
    engine::Handle<Boss> boss;
    bool isHost = false;  // always the enemy side
    bool isDestroy = false;
    const BulletItem* cfg = nullptr;

    void Init(Boss* from, const BulletItem* bulletCfg);
    virtual void Hurt(Actor* target);

    void Update() override;

protected:
    // The actor on the collider's object or its parents, none for a plain collider.
    static Actor* ActorOf(engine::Collider* other);
    // A live actor of the player's side.
    bool IsFoe(const Actor* target) const;
    // A shot that hurts the first live actor of the player's side it enters and goes.
    void HurtOnEnter(engine::Collider* other);
    // The hit effect for `effectTime` seconds at `at`, then the shot goes.
    void Explode(const engine::Vector3& at, float effectTime);
};
