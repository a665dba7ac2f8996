// The light of one spark: its colour, intensity and size by kind and age,
// from its burst and the effect switches of the simulation constants.
#ifndef VL_SPARK_LIGHT_HLSLI
#define VL_SPARK_LIGHT_HLSLI

#include "drawing.hlsli"

static const uint kSwitchStrobe = 1u << 3;
static const uint kSwitchFlicker = 1u << 5;
static const uint kSwitchColourChange = 1u << 7;
static const uint kBurstStrobe = 1u << 5;
static const uint kBurstColourChange = 1u << 8;
static const uint kBurstSlowFade = 1u << 12;

struct SparkLight {
    float3 colour;
    float intensity;
    float size; // metres
};

SparkLight starLight(Particle p, Burst e, bool secondary, float sizeFactor) {
    float age = p.age;
    float life = p.lifetime;
    SparkLight light;
    float3 primary = float3(e.colourR, e.colourG, e.colourB);
    light.colour = secondary ? float3(e.secondaryR, e.secondaryG, e.secondaryB) : primary;
    if (!secondary && (e.flags & kBurstColourChange) != 0u && (g_effectSwitches & kSwitchColourChange) != 0u) {
        float3 second = float3(e.changeR, e.changeG, e.changeB);
        light.colour = primary + (second - primary) * smoothUnit(saturate((age + 0.05 - e.changeTime) * 10.0));
    }
    float fade = (e.flags & kBurstSlowFade) != 0u ? 0.45 : 0.12;
    float envelope = smoothUnit(saturate(age / max(e.fadeIn, 0.001))) *
                     saturate((life - age) / (life * fade)) * (0.85 + 0.3 * saturate(age / (0.3 * life)));
    if ((g_effectSwitches & kSwitchFlicker) != 0u && e.flicker > 0.0) {
        envelope *= max(0.0, 1.0 + e.flicker * (0.6 * valueNoise1d(18.0 * age, p.seed) +
                                                0.4 * valueNoise1d(47.0 * age, p.seed ^ 119u)));
    }
    if ((e.flags & kBurstStrobe) != 0u && (g_effectSwitches & kSwitchStrobe) != 0u && !secondary) {
        envelope *= frac(e.strobeRate * age + float(p.seed & 255u) / 255.0) < 0.28 ? 2.62 : 0.02;
    }
    light.intensity = envelope * (secondary ? e.secondaryBrightness : e.brightness);
    light.size = sizeFactor * (secondary ? e.secondarySize : e.size);
    return light;
}

SparkLight sparkLight(Particle p, Burst e) {
    uint kind = (p.flags >> 16) & 3u;
    bool secondary = (p.flags & (1u << 20)) != 0u;
    bool brightTrail = (p.flags & (1u << 22)) != 0u;
    bool glitter = (p.flags & (1u << 23)) != 0u;
    float sizeFactor = highHalf(p.effectAndSize);
    float t = saturate(p.age / max(p.lifetime, 0.001));
    float3 trail = float3(e.trailR, e.trailG, e.trailB);
    SparkLight light;
    if (kind == 0u) {
        light = starLight(p, e, secondary, sizeFactor);
    } else if (kind == 1u) {
        light.colour = float3(trail.r, trail.g * exp(-1.3 * t), trail.b * exp(-3.0 * t));
        light.intensity = e.trailBrightness * (brightTrail ? 1.4 : 1.0) * pow(1.0 - t, 1.6) *
                          (0.75 + 0.25 * valueNoise1d(30.0 * p.age, p.seed));
        light.size = 0.35 * sizeFactor * e.size;
    } else if (kind == 2u) {
        float effectTime = lowHalf(p.effectAndSize);
        if (p.age < effectTime) {
            light.colour = trail;
            light.intensity = glitter ? 0.12 * e.trailBrightness : 0.0;
            light.size = 0.25 * e.size;
        } else {
            float t2 = saturate((p.age - effectTime) / max(p.lifetime - effectTime, 0.001));
            light.colour = glitter ? float3(1.0, 0.93, 0.78) : float3(1.0, 0.97, 0.90);
            light.intensity = e.flashBrightness * (glitter ? 0.6 : 1.0) * exp(-3.0 * t2);
            light.size = 0.5 * sizeFactor * e.size;
        }
    } else {
        light.colour = float3(1.0, 0.95, 0.88);
        light.intensity = e.flashBrightness * exp(-5.0 * t) * (1.0 - t);
        light.size = sizeFactor * e.size;
    }
    return light;
}

#endif
