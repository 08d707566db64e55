/*
 * Explodes on contact with scenery as well as actors, using the shared tests to decide who is
 * hurt.
 */
#include "gameplay/boss/BossSaoSheBullet.h"

#include "engine/core/SceneObject.h"
#include "gameplay/actors/Actor.h"
#include "gameplay/boss/Boss.h"

void BossSaoSheBullet::OnZoneEnter(engine::Collider* other) {
    if (isDestroy || !other) return;
    Actor* target = ActorOf(other);
    // The shot starts at a point on the boss's model, so contact with the boss must not set it
    // off.
    if (target && target == boss.Get()) return;
    Explode(GetTransform()->GetPosition(), 1.5f);
    if (IsFoe(target)) Hurt(target);
}
