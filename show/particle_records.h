#pragma once
// The 48-byte spark and smoke records: the renderer's GPU buffer records and
// also the form in which processor-simulated particles are uploaded, so their
// layouts are binding (little-endian, offsets checked below).

#include "show/spark_emitter.h"

#include <cstddef>
#include <cstdint>

namespace vl {

// Bits of a spark's flags word.
constexpr uint32_t kSparkSlotMask = 0xFFFFu;
constexpr uint32_t kSparkChild = 1u << 18;
constexpr uint32_t kSparkNoWobble = 1u << 19; // with bit 18: no wobble, flutter or smoke
constexpr uint32_t kSparkSecondary = 1u << 20;
constexpr uint32_t kSparkNoEffect = 1u << 21; // with bits 18 and 19: the effect never fires
constexpr uint32_t kSparkGlitterTrail = 1u << 23;

constexpr uint32_t sparkKindOf(uint32_t flags) { return (flags >> kSparkKindShift) & 3u; }
constexpr uint32_t sparkSlotOf(uint32_t flags) { return flags & kSparkSlotMask; }

// An effect time at or above this never fires.
constexpr float kNeverEffectTime = 10000.0f;

struct Particle {
    float position[3];
    float age;
    float velocity[3];
    float lifetime; // the spark dies when its age reaches it
    uint32_t flags; // slot, kind and behaviour bits above
    uint32_t seed;
    uint32_t carryAndBrightness; // halves: trail-emission carry, brightness factor
    uint32_t effectAndSize;      // halves: effect time, size factor
};

struct SmokeParticle {
    float position[3];
    float age;
    float velocity[3];
    float lifetime;
    float size;    // carried unchanged by the simulation;
    float growth;  // the drawing gives these three
    float density; // their meaning
    uint32_t seed;
};

static_assert(sizeof(Particle) == 48 && offsetof(Particle, age) == 12 && offsetof(Particle, velocity) == 16);
static_assert(offsetof(Particle, lifetime) == 28 && offsetof(Particle, flags) == 32 && offsetof(Particle, seed) == 36);
static_assert(offsetof(Particle, carryAndBrightness) == 40 && offsetof(Particle, effectAndSize) == 44);
static_assert(sizeof(SmokeParticle) == 48 && offsetof(SmokeParticle, size) == 32 && offsetof(SmokeParticle, seed) == 44);

} // namespace vl
