#pragma once

#include "gameplay/boss/BossProjectile.h"

// A straight boss shot on a tween: it hurts the first actor of the player's side it passes through.
class BossLineBullet : public BossProjectile {
public:
    void OnZoneEnter(engine::Collider* other) override;
};
