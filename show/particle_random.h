#pragma once
// Stateless randomness of the particle code. Every random quantity of a spark
// or a puff is a step of a PcgHash chain that starts from its request's seed,
// so a request yields the same particles on any thread, in any order, and on
// the graphics card, whose shader programs use the same hash. All arithmetic is
// 32-bit unsigned with wrap-around.

#include "core/vec3.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace vl {

// The PCG output permutation used as a hash (one RXS-M-XS round).
constexpr uint32_t PcgHash(uint32_t x) {
    const uint32_t s = x * 747796405u + 2891336453u;
    const uint32_t w = (s ^ (s >> ((s >> 28) + 4u))) * 277803737u;
    return w ^ (w >> 22);
}

// The 24 high bits of a hash value.
constexpr uint32_t U24(uint32_t h) { return h >> 8; }

// Uniform in [0, 1) from 24 bits.
constexpr float hashUnit(uint32_t h) { return static_cast<float>(U24(h)) * 0x1p-24f; }

// The random-xorshift-multiply step that turns a particle index into a seed.
constexpr uint32_t rxsmStep(uint32_t x) { return (x ^ (x >> ((x >> 28) + 4u))) * 277803737u; }
// The final xorshift of the PCG output.
constexpr uint32_t xorShift22(uint32_t y) { return y ^ (y >> 22); }

// The chain start of element `index` of a request: the index, spread by an
// affine step and the RXS-M permutation, hashed with the request's seed.
constexpr uint32_t chainStart(uint32_t index, uint32_t multiplier, uint32_t offset, uint32_t seed) {
    return PcgHash(xorShift22(rxsmStep(index * multiplier + offset)) ^ seed);
}

// 2 pi / 2^24: turns 24 random bits into an angle.
constexpr float kAnglePerUnit = 3.7450704e-7f;

// Advances `state` one chain step and returns the uniform of the new value.
inline float nextUnit(uint32_t& state) {
    state = PcgHash(state);
    return hashUnit(state);
}

// Advances `state` one chain step and returns the new value (a fresh seed).
inline uint32_t nextHash(uint32_t& state) {
    state = PcgHash(state);
    return state;
}

// Sum of three uniforms: mean 0, variance 1, range [-3, 3). Three chain steps.
inline float hashGaussian(uint32_t& state) {
    const uint32_t h1 = PcgHash(state);
    const uint32_t h2 = PcgHash(h1);
    const uint32_t h3 = PcgHash(h2);
    state = h3;
    return static_cast<float>(U24(h1) + U24(h2) + U24(h3)) * 0x1p-23f - 3.0f;
}

// A unit vector from two 24-bit values: z uniform in (-1, 1], phi uniform.
inline Vec3 unitVectorFromBits(uint32_t zBits, uint32_t phiBits) {
    const float z = 1.0f - static_cast<float>(U24(zBits)) * 0x1p-23f;
    const float phi = static_cast<float>(U24(phiBits)) * kAnglePerUnit;
    const float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

// Uniform direction on the sphere. Two chain steps.
inline Vec3 hashUnitVector(uint32_t& state) {
    const uint32_t h1 = PcgHash(state);
    const uint32_t h2 = PcgHash(h1);
    state = h2;
    return unitVectorFromBits(h1, h2);
}

// Smooth value noise in [-1, 1): random values at the integers, blended with
// the cubic smoothstep.
inline float valueNoise1d(float x, uint32_t seed) {
    const float cell = std::floor(x);
    const float f = x - cell;
    // Cells beyond the 32-bit range (never reached by real ages) share cell 0.
    const auto i = std::fabs(cell) < 2147483648.0f ? static_cast<uint32_t>(static_cast<int32_t>(cell)) : 0u;
    const float a = static_cast<float>(U24(PcgHash(seed ^ i))) * 0x1p-23f - 1.0f;
    const float b = static_cast<float>(U24(PcgHash(seed ^ (i + 1u)))) * 0x1p-23f - 1.0f;
    return a + (b - a) * (f * f) * (3.0f - 2.0f * f);
}

inline uint32_t floatBits(float value) { return std::bit_cast<uint32_t>(value); }

} // namespace vl
