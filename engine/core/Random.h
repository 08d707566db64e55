#pragma once

#include <cstdint>

namespace engine {

// The engine's shared random source: one seedable generator for the whole process, with the same
// sequence on every platform for the same seed.
class Random {
public:
    static void Seed(std::uint32_t seed);
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Between(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float Between(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    static float Value();
    static std::uint32_t NextUInt();
};

}  // namespace engine
