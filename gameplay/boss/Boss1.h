#pragma once

#include "gameplay/boss/Boss.h"

// The boss that only ever uses its first attack, one after another.
class Boss1 : public Boss {
public:
    void Init(const bossItem* row) override;
    void Tick(float dt) override;
};
