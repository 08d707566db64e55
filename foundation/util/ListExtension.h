#pragma once

#include <utility>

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
            const int j = engine::Random::Range(0, n);
            using std::swap;
            swap(list[i], list[j]);
        }
    }
};
