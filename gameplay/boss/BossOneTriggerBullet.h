#pragma once

#include "gameplay/boss/BossProjectile.h"

// A boss shot riding on the boss's model (a sweep or shock wave): it hurts once and goes.
class BossOneTriggerBullet : public BossProjectile {
public:
    void OnZoneEnter(engine::Collider* other) override;
};
