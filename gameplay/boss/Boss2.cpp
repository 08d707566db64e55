/*
 * Keeps the boss facing backwards and steps through the row's skillOrder, using the attack count
 * from UseAttack as its position.
 */
#include "gameplay/boss/Boss2.h"

#include <cstdlib>

namespace {
const engine::Vector3 Backwards{0, 0, -1};
}

void Boss2::Init(const bossItem* row) {
    Boss::Init(row);
    GetTransform()->SetForward(Backwards);
}

void Boss2::Tick(float dt) {
    Follow(dt);
    // Set again each frame because a line bullet turns the boss towards its shot.
    GetTransform()->SetForward(Backwards);
    if (!CanUseSkill() || state != 0 || !cfg || cfg->skillOrder().empty()) return;
    const auto& order = cfg->skillOrder();
    // The order repeats from its start: with three entries, a count of 4 picks index 1.
    const std::size_t k = static_cast<std::size_t>(std::abs(useSkillCount)) % order.size();
    if (order[k] == 1)
        UseAttack1();
    else
        UseAttack2();
}
