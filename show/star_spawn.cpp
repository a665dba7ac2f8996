/*
 * Turns star i of a spark request into a finished particle record. makeSparkParticle starts a hash
 * chain from the star index and the request's seed, burstDirection spends the first draws on
 * direction and start offset, and the later links set speed, jitter, age, lifetime and the packed
 * half floats. The chain state runs through these steps, so adding, dropping or reordering a draw
 * changes the values after it. Patterns other than AxisLine are built around a local z axis and
 * then turned onto the request's direction, which must be a unit vector.
 */
#include "show/star_spawn.h"

#include "show/half_float.h"
#include "show/particle_random.h"

#include <algorithm>
#include <cmath>

namespace vl {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.28318531f;
constexpr float kGoldenAngle = 2.3999631f;
constexpr float kRingJitterPerUnit = 1.3107746e-7f; // 0.7 pi / 2^24

// fmax keeps rounding from handing sqrt a negative number when h sits at a pole.
Vec3 fromHeight(float h, float angle) {
    const float r = std::sqrt(std::fmax(0.0f, 1.0f - h * h));
    return {r * std::cos(angle), r * std::sin(angle), h};
}

Vec3 toAxisFrame(const Vec3& local, const Vec3& axis) {
    Vec3 t1, t2;
    orthonormalBasis(axis, t1, t2);
    return t1 * local.x + t2 * local.y + axis * local.z;
}

// Local direction (a, b, h), h along the axis, for every pattern but AxisLine.
Vec3 localDirection(const Emitter& r, uint32_t i, float n, uint32_t& state) {
    const float fi = static_cast<float>(i);
    switch (r.pattern) {
    case kPatternGoldenSphere:
    case kPatternOffsetGoldenSphere: {
        // Equal height steps cut the sphere into bands of equal area: n = 4 gives h = 0.75, 0.25,
        // -0.25, -0.75.
        const float h = 1.0f - (2.0f * fi + 1.0f) / n;
        const float rr = std::sqrt(std::fmax(0.0f, 1.0f - h * h));
        const float theta = kGoldenAngle * fi;
        // A star's share of the sphere is 4 pi / n, so the root follows the star spacing and the
        // jitter shrinks as the count grows.
        const float j = 0.55f * std::sqrt(4.0f * kPi / n) * nextUnit(state);
        const Vec3 v = hashUnitVector(state);
        return normalize(Vec3{rr * std::cos(theta) + j * v.x, rr * std::sin(theta) + j * v.y, h + j * v.z});
    }
    case kPatternRandomSphere:
        return hashUnitVector(state);
    case kPatternRing: {
        state = PcgHash(state);
        // The draw moves a star forward by at most 0.35 of a step: with n = 4, star 1 lands
        // between 90 and 121.5 degrees.
        const float angle = (kTwoPi * fi + static_cast<float>(U24(state)) * kRingJitterPerUnit) / n;
        const float g = hashGaussian(state);
        return normalize(Vec3{std::cos(angle), std::sin(angle), g * r.patternParam});
    }
    case kPatternCap: {
        const float c = std::cos(r.patternParam);
        // Uniform height between cos(patternParam) and 1 spreads stars evenly over the cap's area.
        const float h = 1.0f + (c - 1.0f) * nextUnit(state);
        return fromHeight(h, kTwoPi * nextUnit(state));
    }
    case kPatternSpiralCap: {
        const float h = std::clamp(0.92f - (1.25f * fi + 0.625f) / n + 0.12f * hashGaussian(state), -0.45f, 0.98f);
        const float theta = kGoldenAngle * fi + 0.3f * hashGaussian(state);
        return fromHeight(h, theta);
    }
    case kPatternAxisCluster: {
        const float w = nextUnit(state) * r.patternParam;
        const Vec3 v = hashUnitVector(state);
        return normalize(Vec3{w * v.x, w * v.y, 1.0f + w * v.z});
    }
    case kPatternUpperHemisphere: {
        const Vec3 v = hashUnitVector(state);
        return normalize(Vec3{v.x, v.y, 0.8f * std::fabs(v.z) + 0.2f});
    }
    // burstDirection takes this pattern before calling here; an unknown pattern also ends on the
    // plain axis.
    case kPatternAxisLine:
        break;
    }
    return {0.0f, 0.0f, 1.0f};
}

// Random world directions with start points spread along the axis, in groups
// when the effect spread names a group count.
void axisLine(const Emitter& r, uint32_t i, float n, uint32_t& state, Vec3& direction, Vec3& offset) {
    float t;
    if (r.effectSpread > 0.5f) {
        const float groups = r.effectSpread;
        // Three groups put t at 1/6, 1/2 or 5/6; with patternParam 30 the starts are then -10, 0
        // or 10 along the axis.
        t = (std::floor(nextUnit(state) * groups) + 0.5f) / groups;
    } else {
        t = (static_cast<float>(i) + nextUnit(state)) / n;
    }
    offset = r.direction * ((t - 0.5f) * r.patternParam);
    direction = hashUnitVector(state);
}

// Three uniform values scaled to [0, 2) and summed, less 3: mean 0, deviation 1, and bounded by -3
// and 3.
float chainGaussian(uint32_t a, uint32_t b, uint32_t c) {
    return static_cast<float>(U24(a) + U24(b) + U24(c)) * 0x1p-23f - 3.0f;
}

} // namespace

