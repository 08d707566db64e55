/*
 * Starts the first attack again whenever CanUseSkill allows it and SetRun has brought state back
 * to 0.
 */
#include "gameplay/boss/Boss1.h"

void Boss1::Init(const bossItem* row) {
    Boss::Init(row);
}

void Boss1::Tick(float dt) {
    if (IsDead()) return;
    Follow(dt);
    if (CanUseSkill() && state == 0) UseAttack1();
}
