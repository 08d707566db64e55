#pragma once

#include <cstdint>

// A granted reward: an item of itemSet (1 diamonds, 2 coins, ...) and how many.
struct RewardItem {
    std::int32_t itemId = 0;
    std::int32_t count = 0;

    bool operator==(const RewardItem&) const = default;
};
