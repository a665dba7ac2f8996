// Shells whose stars do something on their way: split, crackle, strobe,
// glitter, wriggle, flutter or rain.
#include "show/black_body.h"
#include "show/burst_recipes.h"
#include "show/palette.h"

#include <algorithm>
#include <cmath>

namespace vl {
namespace {

constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};

} // namespace

// Emits a few bright trailing stars that each split into four children part-way. The burst is
// filled in completely before emitStars takes it, and the random draws run in source order, so
// reordering them changes what a given seed produces.
void composeCrossette(BurstComposer& c) {
    const float N = c.starLifetime;
    // One star in six splits: a count of 120 gives 20, while counts below 60 are raised to 10 and
    // large ones stop at 28.
    const int32_t n = std::clamp(c.starCount / 6, 10, 28);
    const float drag = 0.625f * c.starDrag;
    Burst b = makeSubEmitter(c, kColourGold, c.colourA, drag, 1.6f * N);
    b.flags |= kBurstTrails | kBurstRingSplit | kBurstSecondaryTrails;
    b.trailColour = blackBodyColor(1900.0f);
    b.brightness *= 1.4f;
    b.size *= 1.4f;
    b.trailRate = 70.0f;
    b.sparkLifetime = 0.45f;
    b.trailBrightness = 0.1f;
    // This one time drives the split, the launch speed, the sound and the glow duration; drawing
    // it again for any of them would put them out of step.
    const float splitTime = c.uniform(0.8f, 1.2f);
    b.effectTime = splitTime;
    b.childCount = 4;
    b.childSpeed = c.uniform(18.0f, 26.0f);
    // The children take the shell's own colour when it has a hue. Otherwise they and the parent
    // star both switch to the 1900 K colour also used by the trails.
    if (!isAchromatic(c.colourA)) {
        b.secondaryColour = paletteRgb(c.colourA);
        b.secondaryBrightness = c.brightnessK * paletteColor(c.colourA).brightness;
    } else {
        b.secondaryColour = blackBodyColor(1900.0f);
        b.secondaryBrightness = 0.9f * c.brightnessK;
        b.colour = blackBodyColor(1900.0f);
    }
    b.secondaryLifetime = 0.75f * N;
    b.secondaryDrag = c.starDrag;
    b.secondarySize = c.starSize;
    const float speed = c.reach(0.55f * c.burstRadius, std::max(splitTime, 0.1f), drag);
    emitStars(c, b, {kPatternGoldenSphere, speed, 0.05f, 0.0f, n, 0.06f});
    // Five stands for the star and its four children, 280 is four children times the trail rate of
    // 70, and 0.375 is half the children's 0.75 lifetime factor. With N = 2 and a trail density of
    // 1 that is 215 per star.
    addEstimate(c, float(n) * (5.0f + 0.375f * N * c.trailDensity * 280.0f));
    // Only the sound depends on this switch; the stars have already been emitted with their split
    // flags.
    if (c.context().splitsEnabled)
        addBurstAudio(c, kAudioSplit, splitTime, c.calFrac, n);
    c.glow = float(n) * 1.5f;
    c.glowDuration = 0.75f * N + splitTime;
}

// Short-lived stars with strong drag and dense trails. The launch speed is worked out for 0.4 N,
// earlier than the 0.55 N lifetime, so the legs are aimed at the full radius before the stars burn
// out.
void composeSpider(BurstComposer& c) {
    const float N = c.starLifetime;
    const float drag = 2.2f * c.starDrag;
    Burst b = makeSubEmitter(c, kColourGold, kColourGold, drag, 0.55f * N);
    b.colour = blackBodyColor(2100.0f);
    b.brightness = 0.9f * c.brightnessK;
    b.flags |= kBurstTrails;
    b.trailColour = blackBodyColor(2050.0f);
    b.trailRate = 140.0f;
    b.sparkLifetime = 0.32f;
    b.trailBrightness = 0.12f;
    b.trailInherit = 0.05f;
    b.trailSpeed = 0.6f;
    b.sparkDrag = 8.0f;
    b.gravityScale = 0.6f;
    // Multiplying before dividing matters in integers: 60 / 100 alone would be 0.
    const int32_t n = 60 * c.starCount / 100;
    const float speed = c.reach(c.burstRadius, std::max(0.4f * N, 0.1f), drag);
    emitStars(c, b, {kPatternGoldenSphere, speed, 0.04f, 0.0f, n});
    // Repeats the trail rate and lifetime set above, and 0.315 equals 0.75 * (0.32 + 0.1), with
    // 0.32 the spark lifetime. A change to any of these fields has to be carried over here by
    // hand.
    addEstimate(c, float(n) * 140.0f * c.trailDensity * 0.55f * N * 0.315f);
    c.lightColour = kColourGold;
    c.glow = float(n) * 0.5f;
    c.glowDuration = 0.6f * N;
}

