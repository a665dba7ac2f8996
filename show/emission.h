#pragma once
// Writing into the show's emission lists: the emitter ring that hands out
// descriptor slots, star requests, burst smoke, flash lights and sound events.
// Shared by the burst composer and the rising-tail and ground-effect emitters.
// Everything here runs on the director's (frame) thread.

#include "show/pcg32.h"
#include "show/show_records.h"
#include "show/spark_emitter.h"

#include <cstdint>
#include <vector>

namespace vl {

// What an emitter may touch, built by the director for one burst or step.
struct EmissionContext {
    EmissionLists& lists;
    std::vector<double>& emitterExpiry; // kEmitterSlots show times; free when now > expiry
    uint32_t& emitterCursor;
    std::vector<FlashLight>* flashLights = nullptr;     // absent: no light is recorded
    std::vector<DelayedBurst>* delayedBursts = nullptr; // absent: no secondary burst
    float trailAmount = 1;
    float smokeAmount = 1;
    float loadScale = 1;
    float flickerAmount = 1;
    bool breakFlash = true;
    bool smokeEnabled = true;
    double time = 0;
    // The crackle and split sounds follow the effects they announce.
    bool crackleEnabled = true;
    bool splitsEnabled = true;
};

// One emitter's working state: its generator and the particle estimate it
// returns (every star request adds its count).
struct Emission {
    const EmissionContext& context;
    Pcg32 rng;
    int32_t total = 0;
};

// Walks the ring from the cursor for a free slot and reserves it until
// `reserveUntil`; kNoEmitterSlot after a full lap of busy slots (the cursor is
// then back where it began). Appends nothing.
uint16_t claimEmitterSlot(const EmissionContext& context, double reserveUntil);

// A slot reserved for as long as `b` can have live sparks, with `b` queued
// for upload; kNoEmitterSlot (nothing queued) when the ring is full.
uint16_t allocateEmitterSlot(const EmissionContext& context, const Burst& b);

struct StarRequest {
    uint32_t kind = kSparkStar; // only the two low bits are kept
    int32_t pattern = kPatternGoldenSphere;
    Vec3 position;
    Vec3 axis;                  // any length; stored normalised
    Vec3 velocity;
    float speed = 0;
    float speedSpread = 0;
    float patternParam = 0;
    int32_t count = 0;
    float lifetimeBase = 1;
    float sizeFactor = 1;
    float effectSpread = 0;
};

// Appends one spark request of `slot` (nothing for kNoEmitterSlot or a count
// <= 0); draws its seed and adds its count to the frame and to `total`.
void addStarRequest(Emission& emission, uint16_t slot, const StarRequest& request);

// The smoke cloud of a burst of `calibre` moving at `velocity`.
void emitBurstSmoke(Emission& emission, Vec3 position, float radius, float multiplier,
                    float calibre, Vec3 velocity);

// Records a light of palette colour `colour`; `glow` is scaled by its brightness.
void addFlashLight(const EmissionContext& context, Vec3 position, int colour, float flash,
                   float glow, float glowDuration, float radiusGrowth);

// Appends a sound at `position`, `delay` seconds from now; the seed is drawn.
void addAudioEvent(Emission& emission, int32_t kind, Vec3 position, float delay,
                   float strength, int32_t count);

} // namespace vl
