#pragma once
// The show's random generator: PCG32 (64-bit LCG state, XSH-RR output) and the
// draw routines every show decision uses. A show is reproducible from its seed
// only if every consumer takes its numbers from these routines, one step per
// named draw, in a fixed order.

#include "core/vec3.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace vl {

struct Pcg32 {
    uint64_t state = 0;
    uint64_t increment = 1; // always odd
};

// The stream of the show's own generator (increment 0x280af6fdeecf029f).
inline constexpr uint64_t kShowStream = 1442695040888963407ull;

// Standard PCG32 seeding: increment 2s+1, state 0, step, add seed, step.
Pcg32 seedPcg32(uint64_t seed, uint64_t stream);

// One generator step; returns the 32-bit output.
uint32_t nextUint(Pcg32& rng);

// U in [0, 1) from the top 24 bits of one step.
float randomUnit(Pcg32& rng);

// One step mapped onto [a, b).
float randomUniform(Pcg32& rng, float a, float b);

// True with probability p (one step).
bool randomChance(Pcg32& rng, float p);

// Uniform unit vector from two steps (z first, then the angle around z).
Vec3 randomDirection(Pcg32& rng);

// One step: picks an index with probability proportional to its weight;
// weights <= 0 are never chosen. Returns -1 when no weight is positive, so each
// caller applies its own fallback (the step is still consumed).
int weightedIndex(Pcg32& rng, std::span<const float> weights);

} // namespace vl
