// Multi-break shells, which nest bursts, and the Salute, a report shell.
#include "show/black_body.h"
#include "show/burst_recipes.h"
#include "show/palette.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vl {
namespace {

constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr int32_t kPeonyType = 1;
// Type numbers a queued break may take. The draw is reduced by the array's size, so a changed list
// needs no other edit, but it does change which types existing seeds pick.
constexpr std::array<int32_t, 6> kBreakTypes{1, 0, 8, 15, 16, 14};

// A secondary burst that inherits the scales of its parent.
BurstRequest secondaryRequest(const BurstRequest& parent) {
    BurstRequest r = parent;
    // Generation 1 fails the test in mayQueueBursts, which ends the nesting after one level.
    r.generation = 1;
    return r;
}

// When this is false the callers still emit their own stars and skip just the queued bursts, along
// with the random steps those would use.
bool mayQueueBursts(const BurstComposer& c) {
    return c.context().delayedBursts != nullptr && c.request.generation == 0;
}

} // namespace

// Emits two spheres at once, the inner at 0.55 of the speed with the colours swapped, and for a
// triple queues a smaller third burst.
void composeNestedBurst(BurstComposer& c, bool triple) {
    const BurstRequest& r = c.request;
    const float N = c.starLifetime;
    const int32_t L = c.starCount;
    Burst outer = makeSubEmitter(c, c.colourA, c.colourB, c.starDrag, N);
    const bool trails = c.chance(0.5f);
    if (trails) {
        outer.flags |= kBurstTrails;
        outer.trailColour = blackBodyColor(1900.0f);
        outer.trailRate = 30.0f;
        outer.sparkLifetime = 0.4f;
        outer.trailBrightness = 0.08f;
    }
    emitStars(c, outer, {kPatternGoldenSphere, c.burstSpeed, 0.05f, 0.0f, L});
    if (trails)
        addEstimate(c, float(L) * 30.0f * c.trailDensity * N * 0.75f * 0.5f);

    const Burst inner = makeSubEmitter(c, c.colourB, c.colourA, c.starDrag, 0.9f * N);
    const Vec3 innerAxis = randomDirection(c.rng());
    emitStars(c, inner, {kPatternGoldenSphere, 0.55f * c.burstSpeed, 0.05f, 0.0f, 55 * L / 100},
              innerAxis, c.inheritedVelocity);

    if (triple && mayQueueBursts(c)) {
        DelayedBurst d;
        // The due time is absolute, on the clock of the context. The position is left as copied
        // from the parent, so the third burst opens where this one did, with half its velocity.
        d.dueTime = c.context().time + double(c.uniform(0.25f, 0.45f));
        d.request = secondaryRequest(r);
        d.request.type = kPeonyType;
        d.request.velocity = r.velocity * 0.5f;
        d.request.colours[0] = static_cast<uint8_t>(c.colourC);
        d.request.colours[1] = static_cast<uint8_t>(c.colourA);
        d.request.colours[2] = static_cast<uint8_t>(c.colourC);
        d.request.seed = c.output();
        d.request.sizeScale = r.sizeScale * 0.35f;
        d.request.densityScale = r.densityScale * 0.45f;
        c.context().delayedBursts->push_back(d);
    }
    c.glow = float(L) * outer.brightness * 0.17f;
}

