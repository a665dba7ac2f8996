/*
 * Steps a 64-bit state and turns each step into a draw: nextUint advances the state and permutes
 * its old value, and every other draw goes through it. The float draws keep the top 24 bits, which
 * a float holds exactly, so the unit draw stays below 1. Because callers share the generator by
 * reference, an added or dropped draw shifts all later results.
 */
#include "show/pcg32.h"

#include <cmath>

namespace vl {
namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ull;
constexpr float kTwoToMinus24 = 1.0f / 16777216.0f;
constexpr float kTwoPi = 6.28318530718f;

uint32_t rotateRight(uint32_t value, uint32_t bits) {
    // The mask keeps a rotation by 0 from shifting by 32, which is undefined.
    return (value >> bits) | (value << ((32u - bits) & 31u));
}

} // namespace

Pcg32 seedPcg32(uint64_t seed, uint64_t stream) {
    Pcg32 rng;
    rng.state = 0;
    rng.increment = (stream << 1u) | 1u;
    nextUint(rng);
    rng.state += seed;
    nextUint(rng);
    return rng;
}

uint32_t nextUint(Pcg32& rng) {
    const uint64_t old = rng.state;
    rng.state = old * kMultiplier + rng.increment;
    const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    return rotateRight(xorShifted, static_cast<uint32_t>(old >> 59u));
}

float randomUnit(Pcg32& rng) {
    return static_cast<float>(nextUint(rng) >> 8u) * kTwoToMinus24;
}

float randomUniform(Pcg32& rng, float a, float b) {
    return static_cast<float>(nextUint(rng) >> 8u) * (b - a) * kTwoToMinus24 + a;
}

bool randomChance(Pcg32& rng, float p) {
    return p > randomUnit(rng);
}

Vec3 randomDirection(Pcg32& rng) {
    const float z = 2.0f * randomUnit(rng) - 1.0f;
    const float phi = randomUnit(rng) * kTwoPi;
    const float r = std::sqrt(std::fmax(1.0f - z * z, 0.0f));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

int weightedIndex(Pcg32& rng, std::span<const float> weights) {
    float total = 0.0f;
    int lastPositive = -1;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] > 0.0f) {
            total += weights[i];
            lastPositive = static_cast<int>(i);
        }
    }
    // Weights {1, 0, 3} and a unit draw of 0.5 give r = 2; index 0 fails and leaves r = 1, index 1
    // is skipped, and 3 > 1 returns index 2.
    float r = randomUnit(rng) * total;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (!(weights[i] > 0.0f))
            continue;
        if (weights[i] > r)
            return static_cast<int>(i);
        r -= weights[i];
    }
    // Rounding can leave r at or above the last weight; a zero-weight entry
    // (a disabled type, an excluded colour) must still never come out.
    return lastPositive;
}

} // namespace vl
