/*
 * Leaves contacts to HurtOnEnter, so colliders without a live actor of the player's side do not
 * stop the shot.
 */
#include "gameplay/boss/BossLineBullet.h"

void BossLineBullet::OnZoneEnter(engine::Collider* other) {
    HurtOnEnter(other);
}
