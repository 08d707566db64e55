#pragma once

#include "gameplay/boss/BossProjectile.h"

// A tumbling boss bomb: it bounces on everything until it strikes an actor of the player's side.
class Grenade : public BossProjectile {
public:
    void OnContactBegin(const engine::Collision& collision) override;
};
