#pragma once

#include <vector>

#include "ui/framework/UIManagerExtension.h"

namespace engine::ui {
class ListView;
}
struct bossItem;

// What the boss result windows share: the boss's reward cells and the way back to the lobby.
class BossWindowKit {
public:
    BossWindowKit() = delete;

    // One pooled cell per reward id of the boss, the list cleared first.
    static void FillRewards(engine::ui::ListView* list, const bossItem* boss);
    // The boss's rewards, each `multiplier` times element 0 of its counts; rows that are missing are
    // skipped with an error line.
    static UIManagerExtension::RewardList Rewards(const bossItem* boss, int multiplier);
    // Back to the normal mode behind the lobby, with the car choice of the boss mode open again.
    static void BackToLobby();
};