// Slow stars with long-lived sparks. Lifetime follows the request's duration scale instead of
// c.starLifetime, so the estimate below uses life as well.
void composeHorsetail(BurstComposer& c) {
    const float drag = 2.5f * c.starDrag;
    const float life = c.request.durationScale * 4.2f;
    Burst b = makeSubEmitter(c, kColourGold, kColourGold, drag, life);
    b.colour = blackBodyColor(1900.0f);
    b.flags |= kBurstTrails | kBurstSlowFade;
    b.brightness *= 0.5f;
    b.trailColour = blackBodyColor(1800.0f);
    b.trailRate = 80.0f;
    b.sparkLifetime = 1.6f;
    b.trailBrightness = 0.08f;
    b.sparkDrag = 3.6f;
    b.trailSpeed = 1.0f;
    b.windScale = 0.8f;
    const int32_t n = 55 * c.starCount / 100;
    // The axis is fixed to straight up whatever c.axis holds, and the stars keep nine tenths of
    // the shell's velocity, large beside a launch speed of only 0.22 of the burst speed.
    emitStars(c, b, {kPatternUpperHemisphere, 0.22f * c.burstSpeed, 0.3f, 0.0f, n}, kUp,
              c.request.velocity * 0.9f);
    addEstimate(c, float(n) * 80.0f * c.trailDensity * life * 1.275f);
    c.lightColour = kColourGold;
    c.glow = float(n) * 0.15f;
    c.glowDuration = 3.0f;
}

// Small, dim stars that wriggle through the wobble flag and strength. The colour is drawn once,
// silver in 60% of cases, and the trails keep the same 2400 K colour either way.
void composeFish(BurstComposer& c) {
    const float drag = 1.8f * c.starDrag;
    const float life = c.request.durationScale * 2.4f;
    const int colour = c.chance(0.6f) ? kColourSilver : kColourGold;
    Burst b = makeSubEmitter(c, colour, kColourGold, drag, life);
    b.flags |= kBurstTrails | kBurstWobble;
    b.wobble = 140.0f;
    b.trailColour = blackBodyColor(2400.0f);
    b.size *= 0.7f;
    b.brightness *= 0.7f;
    b.trailRate = 45.0f;
    b.sparkLifetime = 0.28f;
    b.trailBrightness = 0.08f;
    b.trailInherit = 0.05f;
    // The floor keeps small shells from looking empty: 40 stars would give 14 and are raised to
    // 16.
    const int32_t n = std::max(16, 35 * c.starCount / 100);
    emitStars(c, b, {kPatternRandomSphere, 0.35f * c.burstSpeed, 0.3f, 0.0f, n});
    addEstimate(c, float(n) * 45.0f * c.trailDensity * life * 0.285f);
    c.lightColour = kColourSilver;
    c.glow = float(n) * 0.3f;
}

// Stars that blink at one rate drawn per burst, while the lifetime spread lets them go out at
// different moments. No trails are set here, so there is no trail estimate to add.
void composeStrobe(BurstComposer& c) {
    const int colour = c.chance(0.6f) ? kColourWhite : c.colourA;
    const float drag = 2.4f * c.starDrag;
    const float life = c.request.durationScale * 3.4f;
    Burst b = makeSubEmitter(c, colour, colour, drag, life);
    b.flags |= kBurstStrobe;
    b.strobeRate = c.uniform(6.0f, 10.0f);
    b.lifetimeSpread = 0.15f;
    b.windScale = 0.7f;
    const int32_t n = 70 * c.starCount / 100;
    emitStars(c, b, {kPatternGoldenSphere, c.reach(0.8f * c.burstRadius, 1.4f, drag), 0.08f, 0.0f, n});
    c.glow = float(n) * 0.15f;
}

