#pragma once
// The GPU records of spark emission and the show's per-frame output.
// `Burst` describes one group of sparks once (176 bytes, uploaded into one
// slot of the emitter table); `Emitter` asks for `count` sparks of a slot
// (96 bytes). Both are read by the shaders and by the processor simulation, so
// their layout is binding: little-endian, offsets checked below.

#include "core/vec3.h"
#include "show/show_records.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vl {

static_assert(std::endian::native == std::endian::little, "GPU records are little-endian");
static_assert(sizeof(Vec3) == 12);

// Slots the show hands out (the table itself has 65536 entries).
inline constexpr uint32_t kEmitterSlots = 16384;
inline constexpr uint16_t kNoEmitterSlot = 0xFFFF;

// Behaviour bits of `Burst::flags`.
enum BurstFlag : uint32_t {
    kBurstTrails = 0x1,
    kBurstGlitterTrail = 0x2,
    kBurstCrackle = 0x4,
    kBurstRingSplit = 0x8,
    kBurstSphereSplit = 0x10,
    kBurstStrobe = 0x20,
    kBurstWobble = 0x40,
    kBurstFlutter = 0x80,
    kBurstColourChange = 0x100,
    kBurstSmoke = 0x400,
    kBurstSecondaryTrails = 0x800,
    kBurstSlowFade = 0x1000,
};

// Spark kinds, bits 16..17 of a request's `slotAndKind` and of every spark.
enum SparkKind : uint32_t {
    kSparkStar = 0,
    kSparkSimple = 1,  // trail spark
    kSparkTimed = 2,   // glitter and crackle
    kSparkFlash = 3,
};
inline constexpr uint32_t kSparkKindShift = 16;
inline constexpr uint32_t kBrightTrailBit = 1u << 22; // drawn 1.4 times brighter

// Direction patterns of a spark request.
enum StarPattern : int32_t {
    kPatternGoldenSphere = 0,
    kPatternRandomSphere = 1,
    kPatternRing = 2,
    kPatternCap = 3,
    kPatternSpiralCap = 4,
    kPatternAxisCluster = 5,
    kPatternAxisLine = 6,
    kPatternUpperHemisphere = 7,
    kPatternOffsetGoldenSphere = 8,
};

struct Burst {
    Vec3 colour;
    float brightness;
    Vec3 changeColour;
    float changeTime;       // star age of the colour change; 10000 = never
    Vec3 trailColour;
    float trailBrightness;
    float drag;             // 1/m
    float lifetime;         // s
    float lifetimeSpread;
    float size;             // m
    float trailRate;        // trail sparks per second of a star
    float sparkLifetime;
    float sparkDrag;
    float trailSpeed;
    float flicker;
    float strobeRate;       // Hz
    float effectTime;       // star age at which split or crackle fires; 10000 = never
    float childSpeed;
    uint32_t flags;         // BurstFlag bits
    uint32_t childCount;
    float gravityScale;
    float windScale;
    float smokeRate;
    float trailDensity;
    float fadeIn;
    float glitterDelay;
    float wobble;
    float trailInherit;
    Vec3 secondaryColour;
    float secondaryBrightness;
    float secondaryLifetime;
    float secondaryDrag;
    float secondarySize;
    float flashBrightness;
    float glitterLifetime;
    uint32_t reserved;
};
static_assert(sizeof(Burst) == 176);
static_assert(offsetof(Burst, brightness) == 12);
static_assert(offsetof(Burst, changeColour) == 16);
static_assert(offsetof(Burst, changeTime) == 28);
static_assert(offsetof(Burst, trailColour) == 32);
static_assert(offsetof(Burst, trailBrightness) == 44);
static_assert(offsetof(Burst, drag) == 48);
static_assert(offsetof(Burst, lifetime) == 52);
static_assert(offsetof(Burst, lifetimeSpread) == 56);
static_assert(offsetof(Burst, size) == 60);
static_assert(offsetof(Burst, trailRate) == 64);
static_assert(offsetof(Burst, sparkLifetime) == 68);
static_assert(offsetof(Burst, sparkDrag) == 72);
static_assert(offsetof(Burst, trailSpeed) == 76);
static_assert(offsetof(Burst, flicker) == 80);
static_assert(offsetof(Burst, strobeRate) == 84);
static_assert(offsetof(Burst, effectTime) == 88);
static_assert(offsetof(Burst, childSpeed) == 92);
static_assert(offsetof(Burst, flags) == 96);
static_assert(offsetof(Burst, childCount) == 100);
static_assert(offsetof(Burst, gravityScale) == 104);
static_assert(offsetof(Burst, windScale) == 108);
static_assert(offsetof(Burst, smokeRate) == 112);
static_assert(offsetof(Burst, trailDensity) == 116);
static_assert(offsetof(Burst, fadeIn) == 120);
static_assert(offsetof(Burst, glitterDelay) == 124);
static_assert(offsetof(Burst, wobble) == 128);
static_assert(offsetof(Burst, trailInherit) == 132);
static_assert(offsetof(Burst, secondaryColour) == 136);
static_assert(offsetof(Burst, secondaryBrightness) == 148);
static_assert(offsetof(Burst, secondaryLifetime) == 152);
static_assert(offsetof(Burst, secondaryDrag) == 156);
static_assert(offsetof(Burst, secondarySize) == 160);
static_assert(offsetof(Burst, flashBrightness) == 164);
static_assert(offsetof(Burst, glitterLifetime) == 168);
static_assert(offsetof(Burst, reserved) == 172);

