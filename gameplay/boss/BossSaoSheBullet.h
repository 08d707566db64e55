#pragma once

#include "gameplay/boss/BossProjectile.h"

// A strafe shot: it explodes on anything it touches but its boss, and hurts only the player's side.
class BossSaoSheBullet : public BossProjectile {
public:
    void OnZoneEnter(engine::Collider* other) override;
};
