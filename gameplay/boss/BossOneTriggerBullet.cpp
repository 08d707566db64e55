#include "gameplay/boss/BossOneTriggerBullet.h"

void BossOneTriggerBullet::OnTriggerEnter(engine::Collider* other) {
    HurtOnEnter(other);
}
