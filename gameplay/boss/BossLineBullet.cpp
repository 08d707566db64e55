#include "gameplay/boss/BossLineBullet.h"

void BossLineBullet::OnTriggerEnter(engine::Collider* other) {
    HurtOnEnter(other);
}
