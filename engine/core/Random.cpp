/*
 * Runs one process-wide xorshift generator, from whose 32-bit output the integer and float ranges
 * are derived.
 */
#include "engine/core/Random.h"

#include "engine/core/ProcessState.h"

namespace engine {
namespace {

// xorshift128, seeded through a 32-bit mixing step.
struct State {
    std::uint32_t x = 123456789, y = 362436069, z = 521288629, w = 88675123;
};

State& S() {
    static State s;
    return s;
}

[[maybe_unused]] const bool resetRegistered = ProcessState::OnReset([] { S() = State(); });

}  // namespace

// The state must not be all zero, or the generator would yield zeros forever; seed 0 still gives y
// = 1.
void Random::Seed(std::uint32_t seed) {
    State& s = S();
    s.x = seed;
    s.y = s.x * 1812433253u + 1;
    s.z = s.y * 1812433253u + 1;
    s.w = s.z * 1812433253u + 1;
}

std::uint32_t Random::NextUInt() {
    State& s = S();
    const std::uint32_t t = s.x ^ (s.x << 11);
    s.x = s.y;
    s.y = s.z;
    s.z = s.w;
    s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
    return s.w;
}

int Random::Between(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The span is taken in 64 bits because INT_MIN to INT_MAX overflows int. For Between(3, 7) the
    // span is 4, and a draw of 10 gives 3 + 10 % 4 = 5.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(NextUInt() % span));
}

float Random::Value() {
    // Uses 23 bits, which a float holds exactly; all bits set gives exactly 1.
    return static_cast<float>(NextUInt() & 0x7FFFFF) / static_cast<float>(0x7FFFFF);
}

float Random::Between(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
