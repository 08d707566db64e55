#pragma once

#include <utility>
#include <vector>

#include "engine/core/Random.h"

// List helpers of the game.
class ListExtension {
public:
    // Shuffles in place with the engine's shared random source: every position i in turn swaps with a
    // position drawn from the whole list. Not Fisher-Yates: the game's boards depend on this sequence.
    template <class List>
    static void Shuffle(List& list) {
        const int n = static_cast<int>(list.size());
        for (int i = 0; i < n; ++i) {
            const int j = engine::Random::Between(0, n);
            using std::swap;
            swap(list[i], list[j]);
        }
    }

    // Up to `count` entries of `pool` without repeating one: each draw takes a position of what is
    // left with the shared random source. A pool shorter than `count` gives all it has.
    template <class T>
    static std::vector<T> DrawWithoutRepeat(std::vector<T> pool, int count) {
        std::vector<T> drawn;
        for (int i = 0; i < count && !pool.empty(); ++i) {
            const int at = engine::Random::Between(0, static_cast<int>(pool.size()));
            drawn.push_back(std::move(pool[static_cast<std::size_t>(at)]));
            pool.erase(pool.begin() + at);
        }
        return drawn;
    }
};
