#pragma once
// The frame's simulation terms, read by every particle simulation: the
// constant buffer of the GPU compute passes and the processor step alike, so
// both run on identical terms. 112 bytes, little-endian, offsets binding.

#include "core/vec3.h"

#include <cstddef>
#include <cstdint>

namespace vl {

struct Settings;

// Bits of `effectSwitches`.
constexpr uint32_t kSwitchTrails = 1u << 0;
constexpr uint32_t kSwitchGlitter = 1u << 1;
constexpr uint32_t kSwitchCrackle = 1u << 2;
constexpr uint32_t kSwitchStrobe = 1u << 3;
constexpr uint32_t kSwitchSplits = 1u << 4;
constexpr uint32_t kSwitchFlicker = 1u << 5;
constexpr uint32_t kSwitchSmoke = 1u << 6;
constexpr uint32_t kSwitchColourChange = 1u << 7;

struct SimConstants {
    float dt = 0;            // seconds
    float time = 0;          // show time modulo 3600 s
    uint32_t frame = 0;      // renderer's frames submitted so far
    float secondaryRateScale = 1.0f; // multiplies the trail rate
    Vec3 gravity;            // m/s^2
    float smokeAmount = 0;
    Vec3 wind;               // m/s
    float windStrength = 0;  // smoke wind factor
    // Completed by the renderer before upload; the engine writes zeros.
    uint32_t sparkCapacity = 0;
    uint32_t smokeCapacity = 0;
    uint32_t sparkRequestCount = 0;
    uint32_t sparkEmitThreads = 0;
    uint32_t smokeRequestCount = 0;
    uint32_t smokeEmitThreads = 0;
    uint32_t sparkRequestCapacity = 0;
    uint32_t smokeRequestCapacity = 0;
    uint32_t sparkInCounter = 0;
    uint32_t sparkOutCounter = 0;
    uint32_t smokeInCounter = 0;
    uint32_t smokeOutCounter = 0;
    float trailRateScale = 1.0f; // multiplies the trail rate
    float reserved0 = 1.0f;      // read by no simulation
    float reserved1 = 0;         // read by no simulation
    uint32_t effectSwitches = 0;
};

static_assert(sizeof(SimConstants) == 112);
static_assert(offsetof(SimConstants, gravity) == 16 && offsetof(SimConstants, smokeAmount) == 28);
static_assert(offsetof(SimConstants, wind) == 32 && offsetof(SimConstants, windStrength) == 44);
static_assert(offsetof(SimConstants, sparkCapacity) == 48 && offsetof(SimConstants, smokeOutCounter) == 92);
static_assert(offsetof(SimConstants, trailRateScale) == 96 && offsetof(SimConstants, effectSwitches) == 108);

// The effect-switch word for a settings record.
uint32_t effectSwitchesFor(const Settings& settings);

// The engine's part of the record for one frame: dt, show time, frame counter,
// gravity, smoke, wind and switches; the renderer's integer fields stay zero.
SimConstants makeSimConstants(const Settings& settings, float dt, double showTime, Vec3 wind,
                              uint32_t frameCounter);

} // namespace vl