// A spark spawn request: `count` sparks of one `Burst` slot.
struct Emitter {
    Vec3 position;
    uint32_t slotAndKind = 0; // slot in bits 0..15, SparkKind in 16..17, further bits above
    Vec3 direction;           // unit axis of the pattern
    int32_t pattern = 0;      // StarPattern
    Vec3 velocity;            // added to every spark
    float speed = 0;
    float speedSpread = 0;    // relative Gaussian spread
    float patternParam = 0;
    uint32_t count = 0;
    uint32_t firstIndex = 0;  // sparks requested earlier in the frame
    uint32_t seed = 0;
    float lifetimeBase = 1;
    float sizeFactor = 1;
    float jitterRadius = 0;
    float ageSpread = 0;
    float effectSpread = 0;   // AxisLine above 0.5: number of groups along the line
    float brightnessFactor = 1;
    uint32_t reserved = 0;
};
static_assert(sizeof(Emitter) == 96);
static_assert(offsetof(Emitter, slotAndKind) == 12);
static_assert(offsetof(Emitter, direction) == 16);
static_assert(offsetof(Emitter, pattern) == 28);
static_assert(offsetof(Emitter, velocity) == 32);
static_assert(offsetof(Emitter, speed) == 44);
static_assert(offsetof(Emitter, speedSpread) == 48);
static_assert(offsetof(Emitter, patternParam) == 52);
static_assert(offsetof(Emitter, count) == 56);
static_assert(offsetof(Emitter, firstIndex) == 60);
static_assert(offsetof(Emitter, seed) == 64);
static_assert(offsetof(Emitter, lifetimeBase) == 68);
static_assert(offsetof(Emitter, sizeFactor) == 72);
static_assert(offsetof(Emitter, jitterRadius) == 76);
static_assert(offsetof(Emitter, ageSpread) == 80);
static_assert(offsetof(Emitter, effectSpread) == 84);
static_assert(offsetof(Emitter, brightnessFactor) == 88);
static_assert(offsetof(Emitter, reserved) == 92);

// One descriptor to copy into the emitter table (180 bytes, packed).
struct EmitterUpload {
    uint32_t slot = 0;
    Burst burst;
};
static_assert(sizeof(EmitterUpload) == 180);
static_assert(offsetof(EmitterUpload, burst) == 4);

// The show's output of one frame; the engine reads and empties it, counters
// included, every frame (frame thread only).
struct EmissionLists {
    std::vector<EmitterUpload> uploads;
    std::vector<Emitter> sparkRequests;
    std::vector<SmokeEmitter> smokeRequests;
    std::vector<AudioEvent> soundEvents;
    uint32_t frameEmitters = 0; // sparks requested this frame so far
    uint32_t frameSmoke = 0;    // smoke puffs requested this frame so far
};

// A descriptor with every default set: colour and brightness from palette
// colour A, the change and secondary colours from B.
Burst makeSparkEmitter(int colourA, int colourB, float drag, float lifetime, float size);

// Show time for which a slot holding `b` must stay reserved: the longest life
// of any spark made from it.
double emitterReservation(const Burst& b);

} // namespace vl
