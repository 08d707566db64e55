#pragma once

#include "gameplay/boss/Boss.h"

// The boss that runs backwards, facing the player, and takes its attacks in the row's order.
class Boss2 : public Boss {
public:
    void Init(const bossItem* row) override;
    void Tick(float dt) override;
};
