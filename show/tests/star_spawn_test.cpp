#include "show/star_spawn.h"

#include "show/half_float.h"
#include "show/particle_random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

namespace vl {
namespace {

Vec3 vec(const float* v) { return {v[0], v[1], v[2]}; }

Emitter request(int32_t pattern, Vec3 axis, uint32_t count, float param = 0.0f) {
    Emitter r;
    r.position = {10.0f, 200.0f, 500.0f};
    r.slotAndKind = 77u | (kSparkStar << kSparkKindShift);
    r.direction = normalize(axis);
    r.pattern = pattern;
    r.speed = 30.0f;
    r.count = count;
    r.seed = 0x5EEDu;
    r.patternParam = param;
    return r;
}

TEST(StarPatterns, BasisIsOrthonormalForEveryAxis) {
    uint32_t state = 3;
    std::vector<Vec3> axes = {{0, 0, 1}, {0, 0, -1}, {0, 0, -0.0f}, {1, 0, 0}, {0, -1, 0}, {0.6f, 0, -0.8f}};
    for (int i = 0; i < 200; ++i) {
        axes.push_back(hashUnitVector(state));
    }
    for (const Vec3& axis : axes) {
        const Vec3 a = axis == Vec3{0, 0, -0.0f} ? Vec3{0, 0, 1} : axis;
        Vec3 t1, t2;
        orthonormalBasis(a, t1, t2);
        ASSERT_NEAR(length(t1), 1.0f, 1e-5f);
        ASSERT_NEAR(length(t2), 1.0f, 1e-5f);
        ASSERT_NEAR(dot(t1, t2), 0.0f, 1e-5f);
        ASSERT_NEAR(dot(t1, a), 0.0f, 1e-5f);
        ASSERT_NEAR(dot(t2, a), 0.0f, 1e-5f);
    }
    Vec3 t1, t2;
    orthonormalBasis({0, 0, 1}, t1, t2);
    EXPECT_EQ(t1, (Vec3{1, 0, 0}));
    EXPECT_EQ(t2, (Vec3{0, 1, 0}));
}

// Each pattern's promise about the angle to its axis, over 300 stars.
TEST(StarPatterns, DirectionsKeepTheirPatternsPromise) {
    const Vec3 axis = normalize(Vec3{0.3f, 0.9f, -0.2f});
    struct Case {
        int32_t pattern;
        float param;
        float minDot, maxDot; // range of dot(direction, axis)
    } cases[] = {
        {kPatternGoldenSphere, 0.0f, -1.0f, 1.0f},
        {kPatternRandomSphere, 0.0f, -1.0f, 1.0f},
        {kPatternRing, 0.0f, -1e-5f, 1e-5f},        // no thickness: in the plane
        {kPatternCap, 0.5f, std::cos(0.5f) - 1e-5f, 1.0f},
        {kPatternSpiralCap, 0.0f, -0.45f - 1e-5f, 0.98f + 1e-5f},
        {kPatternAxisCluster, 0.0f, 1.0f - 1e-5f, 1.0f}, // no spread: the axis itself
        {kPatternUpperHemisphere, 0.0f, 0.196f, 1.0f}, // 0.2 / sqrt(1.04) at the equator
        {42, 0.0f, 1.0f - 1e-5f, 1.0f},                  // unknown: the axis
    };
    for (const Case& c : cases) {
        Emitter r = request(c.pattern, axis, 300, c.param);
        for (uint32_t i = 0; i < r.count; ++i) {
            uint32_t state = i * 7919u;
            Vec3 d, o;
            burstDirection(r, i, state, d, o);
            ASSERT_NEAR(length(d), 1.0f, 1e-5f) << c.pattern;
            ASSERT_GE(dot(d, axis), c.minDot) << c.pattern << " star " << i;
            ASSERT_LE(dot(d, axis), c.maxDot + 1e-6f) << c.pattern << " star " << i;
            ASSERT_EQ(o, Vec3{}) << c.pattern;
        }
    }
}

TEST(StarPatterns, GoldenSphereSpreadsEvenly) {
    const Vec3 axis{0, 1, 0};
    const Emitter r = request(kPatternGoldenSphere, axis, 2000);
    Vec3 mean{};
    int upper = 0;
    for (uint32_t i = 0; i < r.count; ++i) {
        uint32_t state = PcgHash(i);
        Vec3 d, o;
        burstDirection(r, i, state, d, o);
        mean += d;
        upper += dot(d, axis) > 0 ? 1 : 0;
    }
    EXPECT_LT(length(mean * (1.0f / 2000)), 0.02f);
    EXPECT_NEAR(upper, 1000, 40);
}

TEST(StarPatterns, LineAndOffsetPatternsMoveTheStartPoint) {
    const Vec3 axis = normalize(Vec3{1, 2, 3});
    Emitter line = request(kPatternAxisLine, axis, 100, 40.0f);
    line.effectSpread = 3.0f; // three groups along the line
    std::set<long> groups;
    for (uint32_t i = 0; i < line.count; ++i) {
        uint32_t state = PcgHash(i + 1);
        Vec3 d, o;
        burstDirection(line, i, state, d, o);
        const float along = dot(o, axis);
        EXPECT_NEAR(length(o - axis * along), 0.0f, 1e-4f);
        groups.insert(std::lround(along * 3.0f / 40.0f)); // t - 1/2 is -1/3, 0 or 1/3
    }
    EXPECT_EQ(groups, (std::set<long>{-1, 0, 1}));

    const Emitter offset = request(kPatternOffsetGoldenSphere, axis, 50, 2.5f);
    for (uint32_t i = 0; i < offset.count; ++i) {
        uint32_t state = PcgHash(i);
        Vec3 d, o;
        burstDirection(offset, i, state, d, o);
        EXPECT_EQ(o, d * 2.5f);
    }
}

TEST(SparkSpawn, SameRequestSameStars) {
    Burst e = makeSparkEmitter(0, 1, 0.1f, 2.0f, 1.0f);
    Emitter r = request(kPatternGoldenSphere, {0, 1, 0}, 64);
    r.speedSpread = 0.1f;
    r.jitterRadius = 0.5f;
    r.ageSpread = 0.2f;
    for (uint32_t i = 0; i < r.count; ++i) {
        const Particle a = makeSparkParticle(r, i, e);
        const Particle b = makeSparkParticle(r, i, e);
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
        EXPECT_EQ(a.flags, r.slotAndKind);
        EXPECT_GE(a.age, 0.0f);
        EXPECT_LT(a.age, 0.2f);
    }
    const Particle first = makeSparkParticle(r, 0, e);
    r.seed += 1;
    EXPECT_NE(makeSparkParticle(r, 0, e).seed, first.seed);
}

TEST(SparkSpawn, KindsSetLifetimeAndEffectTime) {
    Burst e = makeSparkEmitter(0, 1, 0.1f, 2.0f, 1.0f);
    e.sparkLifetime = 0.5f;
    e.glitterLifetime = 0.07f;
    e.effectTime = 1.2f;
    for (uint32_t kind = 0; kind < 4; ++kind) {
        Emitter r = request(kPatternRandomSphere, {0, 1, 0}, 200);
        r.slotAndKind = 5u | (kind << kSparkKindShift);
        r.lifetimeBase = 1.5f;
        r.effectSpread = 0.3f;
        for (uint32_t i = 0; i < r.count; ++i) {
            const Particle p = makeSparkParticle(r, i, e);
            const float effect = lowHalf(p.effectAndSize);
            const float speed = length(vec(p.velocity));
            ASSERT_NEAR(speed, 30.0f, 1e-3f); // no speed spread: every star at the request's speed
            switch (kind) {
            case kSparkSimple:
                ASSERT_GE(p.lifetime, 1.5f * 0.5f * 0.35f - 1e-6f);
                ASSERT_LT(p.lifetime, 1.5f * 0.5f * 1.65f);
                ASSERT_EQ(effect, kNeverEffectTime);
                break;
            case kSparkTimed:
                ASSERT_GE(effect, 0.0f);
                ASSERT_LT(effect, 0.3f + 1e-3f);
                ASSERT_GE(p.lifetime, 0.6f * 0.07f + effect - 1e-3f);
                break;
            case kSparkFlash:
                ASSERT_EQ(p.lifetime, 1.5f);
                ASSERT_EQ(effect, kNeverEffectTime);
                break;
            default:
                ASSERT_GE(p.lifetime, 0.12f);
                ASSERT_GE(effect, 0.05f);
                ASSERT_NEAR(effect, 1.2f, 0.3f * 3.0f + 0.01f);
                break;
            }
            ASSERT_GE(highHalf(p.carryAndBrightness), 0.8f - 1e-3f);
            ASSERT_LE(highHalf(p.carryAndBrightness), 1.2f + 1e-3f);
        }
    }
}

} // namespace
} // namespace vl