// Stars at full burst speed whose trail sparks glitter after a delay drawn once for the whole
// burst.
void composeGlitter(BurstComposer& c) {
    const float N = c.starLifetime;
    Burst b = makeSubEmitter(c, c.colourA, c.colourB, c.starDrag, 1.2f * N);
    b.flags |= kBurstTrails | kBurstGlitterTrail;
    b.trailRate = 34.0f;
    b.glitterDelay = c.uniform(0.2f, 0.4f);
    b.trailColour = blackBodyColor(2000.0f);
    b.trailBrightness = 0.08f;
    b.flashBrightness = 1.6f;
    b.glitterLifetime = 0.08f;
    b.sparkDrag = 4.0f;
    b.sparkLifetime = 0.8f;
    const int32_t L = c.starCount;
    emitStars(c, b, {kPatternGoldenSphere, c.burstSpeed, 0.06f, 0.0f, 80 * L / 100});
    // The 27.2 folds two numbers together, the trail rate of 34 and the 80% share of L that is
    // emitted, so it must change with either. For L = 100, N = 2 and a density of 1 the result is
    // 3264.
    addEstimate(c, float(L) * 27.2f * c.trailDensity * 1.2f * N * 0.5f);
    c.glow = float(L) * b.brightness * 0.1f;
}

// Dim stars with thin trails that each break into 8 to 12 fast crackles at a shared effect time.
void composeCrackling(BurstComposer& c) {
    const float drag = 1.3f * c.starDrag;
    Burst b = makeSubEmitter(c, kColourGold, kColourGold, drag, 3.0f);
    b.colour = blackBodyColor(1750.0f);
    b.flags |= kBurstTrails | kBurstCrackle;
    b.brightness *= 0.35f;
    b.trailColour = blackBodyColor(1750.0f);
    b.trailRate = 14.0f;
    b.sparkLifetime = 0.3f;
    b.trailBrightness = 0.05f;
    const float crackleTime = c.uniform(0.9f, 1.4f) * c.request.durationScale;
    b.effectTime = crackleTime;
    b.childSpeed = 9.0f;
    b.flashBrightness = 3.5f;
    b.glitterLifetime = 0.05f;
    // The remainder of one raw step is 0 to 4. The count is kept signed for the arithmetic below
    // and cast only for childCount.
    const int32_t crackles = 8 + static_cast<int32_t>(c.output() % 5u);
    b.childCount = static_cast<uint32_t>(crackles);
    const int32_t n = 60 * c.starCount / 100;
    const float speed = c.reach(0.75f * c.burstRadius, std::max(crackleTime, 0.1f), drag);
    emitStars(c, b, {kPatternGoldenSphere, speed, 0.08f, 0.0f, n, 0.18f});
    addEstimate(c, float(n * (crackles + 3)));
    // The sound is given the total number of crackles, not the number of stars: 60 stars with 10
    // crackles each pass 600.
    if (c.context().crackleEnabled)
        addBurstAudio(c, kAudioCrackle, crackleTime, c.calFrac, n * crackles);
    c.lightColour = kColourGold;
    c.glow = float(n) * 0.3f;
}