// Emits a weak first break of a third of the stars, then queues two to four further bursts around
// it.
void composeMultibreak(BurstComposer& c) {
    const BurstRequest& r = c.request;
    const Burst b = makeSubEmitter(c, c.colourA, c.colourB, c.starDrag, 0.7f * c.starLifetime);
    emitStars(c, b, {kPatternGoldenSphere, 0.45f * c.burstSpeed, 0.05f, 0.0f, c.starCount / 3});
    if (mayQueueBursts(c)) {
        const uint32_t breaks = 2 + c.output() % 3u;
        for (uint32_t j = 0; j < breaks; ++j) {
            DelayedBurst d;
            d.request = secondaryRequest(r);
            d.request.type = kBreakTypes[c.output() % kBreakTypes.size()];
            // A calibre of 8 gives 4.4, while 4 would give 2.2 and is raised to 2.5.
            d.request.calibre = std::max(0.55f * r.calibre, 2.5f);
            d.request.colours[0] = static_cast<uint8_t>(j % 2 == 0 ? c.colourA : c.colourB);
            d.request.colours[1] = static_cast<uint8_t>(c.colourC);
            d.request.colours[2] = static_cast<uint8_t>(c.colourC);
            Vec3 dir = randomDirection(c.rng());
            // Folds the direction upward: y runs from 0.2 for a level direction to 0.8 for a
            // vertical one, even if it pointed down. The vector is then no longer of unit length,
            // hence the normalize.
            dir.y = 0.6f * std::fabs(dir.y) + 0.2f;
            dir = normalize(dir);
            // The breaks go off in order: the first falls between 0.35 and 0.5, the second between
            // 0.75 and 0.9.
            const float t = 0.35f + 0.4f * float(j) + 0.15f * c.uniform();
            const float dist = 25.0f + 15.0f * c.uniform();
            const Vec3 w = dir * dist + r.velocity * 0.3f;
            // Places the break where a straight flight at w would be after t, so place and time
            // agree; a change to one needs the other.
            d.request.position = r.position + w * t;
            d.request.velocity = w * 0.4f;
            d.dueTime = c.context().time + double(t);
            d.request.seed = c.output();
            c.context().delayedBursts->push_back(d);
        }
    }
    c.glow = float(c.starCount) * 0.1f;
}

// Builds a single flash and 24 sparks by hand, each with its own emitter slot, then adds light,
// sound and smoke.
void composeSalute(BurstComposer& c) {
    const BurstRequest& r = c.request;
    const EmissionContext& ctx = c.context();
    Burst flash = makeSubEmitter(c, kColourWhite, kColourWhite, c.starDrag, 0.3f);
    // A plain assignment, so it drops any flags makeSubEmitter set.
    flash.flags = kBurstSmoke;
    // Without breakFlash the brightness is a quarter: a calFrac of 0.5 gives 72 or 18.
    flash.flashBrightness = ctx.breakFlash ? 54.0f + 36.0f * c.calFrac : 13.5f + 9.0f * c.calFrac;
    flash.size = 0.6f * r.calibre + 4.0f;
    const uint16_t flashSlot = allocateEmitterSlot(ctx, flash);
    StarRequest f;
    f.kind = kSparkFlash;
    f.pattern = kPatternAxisCluster;
    f.position = r.position;
    f.axis = kUp;
    f.velocity = r.velocity * 0.2f;
    f.count = 1;
    f.lifetimeBase = 0.1f;
    addStarRequest(c.emission, flashSlot, f);

    Burst sparks = makeSubEmitter(c, kColourGold, kColourGold, 5.0f * c.starDrag, 0.6f);
    sparks.colour = blackBodyColor(2200.0f);
    sparks.brightness *= 0.5f;
    const uint16_t sparkSlot = allocateEmitterSlot(ctx, sparks);
    StarRequest s;
    s.kind = kSparkStar;
    s.pattern = kPatternRandomSphere;
    s.position = r.position;
    s.axis = c.axis;
    s.velocity = r.velocity * 0.2f;
    s.speed = 35.0f;
    s.speedSpread = 0.5f;
    s.count = 24;
    s.sizeFactor = 0.5f;
    addStarRequest(c.emission, sparkSlot, s);

    addFlashLight(ctx, r.position, kColourWhite, 300.0f + 600.0f * c.calFrac, 0.0f, 0.1f, 6.0f);
    addBurstAudio(c, kAudioReport, 0.0f, c.calFrac, 0);
    emitBurstSmoke(c.emission, r.position, 30.0f, 2.2f, r.calibre, r.velocity);
}

} // namespace vl
