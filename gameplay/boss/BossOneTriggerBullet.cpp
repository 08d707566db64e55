/*
 * Leaves contacts to HurtOnEnter, whose isDestroy check keeps the shot from hurting twice.
 */
#include "gameplay/boss/BossOneTriggerBullet.h"

void BossOneTriggerBullet::OnZoneEnter(engine::Collider* other) {
    HurtOnEnter(other);
}
