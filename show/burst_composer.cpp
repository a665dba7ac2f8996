/*
 * Turns one burst request into emitters, star requests, smoke, a light and sound. composeBurst
 * seeds a generator from the request, and runPrologue then draws random values and fills the
 * shared BurstComposer. The recipe chosen by type works from those fields and can change them
 * before runCommonTail reads them, so the order of the three steps is fixed. A salute skips both
 * the recipe switch and the tail. The result is the running total kept in the emission.
 */
#include "show/burst_composer.h"

#include "show/burst_recipes.h"
#include "show/palette.h"

#include <algorithm>
#include <cmath>

namespace vl {
namespace {

// The burst generator's stream; each generation of a burst gets its own.
constexpr uint64_t kBurstStream = 0x5DEECE66Dull;

// The generator is drawn from in a fixed order; adding, dropping or moving a draw changes the
// later values and so the look of a given seed.
void runPrologue(BurstComposer& c) {
    const BurstRequest& r = c.request;
    const EmissionContext& ctx = c.context();
    const float D = c.calibre.burstDiameter;
    // The floor keeps the divisions by ds finite for a star diameter of zero.
    const float ds = std::max(c.calibre.starDiameter, 0.002f);

    c.u1 = c.uniform();
    c.burstRadius = D * r.sizeScale * (0.425f + 0.125f * c.u1);
    c.starDrag = 0.00029801327f / ds;
    c.baseLifetime = r.durationScale * c.calibre.starBurnTime;
    c.u2 = c.uniform();
    c.starLifetime = (0.9f + 0.2f * c.u2) * c.baseLifetime;
    const float u3 = c.uniform();
    c.starCount = std::max(8, static_cast<int32_t>((0.85f + 0.3f * u3) * r.densityScale *
                                                    float(c.calibre.stars) * ctx.loadScale));
    // Full density up to a distance of 700, half at 1400 and 0.3 from about 2333 on, before the
    // trail amount is applied.
    c.trailDensity = std::clamp(700.0f / std::max(r.distance, 50.0f), 0.3f, 1.0f) * ctx.trailAmount;
    c.starSize = 13.333333f * c.calibre.starDiameter;
    c.brightnessK = 3673.0945f * c.calibre.starDiameter * c.calibre.starDiameter;
    // k * rb, written out so that it rounds the same for every recipe.
    const float exponent = 0.5f * D * r.sizeScale * (0.0002533113f + 0.0000745033f * c.u1) / ds;
    // Solves x = ln(1 + k v t) / k, the path under quadratic drag, for the speed v that covers the
    // burst radius in 85% of the star lifetime. speedScale is applied afterwards, so it changes
    // the distance reached too.
    c.burstSpeed = (std::exp(exponent) - 1.0f) /
                   (c.starDrag * std::max(0.85f * c.starLifetime, 0.1f)) * r.speedScale;
    c.axis = randomDirection(c.rng());
    // Runs from 0 at calibre 2.5 to 1 at calibre 12; 7.25 gives 0.5.
    c.calFrac = std::clamp((r.calibre - 2.5f) * 0.10526316f, 0.0f, 1.0f);
    c.inheritedVelocity = r.velocity * 0.6f;

    // Starting values that a recipe can replace; runCommonTail reads them for light and smoke.
    c.lightColour = c.colourA;
    c.glow = 0.0f;
    c.glowDuration = c.starLifetime;
    c.smokeMultiplier = 1.0f;
}

void runBreakFlash(BurstComposer& c) {
    Burst flash = makeSparkEmitter(kColourWhite, kColourWhite, c.starDrag, 0.2f, 0.07f * c.burstRadius);
    flash.flags = 0;
    flash.flashBrightness = 9.0f + 18.0f * c.calFrac;
    // The star request refers to its emitter by slot, so the slot has to be allocated first.
    const uint16_t slot = allocateEmitterSlot(c.context(), flash);
    StarRequest r;
    r.kind = kSparkFlash;
    r.pattern = kPatternAxisCluster;
    r.position = c.request.position;
    r.axis = {0.0f, 1.0f, 0.0f};
    r.velocity = c.request.velocity * 0.3f;
    r.count = 1;
    r.lifetimeBase = 0.07f;
    addStarRequest(c.emission, slot, r);
}

void runCommonTail(BurstComposer& c) {
    const EmissionContext& ctx = c.context();
    if (ctx.breakFlash)
        runBreakFlash(c);
    // With the break flash off its brightness is 0, but the call still passes on the glow.
    addFlashLight(ctx, c.request.position, c.lightColour,
                  ctx.breakFlash ? 120.0f + 300.0f * c.calFrac : 0.0f, c.glow, c.glowDuration,
                  0.7f * c.burstRadius);
    emitBurstSmoke(c.emission, c.request.position, c.burstRadius, c.smokeMultiplier,
                   c.request.calibre, c.request.velocity);
    addBurstAudio(c, kAudioBurst, 0.0f, c.calFrac, 0);
}

enum Recipe : int32_t {
    // The values are matched against request.type, so inserting a name in the middle would
    // renumber the rest and select other recipes.
    kChrysanthemum = 0, kPeony, kDahlia, kWillow, kWeepingWillow, kPalm, kBrocadeCrown, kKamuro,
    kRing, kDoubleRing, kCrossette, kSpider, kHorsetail, kFish, kStrobe, kGlitter, kCrackling,
    kDiadem, kPistil, kComets, kColorChanging, kBouquet, kFallingLeaves, kGoldenRain,
    kSilverRain, kMultibreak, kDoubleBurst, kTripleBurst, kSalute,
};

// Related types share a function and differ by a flag. kSalute does not arrive here, because
// composeBurst handles it first.
void runRecipe(BurstComposer& c) {
    switch (c.request.type) {
    case kChrysanthemum: composeChrysanthemum(c); break;
    case kDahlia: composeDahlia(c); break;
    case kWillow: composeWillow(c, false); break;
    case kWeepingWillow: composeWillow(c, true); break;
    case kPalm: composePalm(c); break;
    case kBrocadeCrown: composeCrown(c, false); break;
    case kKamuro: composeCrown(c, true); break;
    case kRing: composeRing(c, false); break;
    case kDoubleRing: composeRing(c, true); break;
    case kCrossette: composeCrossette(c); break;
    case kSpider: composeSpider(c); break;
    case kHorsetail: composeHorsetail(c); break;
    case kFish: composeFish(c); break;
    case kStrobe: composeStrobe(c); break;
    case kGlitter: composeGlitter(c); break;
    case kCrackling: composeCrackling(c); break;
    case kDiadem: composeDiademOrPistil(c, false); break;
    case kPistil: composeDiademOrPistil(c, true); break;
    case kComets: composeComets(c); break;
    case kColorChanging: composePeony(c, true); break;
    case kBouquet: composeBouquet(c); break;
    case kFallingLeaves: composeFallingLeaves(c); break;
    case kGoldenRain: composeRain(c, false); break;
    case kSilverRain: composeRain(c, true); break;
    case kMultibreak: composeMultibreak(c); break;
    case kDoubleBurst: composeNestedBurst(c, false); break;
    case kTripleBurst: composeNestedBurst(c, true); break;
    // Peony, and any type that has no aerial recipe of its own.
    default: composePeony(c, false); break;
    }
}

} // namespace

float BurstComposer::dragFor(float c) const {
    return c / std::max(calibre.starDiameter, 0.002f);
}

// The same formula as for burstSpeed: x = 100, t = 2 and drag = 0.01 give (e - 1) / 0.02, about
// 86, times speedScale. Both drag and t must be non-zero.
float BurstComposer::reach(float x, float t, float drag) const {
    return (std::exp(drag * x) - 1.0f) / (drag * t) * request.speedScale;
}

// Brightness and flicker scale what makeSparkEmitter set, while the trail density replaces it.
Burst makeSubEmitter(const BurstComposer& c, int colourA, int colourB, float drag, float lifetime) {
    Burst b = makeSparkEmitter(colourA, colourB, drag, lifetime, c.starSize);
    b.brightness *= c.brightnessK;
    b.secondaryBrightness *= c.brightnessK;
    b.trailDensity = c.trailDensity;
    b.flicker *= c.context().flickerAmount;
    return b;
}

void emitStars(BurstComposer& c, const Burst& b, const MainRequest& r, Vec3 axis, Vec3 velocity) {
    const uint16_t slot = allocateEmitterSlot(c.context(), b);
    StarRequest s;
    s.kind = kSparkStar;
    s.pattern = r.pattern;
    s.position = c.request.position;
    s.axis = axis;
    s.velocity = velocity;
    s.speed = r.speed;
    s.speedSpread = r.speedSpread;
    s.patternParam = r.patternParam;
    s.count = r.count;
    s.effectSpread = r.effectSpread;
    addStarRequest(c.emission, slot, s);
}

void emitStars(BurstComposer& c, const Burst& b, const MainRequest& r) {
    emitStars(c, b, r, c.axis, c.inheritedVelocity);
}

void addEstimate(BurstComposer& c, float estimate) {
    // The fraction is dropped at each call, so two estimates of 0.6 add nothing.
    c.emission.total += static_cast<int32_t>(estimate);
}

void addBurstAudio(BurstComposer& c, int32_t kind, float delay, float strength, int32_t count) {
    addAudioEvent(c.emission, kind, c.request.position, delay, strength, count);
}

int32_t composeBurst(const BurstRequest& request, const EmissionContext& context) {
    // Widened as a signed number before the cast, so generation -1 wraps to the stream just below
    // kBurstStream.
    const uint64_t stream = kBurstStream + static_cast<uint64_t>(int64_t(request.generation));
    BurstComposer c{Emission{context, seedPcg32(request.seed, stream)}, request,
                    shellCalibreParams(request.calibre)};
    c.colourA = request.colours[0];
    c.colourB = request.colours[1];
    c.colourC = request.colours[2];
    runPrologue(c);
    if (request.type == kSalute) {
        composeSalute(c);
        return c.emission.total;
    }
    runRecipe(c);
    runCommonTail(c);
    return c.emission.total;
}

} // namespace vl