// Both forms share the outer sphere and differ in what fills it: a slow bright centre, or a
// smaller second sphere with the two colours swapped.
void composeDiademOrPistil(BurstComposer& c, bool pistil) {
    const float N = c.starLifetime;
    const float k = c.starDrag;
    const int32_t L = c.starCount;
    Burst b = makeSubEmitter(c, c.colourA, c.colourB, k, N);
    // Without pistil the test stops early and uses no random step, so the two forms read the
    // generator differently from here on.
    const bool trails = !pistil || c.chance(0.5f);
    if (trails) {
        b.flags |= kBurstTrails;
        b.trailColour = blackBodyColor(1900.0f);
        b.sparkLifetime = 0.4f;
        b.trailBrightness = 0.09f;
        b.trailRate = 34.0f;
    }
    emitStars(c, b, {kPatternGoldenSphere, c.burstSpeed, 0.05f, 0.0f, L});
    if (trails)
        addEstimate(c, float(L) * 34.0f * c.trailDensity * N * 0.75f * 0.5f);
    // The centre has triple drag and 0.07 of the burst speed, so it stays near the middle, and at
    // 1.5 N it outlasts the outer stars.
    if (!pistil) {
        const int colour = c.chance(0.6f) ? kColourWhite : c.colourB;
        Burst centre = makeSubEmitter(c, colour, colour, 3.0f * k, 1.5f * N);
        centre.brightness *= 1.6f;
        centre.size *= 1.3f;
        centre.flicker = c.context().flickerAmount * 0.35f;
        emitStars(c, centre, {kPatternRandomSphere, 0.07f * c.burstSpeed, 0.4f, 0.0f,
                              std::max(10, L / 6)});
    } else {
        const Burst core = makeSubEmitter(c, c.colourB, c.colourA, k, 0.9f * N);
        // The core gets its own random axis, so its golden sphere is not simply a shrunken copy of
        // the outer one.
        const Vec3 coreAxis = randomDirection(c.rng());
        emitStars(c, core, {kPatternGoldenSphere, 0.45f * c.burstSpeed, 0.06f, 0.0f, 35 * L / 100},
                  coreAxis, c.inheritedVelocity);
    }
    c.glow = float(L) * b.brightness * 0.15f;
}

// A few large, bright stars with low drag and heavy trails, sized by the same clamp idea as the
// crossette: 180 stars give 20 comets.
void composeComets(BurstComposer& c) {
    const float N = c.starLifetime;
    const int32_t n = std::clamp(c.starCount / 9, 14, 40);
    int colour = kColourGold;
    // The second draw happens only when the first fails, which gives gold 55% and silver and
    // colourA 22.5% each.
    if (!c.chance(0.55f))
        colour = c.chance(0.5f) ? kColourSilver : c.colourA;
    const float drag = 0.5f * c.starDrag;
    Burst b = makeSubEmitter(c, colour, colour, drag, 1.25f * N);
    b.size *= 1.8f;
    b.brightness *= 1.8f;
    b.flags |= kBurstTrails;
    b.trailColour = blackBodyColor(colour == kColourSilver ? 3000.0f : 1900.0f);
    b.trailRate = 120.0f;
    b.sparkLifetime = 0.6f;
    b.trailBrightness = 0.1f;
    const float speed = c.reach(0.95f * c.burstRadius, std::max(N, 0.1f), drag);
    emitStars(c, b, {kPatternGoldenSphere, speed, 0.05f, 0.0f, n});
    // The 0.525 equals 0.75 * (0.6 + 0.1), with 0.6 the spark lifetime; 120 and 1.25 N repeat the
    // rate and lifetime above.
    addEstimate(c, float(n) * 120.0f * c.trailDensity * 1.25f * N * 0.525f);
    c.lightColour = isAchromatic(colour) ? kColourGold : colour;
    c.glow = float(n) * 1.5f;
}

// Gold carriers that break into small coloured spheres. The carriers take their drag from dragFor,
// while the children use a multiple of the shell's star drag.
void composeBouquet(BurstComposer& c) {
    const BurstRequest& r = c.request;
    const int32_t n = std::clamp(c.starCount / 8, 14, 32);
    const float drag = c.dragFor(0.00022924098f);
    Burst b = makeSubEmitter(c, kColourGold, c.colourA, drag, 2.0f);
    b.colour = blackBodyColor(1900.0f);
    b.flags |= kBurstTrails | kBurstSphereSplit;
    b.brightness *= 0.8f;
    b.trailColour = blackBodyColor(1900.0f);
    b.trailRate = 45.0f;
    b.sparkLifetime = 0.4f;
    b.trailBrightness = 0.09f;
    const float breakTime = c.uniform(0.9f, 1.3f);
    b.effectTime = breakTime;
    const int32_t children = 10 + static_cast<int32_t>(c.output() % 5u);
    b.childCount = static_cast<uint32_t>(children);
    // The square root softens the size scale: a scale of 0.25 halves the child speed to between 6
    // and 9.
    b.childSpeed = c.uniform(12.0f, 18.0f) * std::sqrt(r.sizeScale);
    b.secondaryColour = paletteRgb(c.colourA);
    b.secondaryBrightness = c.brightnessK * paletteColor(c.colourA).brightness * 0.85f;
    b.secondaryLifetime = c.uniform(1.0f, 1.5f) * r.durationScale;
    b.secondaryDrag = 1.4f * c.starDrag;
    b.secondarySize = 0.85f * c.starSize;
    const float speed = c.reach(0.6f * c.burstRadius, std::max(breakTime, 0.1f), drag);
    emitStars(c, b, {kPatternGoldenSphere, speed, 0.05f, 0.0f, n, 0.08f});
    addEstimate(c, float(n * (children + 20)));
    if (c.context().splitsEnabled)
        addBurstAudio(c, kAudioSplit, breakTime, 0.6f * c.calFrac, n);
    c.glow = float(n) * 3.0f;
    // The glow has to cover the flight to the break and the children's life after it, so 1.1 and
    // 1.3 give 2.4.
    c.glowDuration = b.secondaryLifetime + breakTime;
}