void orthonormalBasis(const Vec3& axis, Vec3& t1, Vec3& t2) {
    // Matching the sign of axis.z keeps |s + axis.z| at 1 or more, so the division below holds
    // even for (0, 0, -1).
    const float s = axis.z >= 0.0f ? 1.0f : -1.0f;
    const float k = -1.0f / (s + axis.z);
    const float m = axis.x * axis.y * k;
    t1 = {1.0f + s * axis.x * axis.x * k, s * m, -s * axis.x};
    t2 = {m, s + axis.y * axis.y * k, -axis.y};
}

void burstDirection(const Emitter& request, uint32_t i, uint32_t& state, Vec3& outDirection, Vec3& outOffset) {
    const float n = static_cast<float>(std::max(1u, request.count));
    outOffset = {};
    if (request.pattern == kPatternAxisLine) {
        axisLine(request, i, n, state, outDirection, outOffset);
        return;
    }
    outDirection = toAxisFrame(localDirection(request, i, n, state), request.direction);
    if (request.pattern == kPatternOffsetGoldenSphere) {
        outOffset = outDirection * request.patternParam;
    }
}

Particle makeSparkParticle(const Emitter& r, uint32_t i, const Burst& e) {
    uint32_t state = chainStart(i, 0xDE500ECDu, 0x91A829ECu, r.seed);
    Vec3 direction, offset;
    burstDirection(r, i, state, direction, offset);

    uint32_t h[14];
    h[0] = state;
    for (int k = 1; k < 14; ++k) {
        h[k] = PcgHash(h[k - 1]);
    }
    const float speed = std::fmax(0.15f, 1.0f + chainGaussian(h[1], h[2], h[3]) * r.speedSpread) * r.speed;
    const Vec3 jitterDirection = unitVectorFromBits(h[5], h[6]);
    const float jitter = hashUnit(h[4]) * r.jitterRadius;
    const Vec3 position = r.position + offset + jitterDirection * jitter;
    const Vec3 velocity = direction * speed + r.velocity;

    Particle p{};
    p.position[0] = position.x, p.position[1] = position.y, p.position[2] = position.z;
    p.velocity[0] = velocity.x, p.velocity[1] = velocity.y, p.velocity[2] = velocity.z;
    p.flags = r.slotAndKind;
    p.age = hashUnit(h[7]) * r.ageSpread;
    p.seed = h[8];

    float effectTime = kNeverEffectTime;
    // Each case stores the last link it used, so the packed words never reuse a lifetime or
    // effect-time draw.
    uint32_t last; // the chain value the packed words continue from
    switch (sparkKindOf(r.slotAndKind)) {
    case kSparkSimple:
        p.lifetime = std::fmax(0.05f, r.lifetimeBase * e.sparkLifetime * (0.35f + 1.3f * hashUnit(h[8])));
        last = h[8];
        break;
    case kSparkTimed:
        effectTime = hashUnit(h[8]) * r.effectSpread;
        p.lifetime = (0.6f + 0.8f * hashUnit(h[9])) * e.glitterLifetime + effectTime;
        last = h[9];
        break;
    case kSparkFlash:
        p.lifetime = std::fmax(0.02f, r.lifetimeBase);
        last = h[7];
        break;
    default: {
        const float factor = (r.slotAndKind & kSparkSecondary) != 0 ? e.secondaryLifetime : e.lifetime;
        p.lifetime =
            std::fmax(0.12f, (1.0f + chainGaussian(h[8], h[9], h[10]) * e.lifetimeSpread) * factor * r.lifetimeBase);
        effectTime = std::fmax(0.05f, chainGaussian(h[11], h[12], h[13]) * r.effectSpread + e.effectTime);
        last = h[13];
        break;
    }
    }
    const uint32_t pHash = PcgHash(last);
    const uint32_t qHash = PcgHash(pHash);
    const uint32_t tHash = PcgHash(qHash);
    p.carryAndBrightness = packHalf2(hashUnit(qHash), (0.8f + 0.4f * hashUnit(pHash)) * r.brightnessFactor);
    // A half float ends at 65504, so the cap keeps a very late effect time finite.
    p.effectAndSize = packHalf2(std::fmin(effectTime, 60000.0f), (0.8f + 0.4f * hashUnit(tHash)) * r.sizeFactor);
    return p;
}

} // namespace vl
