#pragma once
// Shared by the burst composer and its recipe files: the composition state
// with the quantities every recipe derives from the calibre, and the recipe
// entry points. Not for use outside the composer.

#include "show/emission.h"
#include "show/shell_calibre.h"
#include "show/show_records.h"

#include <cstdint>

namespace vl {

struct BurstComposer {
    Emission emission;
    const BurstRequest& request;
    ShellCalibre calibre;
    float u1 = 0, u2 = 0;     // the prologue's first two draws, reused by recipes
    float burstRadius = 0;    // rb
    float starDrag = 0;       // k
    float baseLifetime = 0;   // L0
    float starLifetime = 0;   // N
    int32_t starCount = 0;    // L
    float trailDensity = 0;   // td
    float starSize = 0;       // s0
    float brightnessK = 0;    // brightK
    float burstSpeed = 0;     // vb
    Vec3 axis;
    float calFrac = 0;
    Vec3 inheritedVelocity;   // vi
    int colourA = 0, colourB = 0, colourC = 0;

    // What the common tail uses; recipes override the defaults.
    int lightColour = 0;
    float glow = 0;
    float glowDuration = 0;
    float smokeMultiplier = 1;

    const EmissionContext& context() const { return emission.context; }
    Pcg32& rng() { return emission.rng; }
    float uniform() { return randomUnit(emission.rng); }
    float uniform(float a, float b) { return a + (b - a) * randomUnit(emission.rng); }
    bool chance(float p) { return randomUnit(emission.rng) < p; }
    uint32_t output() { return nextUint(emission.rng); }
    // Drag for a recipe's own constant c (c / star diameter).
    float dragFor(float c) const;
    // Speed at which a star under drag `drag` travels `x` metres in `t` seconds.
    float reach(float x, float t, float drag) const;
};

// A recipe's descriptor: the defaults with star size s0, brightness scaled by
// brightK, the trail density td and the flicker amount applied.
Burst makeSubEmitter(const BurstComposer& c, int colourA, int colourB, float drag, float lifetime);

// Allocates a slot for `b` and requests `count` stars of kind star from the
// burst position with the inherited velocity unless `request` says otherwise.
struct MainRequest {
    int32_t pattern = 0;
    float speed = 0;
    float speedSpread = 0;
    float patternParam = 0;
    int32_t count = 0;
    float effectSpread = 0;
};
void emitStars(BurstComposer& c, const Burst& b, const MainRequest& r);
void emitStars(BurstComposer& c, const Burst& b, const MainRequest& r, Vec3 axis, Vec3 velocity);

// Adds a truncated particle estimate (trail sparks) to the total.
void addEstimate(BurstComposer& c, float estimate);

// Sound at the burst position.
void addBurstAudio(BurstComposer& c, int32_t kind, float delay, float strength, int32_t count);

// Recipes, run between the prologue and the common tail.
void composeChrysanthemum(BurstComposer& c);
void composePeony(BurstComposer& c, bool colourChanging);
void composeDahlia(BurstComposer& c);
void composeWillow(BurstComposer& c, bool weeping);
void composePalm(BurstComposer& c);
void composeCrown(BurstComposer& c, bool kamuro);
void composeRing(BurstComposer& c, bool doubleRing);

void composeCrossette(BurstComposer& c);
void composeSpider(BurstComposer& c);
void composeHorsetail(BurstComposer& c);
void composeFish(BurstComposer& c);
void composeStrobe(BurstComposer& c);
void composeGlitter(BurstComposer& c);
void composeCrackling(BurstComposer& c);
void composeDiademOrPistil(BurstComposer& c, bool pistil);
void composeComets(BurstComposer& c);
void composeBouquet(BurstComposer& c);
void composeFallingLeaves(BurstComposer& c);
void composeRain(BurstComposer& c, bool silver);

void composeNestedBurst(BurstComposer& c, bool triple);
void composeMultibreak(BurstComposer& c);
// The Salute replaces the common tail.
void composeSalute(BurstComposer& c);

} // namespace vl