// Large stars held back by nine times the usual drag, fluttering and fully exposed to the wind.
// Gold has a chance of one half, orange and colourA a quarter each.
void composeFallingLeaves(BurstComposer& c) {
    int colour = kColourGold;
    if (!c.chance(0.5f))
        colour = c.chance(0.5f) ? kColourOrange : c.colourA;
    Burst b = makeSubEmitter(c, colour, colour, 9.0f * c.starDrag, c.request.durationScale * 5.5f);
    b.flicker = c.context().flickerAmount * 0.45f;
    b.size *= 2.6f;
    b.flags |= kBurstTrails | kBurstFlutter | kBurstSlowFade;
    b.wobble = 7.0f;
    b.windScale = 1.0f;
    b.gravityScale = 0.8f;
    b.brightness *= 1.3f;
    b.trailColour = blackBodyColor(1700.0f);
    b.trailRate = 6.0f;
    b.sparkLifetime = 0.4f;
    b.trailBrightness = 0.05f;
    const int32_t n = std::clamp(c.starCount / 5, 24, 70);
    // Only 0.18 of the shell's velocity is passed on, so the leaves hang near the break instead of
    // following the shell.
    emitStars(c, b, {kPatternRandomSphere, 0.3f * c.burstSpeed, 0.35f, 0.0f, n}, c.axis,
              c.request.velocity * 0.18f);
    c.glow = float(n) * 0.2f;
    c.glowDuration = 5.0f;
}

// Many small, dim stars with glittering trails; silver selects only the colours, and motion and
// timing are the same for both.
void composeRain(BurstComposer& c, bool silver) {
    const int colour = silver ? kColourSilver : kColourGold;
    const float drag = 4.0f * c.starDrag;
    const float life = c.request.durationScale * 3.6f;
    Burst b = makeSubEmitter(c, colour, colour, drag, life);
    b.colour = blackBodyColor(silver ? 4500.0f : 2000.0f);
    // Copies the black-body colour, so it must stay after the assignment above.
    b.trailColour = b.colour;
    b.size *= 0.5f;
    b.brightness *= 0.35f;
    b.flags |= kBurstTrails | kBurstGlitterTrail | kBurstSlowFade;
    b.trailRate = 16.0f;
    b.glitterDelay = 0.22f;
    b.glitterLifetime = 0.07f;
    b.flashBrightness = 0.9f;
    b.trailBrightness = 0.05f;
    b.sparkDrag = 4.0f;
    b.sparkLifetime = 0.8f;
    b.windScale = 0.9f;
    const int32_t n = 140 * c.starCount / 100;
    emitStars(c, b, {kPatternRandomSphere, c.reach(0.7f * c.burstRadius, 1.0f, drag), 0.35f, 0.0f, n},
              c.axis, c.request.velocity * 0.24f);
    // Uses the rate of 16 and life, which already holds the duration scale: 140 stars at a density
    // of 1 and a life of 3.6 give about 3226.
    addEstimate(c, float(n) * 16.0f * c.trailDensity * life * 0.4f);
    c.lightColour = colour;
    c.glow = float(n) * 0.06f;
    c.smokeMultiplier = 1.2f;
}

} // namespace vl
