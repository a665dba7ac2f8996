/*
 * Supplies spark descriptors filled with defaults, and computes from a descriptor how long its
 * slot must stay reserved. The reservation reads the lifetimes and effect time as they stand, so
 * it has to be computed after any change to them.
 */
#include "show/spark_emitter.h"

#include "show/black_body.h"
#include "show/palette.h"

namespace vl {

Burst makeSparkEmitter(int colourA, int colourB, float drag, float lifetime, float size) {
    // Computed on the first call and reused by later ones.
    static const Vec3 kDefaultTrail = blackBodyColor(2000.0f);
    const PaletteColor& a = paletteColor(colourA);
    const PaletteColor& b = paletteColor(colourB);
    Burst e{};
    e.colour = {a.r, a.g, a.b};
    e.brightness = a.brightness;
    e.changeColour = {b.r, b.g, b.b};
    e.changeTime = 10000.0f;
    e.trailColour = kDefaultTrail;
    e.trailBrightness = 0.1f;
    e.drag = drag;
    e.lifetime = lifetime;
    e.lifetimeSpread = 0.07f;
    e.size = size;
    e.trailRate = 0.0f;
    e.sparkLifetime = 0.5f;
    e.sparkDrag = 6.0f;
    e.trailSpeed = 2.0f;
    e.flicker = 0.18f;
    e.strobeRate = 0.0f;
    e.effectTime = 10000.0f;
    e.childSpeed = 20.0f;
    e.flags = kBurstSmoke;
    e.childCount = 0;
    e.gravityScale = 1.0f;
    e.windScale = 0.35f;
    e.smokeRate = 0.25f;
    e.trailDensity = 1.0f;
    e.fadeIn = 0.08f;
    e.glitterDelay = 0.3f;
    e.wobble = 0.0f;
    e.trailInherit = 0.22f;
    e.secondaryColour = {b.r, b.g, b.b};
    e.secondaryBrightness = b.brightness;
    e.secondaryLifetime = 1.0f;
    // Derived from the arguments here; changing drag or size in the result later does not update
    // the secondary values.
    e.secondaryDrag = 1.5f * drag;
    e.secondarySize = 0.8f * size;
    e.flashBrightness = 3.0f;
    e.glitterLifetime = 0.07f;
    e.reserved = 0;
    return e;
}

double emitterReservation(const Burst& b) {
    // Effect times from 1000 up count as never and add a flat 1.5 s. With the defaults and a
    // lifetime of 2 s the sum is 3.025 + 1 + 1.6 + 0.6 + 1.5 = 7.725 s.
    const double effect = b.effectTime >= 1000.0f ? 1.5 : double(b.effectTime) + 2.0;
    return (1.25 + 3.75 * double(b.lifetimeSpread)) * double(b.lifetime) +
           2.0 * double(b.sparkLifetime) + 1.6 * double(b.secondaryLifetime) +
           2.0 * double(b.glitterDelay) + effect;
}

} // namespace vl
