// Spheres, willows, palms, crowns and rings.
#include "show/black_body.h"
#include "show/burst_recipes.h"
#include "show/palette.h"

#include <algorithm>

namespace vl {

// Each recipe turns one burst request into stars: makeSubEmitter builds a Burst from colours, drag
// and lifetime, the recipe adjusts its look, and emitStars sends it out in a pattern at a given
// speed. Recipes with trails then pass addEstimate a spark count whose closing factor is 0.75 *
// (sparkLifetime + 0.1), here 0.75 * 0.6 = 0.45, so a changed spark lifetime needs a changed
// factor. Results such as glow go back into the composer. Random draws also come from the
// composer, so adding or reordering one changes the draws after it.
void composeChrysanthemum(BurstComposer& c) {
    Burst b = makeSubEmitter(c, c.colourA, c.colourB, c.starDrag, c.starLifetime);
    b.flags |= kBurstTrails;
    b.trailRate = 95.0f;
    b.sparkLifetime = 0.5f;
    b.trailBrightness = 0.055f;
    b.trailInherit = 0.18f;
    b.trailSpeed = 1.2f;
    const int32_t L = c.starCount;
    emitStars(c, b, {kPatternGoldenSphere, c.burstSpeed, 0.06f, 0.0f, L});
    addEstimate(c, float(L) * 95.0f * c.trailDensity * c.starLifetime * 0.45f);
    c.glow = float(L) * b.brightness * 0.12f;
}

void composePeony(BurstComposer& c, bool colourChanging) {
    Burst b = makeSubEmitter(c, c.colourA, c.colourB, c.starDrag, c.starLifetime);
    // A colour-changing peony switches between 45% and 60% of the star lifetime: a draw of 0.5 and
    // a lifetime of 2 give 1.05. The change time is one value for the whole burst, so the narrow
    // lifetime spread keeps the stars at a similar stage when it comes.
    if (colourChanging) {
        b.flags |= kBurstColourChange;
        b.lifetimeSpread = 0.05f;
        b.changeTime = (0.45f + 0.15f * c.uniform()) * c.starLifetime;
    }
    const int32_t L = c.starCount;
    emitStars(c, b, {kPatternGoldenSphere, c.burstSpeed, 0.05f, 0.0f, L});
    c.glow = float(L) * b.brightness * 0.12f;
}

void composeDahlia(BurstComposer& c) {
    const float drag = 0.625f * c.starDrag;
    const float life = (1.305f + 0.29f * c.u2) * c.baseLifetime;
    Burst b = makeSubEmitter(c, c.colourA, c.colourB, drag, life);
    b.size *= 1.6f;
    b.brightness *= 2.048f;
    b.flags |= kBurstTrails;
    b.trailColour = blackBodyColor(2000.0f) * 0.4f + paletteRgb(c.colourA) * 0.6f;
    b.trailRate = 9.0f;
    b.sparkLifetime = 0.3f;
    b.trailBrightness = 0.1f;
    // Few, large stars: a starCount of 100 gives 30, while 20 would give 6 and is raised to 12.
    const int32_t n = std::max(12, 30 * c.starCount / 100);
    // The speed is solved from the distance to cover, the time allowed and this recipe's own drag,
    // so a change to drag or life carries through to it. The 0.1 floor keeps the time above zero
    // for very short lifetimes.
    const float speed = c.reach(1.05f * c.burstRadius, std::max(0.85f * life, 0.1f), drag);
    emitStars(c, b, {kPatternGoldenSphere, speed, 0.05f, 0.0f, n});
    addEstimate(c, float(n) * 9.0f * c.trailDensity * life * 0.3f);
    c.glow = float(n) * b.brightness * 0.12f;
}

void composeWillow(BurstComposer& c, bool weeping) {
    const BurstRequest& r = c.request;
    // A draw of 0.5 gives a base of 7.0 for the weeping form and 4.8 for the plain one, before the
    // duration scale and calibre adjust it.
    const float base = weeping ? 6.3f + 1.4f * c.uniform() : 4.32f + 0.96f * c.uniform();
    const float drag = (weeping ? 3.4f : 2.6f) * c.starDrag;
    const float life = r.durationScale * base * (0.85f + 0.25f * c.calFrac);
    int colour = kColourGold;
    // Gold takes 80% of the draws. The rest make a second draw that splits evenly between silver
    // and the request's own first colour.
    if (!(c.uniform() < 0.8f))
        colour = c.uniform() < 0.5f ? kColourSilver : c.colourA;

    Burst b = makeSubEmitter(c, colour, colour, drag, life);
    b.brightness *= 0.45f;
    b.flags |= kBurstTrails | kBurstSlowFade;
    b.trailColour = blackBodyColor(colour == kColourSilver ? 2600.0f : 2050.0f);
    // Gold stars take a black-body tint in place of the palette colour that makeSubEmitter set,
    // close to the 2050 tint of their trails.
    if (colour == kColourGold)
        b.colour = blackBodyColor(2150.0f);
    b.trailBrightness = 0.075f;
    b.flicker = c.context().flickerAmount * 0.25f;
    b.trailSpeed = 0.8f;
    b.trailInherit = 0.12f;
    b.windScale = 0.8f;
    b.smokeRate = 0.45f;
    b.trailRate = weeping ? 75.0f : 62.0f;
    b.sparkLifetime = weeping ? 2.4f : 1.7f;
    b.sparkDrag = weeping ? 3.2f : 3.8f;

    const int32_t n = 70 * c.starCount / 100;
    // 0.8 rb and 0.9 rb, from the prologue's radius draw.
    const float D = c.calibre.burstDiameter;
    // With u1 at 0.5 the stars travel 0.39 of the burst diameter when weeping and about 0.44
    // otherwise.
    const float travel = weeping ? D * (0.34f + 0.1f * c.u1) * r.sizeScale
                                 : D * (0.3825f + 0.1125f * c.u1) * r.sizeScale;
    emitStars(c, b, {kPatternGoldenSphere, c.reach(travel, 1.1f, drag), 0.08f, 0.0f, n}, c.axis,
              r.velocity * 0.3f);
    // The factors follow from the spark lifetimes above: 0.75 * (2.4 + 0.1) = 1.875 and 0.75 *
    // (1.7 + 0.1) = 1.35.
    addEstimate(c, float(n) * b.trailRate * c.trailDensity * life * (weeping ? 1.875f : 1.35f));

    // Some coloured willows get a small inner sphere with a quarter of the main stars: a starCount
    // of 200 gives 140 outside and 35 inside. The chance is drawn only when the first colour is
    // not achromatic.
    if (!isAchromatic(c.colourA) && c.uniform() < 0.35f) {
        const Burst core = makeSubEmitter(c, c.colourA, c.colourB, c.starDrag,
                                          (0.81f + 0.18f * c.u2) * c.baseLifetime);
        const Vec3 coreAxis = randomDirection(c.rng());
        emitStars(c, core, {kPatternGoldenSphere, 0.55f * c.burstSpeed, 0.05f, 0.0f,
                            70 * c.starCount / 400},
                  coreAxis, c.inheritedVelocity);
    }
    c.lightColour = kColourGold;
    c.glow = float(n) * 0.12f;
    // This is 70% of the star lifetime: 0.7 * 0.85 = 0.595 and 0.7 * 0.25 = 0.175. Keep both lines
    // in step.
    c.glowDuration = r.durationScale * base * (0.595f + 0.175f * c.calFrac);
    c.smokeMultiplier = 1.4f;
}

void composePalm(BurstComposer& c) {
    // Six to ten stars, each drawing a thick trail.
    const int32_t n = 6 + static_cast<int32_t>(c.output() % 5u);
    const float drag = c.dragFor(0.00012417219f);
    const float life = (1.17f + 0.26f * c.u2) * c.baseLifetime;
    Burst b = makeSubEmitter(c, kColourGold, c.colourA, drag, life);
    b.size *= 2.2f;
    b.brightness *= 2.4f;
    b.flags |= kBurstTrails;
    b.trailColour = blackBodyColor(2000.0f);
    b.trailRate = 230.0f;
    // With so few stars a thin trail would break the fronds up, so density has a floor of 0.6. The
    // estimate below uses this raised value, not the composer's.
    b.trailDensity = std::max(c.trailDensity, 0.6f);
    b.sparkLifetime = 0.95f;
    b.trailBrightness = 0.13f;
    b.trailSpeed = 3.0f;
    b.trailInherit = 0.25f;
    if (!isAchromatic(c.colourA) && c.chance(0.5f)) {
        const PaletteColor& a = paletteColor(c.colourA);
        b.colour = {a.r, a.g, a.b};
        // This assignment discards the brightness built up earlier, so the 2.4 factor has to be
        // applied again. The trail keeps its 2000 tint.
        b.brightness = c.brightnessK * a.brightness * 2.4f;
    }
    const float speed = c.reach(0.95f * c.burstRadius, std::max(0.8f * life, 0.1f), drag);
    emitStars(c, b, {kPatternSpiralCap, speed, 0.07f, 0.0f, n}, {0.0f, 1.0f, 0.0f},
              c.inheritedVelocity);
    addEstimate(c, float(n) * 230.0f * b.trailDensity * life * 0.7875f);
    c.lightColour = kColourGold;
    c.glow = float(n) * 2.5f;
}

void composeCrown(BurstComposer& c, bool kamuro) {
    const BurstRequest& r = c.request;
    const float drag = 2.0f * c.starDrag;
    // Drawn once and used for both lifetime and glow duration, which keeps the glow at 60% of the
    // star lifetime, as in 0.6 * 4.14 = 2.484.
    const float u = c.uniform();
    const float life = r.durationScale * (kamuro ? 4.14f + 0.92f * u : 3.24f + 0.72f * u);
    int colour = kColourGold;
    Burst b;
    if (kamuro) {
        colour = c.uniform() < 0.5f ? kColourSilver : kColourGold;
        b = makeSubEmitter(c, colour, colour, drag, life);
        b.brightness *= 0.55f;
        b.flags |= kBurstTrails | kBurstGlitterTrail | kBurstSlowFade;
        b.trailRate = 48.0f;
        b.glitterDelay = 0.28f;
        b.glitterLifetime = 0.09f;
        b.trailColour = blackBodyColor(colour == kColourSilver ? 4200.0f : 2100.0f);
        b.trailBrightness = 0.1f;
        b.sparkLifetime = 1.0f;
        b.flashBrightness = 1.4f;
        b.sparkDrag = 3.0f;
        b.trailInherit = 0.15f;
    } else {
        b = makeSubEmitter(c, kColourGold, kColourGold, drag, life);
        b.brightness *= 0.8f;
        b.flags |= kBurstTrails | kBurstSlowFade;
        b.trailColour = blackBodyColor(2050.0f);
        b.trailRate = 85.0f;
        b.sparkLifetime = 1.25f;
        b.flicker = c.context().flickerAmount * 0.35f;
        b.trailBrightness = 0.13f;
        b.sparkDrag = 3.4f;
        b.trailInherit = 0.2f;
    }
    b.windScale = 0.7f;
    const int32_t n = 75 * c.starCount / 100;
    emitStars(c, b, {kPatternGoldenSphere, c.reach(0.85f * c.burstRadius, 1.3f, drag), 0.07f, 0.0f, n},
              c.axis, r.velocity * 0.3f);
    float estimate = float(n) * b.trailRate * c.trailDensity * life * 0.75f * (b.sparkLifetime + 0.1f);
    addEstimate(c, estimate);
    // Glitter trails emit extra particles on top of the ordinary sparks, so the kamuro form adds a
    // second share.
    if (kamuro)
        addEstimate(c, float(n) * 48.0f * c.trailDensity * life * 0.3f);
    c.lightColour = colour;
    c.glow = float(n) * 0.15f;
    c.glowDuration = r.durationScale * (kamuro ? 2.484f + 0.552f * u : 1.944f + 0.432f * u);
    c.smokeMultiplier = 1.3f;
}

void composeRing(BurstComposer& c, bool doubleRing) {
    const Vec3 d = randomDirection(c.rng());
    // Since d has unit length, the shifted z lies between -2.2 and -0.2. The vector therefore
    // cannot be zero, and the ring axis always has a negative z.
    const Vec3 a = normalize(Vec3{d.x, d.y, d.z - 1.2f});
    // A starCount of 200 gives 50 stars; 60 gives 24 and 400 gives 70 through the clamp.
    const int32_t n = std::clamp(c.starCount / 4, 24, 70);
    const Burst first = makeSubEmitter(c, c.colourA, c.colourB, c.starDrag, c.starLifetime);
    emitStars(c, first, {kPatternRing, c.burstSpeed, 0.03f, 0.02f, n}, a, c.inheritedVelocity);
    if (doubleRing) {
        const Vec3 d2 = randomDirection(c.rng());
        // The cross product is perpendicular to the first axis, and adding 0.3 of that axis leaves
        // the two rings about 73 degrees apart. The second ring also swaps the colours.
        const Vec3 a2 = normalize(normalize(cross(a, d2)) + a * 0.3f);
        const Burst second = makeSubEmitter(c, c.colourB, c.colourA, c.starDrag, c.starLifetime);
        emitStars(c, second, {kPatternRing, 0.97f * c.burstSpeed, 0.03f, 0.02f, n}, a2,
                  c.inheritedVelocity);
    } else if (c.chance(0.5f)) {
        const Burst core = makeSubEmitter(c, c.colourB, c.colourB, c.starDrag, 0.8f * c.starLifetime);
        emitStars(c, core, {kPatternGoldenSphere, 0.3f * c.burstSpeed, 0.1f, 0.0f, n / 3});
    }
    // Both rings count towards the glow, but the small core of a single ring does not.
    c.glow = float(doubleRing ? 2 * n : n) * first.brightness * 0.12f;
}

} // namespace vl
