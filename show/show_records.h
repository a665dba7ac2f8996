#pragma once
// Records that travel between the show director, the burst composer and the
// engine: a burst to compose, a burst that waits, the show's sound events, the
// smoke spawn request (a GPU buffer record: offsets are binding) and the flash
// light of a burst. Plain value types, owned by whoever holds the list.

#include "core/vec3.h"

#include <cstddef>
#include <cstdint>

namespace vl {

// Everything the composer needs to burst one shell (or a secondary break).
struct BurstRequest {
    int32_t type = 0;
    Vec3 position;
    Vec3 velocity;
    float calibre = 0;     // inches
    uint8_t colours[3] = {0, 0, 0}; // palette indices; the first is the main colour
    uint32_t seed = 0;     // seed of the burst's generator
    float sizeScale = 1;   // the type's Size / 100
    float densityScale = 1;
    float durationScale = 1;
    float speedScale = 1;
    float distance = 0;    // launch distance / the director's view zoom (m)
    int32_t generation = 0; // 0 for a shell's own burst
};

// A burst queued by the composer, started by the director when due.
struct DelayedBurst {
    double dueTime = 0;
    BurstRequest request;
};

// Kinds of sound the show emits; the audio side picks the sound by kind.
enum AudioKind : int32_t {
    kAudioLaunch = 0,
    kAudioBurst = 1,
    kAudioReport = 2,   // the Salute
    kAudioCrackle = 3,
    kAudioWhistle = 4,  // a share of launches, shortly after the launch
    kAudioSplit = 5,    // crossette splits, bouquet breaks, fan and candle shots
    kAudioMine = 6,
};

struct AudioEvent {
    int32_t kind = 0;
    double time = 0;     // show time at which the sound starts at its source
    Vec3 position;
    float strength = 0;  // 0..1
    int32_t count = 0;
    uint32_t seed = 0;
};

// Smoke spawn request, read by the smoke emit pass: 64 bytes, little-endian.
struct SmokeEmitter {
    Vec3 position;
    uint32_t count = 0;
    Vec3 velocity;
    float velocitySpread = 0; // m/s
    float size = 0;           // m
    float growth = 0;
    float density = 0;
    float lifetime = 0;       // s
    uint32_t firstIndex = 0;  // the frame's smoke count before this request
    uint32_t seed = 0;
    float radius = 0;         // radius of the spawn volume (m)
    float reserved = 0;
};
static_assert(sizeof(SmokeEmitter) == 64);
static_assert(offsetof(SmokeEmitter, count) == 12);
static_assert(offsetof(SmokeEmitter, velocity) == 16);
static_assert(offsetof(SmokeEmitter, velocitySpread) == 28);
static_assert(offsetof(SmokeEmitter, size) == 32);
static_assert(offsetof(SmokeEmitter, lifetime) == 44);
static_assert(offsetof(SmokeEmitter, firstIndex) == 48);
static_assert(offsetof(SmokeEmitter, seed) == 52);
static_assert(offsetof(SmokeEmitter, radius) == 56);

// One launch of a salvo, queued until its time comes.
struct PlannedLaunch {
    double time = 0;      // show time of the launch
    int32_t type = 0;     // firework type 0..32
    float calibre = 0;    // inches
    float lateral = 0;    // azimuth of the launch site (radians); 0 is straight ahead
    float distance = 0;   // distance of the launch site from the viewer (m)
    float heightScale = 1; // multiplies the calibre's burst height
    uint8_t colours[3] = {0, 0, 0}; // palette indices; the first is the main colour
    uint32_t seed = 0;    // everything random about the shell derives from it
};

// Particles already emitted, for the director's load estimate.
struct LoadEntry {
    double start = 0; // show time of the emission
    double end = 0;   // time when they are all gone
    uint32_t count = 0;
};

// The light of one burst; the engine turns the list into scene lights.
struct FlashLight {
    Vec3 position;
    Vec3 colour;           // palette colour divided by its largest component
    double time = 0;       // show time of the flash
    float flash = 0;       // strength of the initial flash
    float glow = 0;        // strength of the afterglow
    float glowDuration = 0; // s
    float radiusGrowth = 0; // m
    float radiusTime = 0.4f; // s
};

} // namespace vl
