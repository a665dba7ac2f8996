/*
 * Tests how a request turns into stars: burstDirection gives each star a direction and a start
 * offset according to the request's pattern, and makeSparkParticle builds the full particle around
 * them. The pattern tests measure directions against the request's axis, which goes through
 * orthonormalBasis in a test of its own. Randomness comes from a hash state that the caller passes
 * in and the calls advance, so fixed starting states make each run repeatable. The spawn tests
 * check repeatability, the ranges each spark kind allows, and a few stars against stored reference
 * values.
 */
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

// Normalises the axis, so callers may pass a vector of any length but zero. Spreads, jitter and
// base velocity keep the Emitter's defaults until a test sets them. The meaning of param depends
// on the pattern: an angle in radians for the cap, a length for the line, a distance for the
// offset sphere.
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
    // The axes along plus and minus z are listed by hand because random directions would hardly
    // ever hit them, and a basis built from one axis tends to have its special cases there.
    std::vector<Vec3> axes = {{0, 0, 1}, {0, 0, -1}, {0, 0, -0.0f}, {1, 0, 0}, {0, -1, 0}, {0.6f, 0, -0.8f}};
    for (int i = 0; i < 200; ++i) {
        axes.push_back(hashUnitVector(state));
    }
    for (const Vec3& axis : axes) {
        // A zero vector has no direction and so no basis; that entry is replaced by +z. The
        // comparison also matches +0, as both zeros are equal.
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
    // For +z the tangents are fixed exactly, not just up to a rotation about the axis.
    EXPECT_EQ(t1, (Vec3{1, 0, 0}));
    EXPECT_EQ(t2, (Vec3{0, 1, 0}));
}

// Each pattern's promise about the angle to its axis, over 300 stars.
TEST(StarPatterns, DirectionsKeepTheirPatternsPromise) {
    const Vec3 axis = normalize(Vec3{0.3f, 0.9f, -0.2f});
    struct Case {
        int32_t pattern;
        float param;
        // For the cap the lower bound is cos(0.5), about 0.878. The upper hemisphere's 0.2 /
        // sqrt(1.04) is about 0.1961, so 0.196 leaves a little room for rounding.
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
            // Gives each star its own starting state, 0 for star 0, so the random patterns are
            // tried with many different draws.
            uint32_t state = i * 7919u;
            Vec3 d, o;
            burstDirection(r, i, state, d, o);
            ASSERT_NEAR(length(d), 1.0f, 1e-5f) << c.pattern;
            ASSERT_GE(dot(d, axis), c.minDot) << c.pattern << " star " << i;
            // The dot product of two unit vectors can round to slightly more than 1, hence the
            // extra slack.
            ASSERT_LE(dot(d, axis), c.maxDot + 1e-6f) << c.pattern << " star " << i;
            // None of these patterns may shift the start point; the two that do have their own
            // test.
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
    // Independent random directions would average to a length of about 1 / sqrt(2000), or 0.022,
    // so a bound of 0.02 asks for more evenness than chance usually gives.
    EXPECT_LT(length(mean * (1.0f / 2000)), 0.02f);
    EXPECT_NEAR(upper, 1000, 40);
}

TEST(StarPatterns, LineAndOffsetPatternsMoveTheStartPoint) {
    const Vec3 axis = normalize(Vec3{1, 2, 3});
    Emitter line = request(kPatternAxisLine, axis, 100, 40.0f);
    // This pattern reads effectSpread as a number of groups, while the spawn tests below use it as
    // a spread of effect times.
    line.effectSpread = 3.0f; // three groups along the line
    std::set<long> groups;
    for (uint32_t i = 0; i < line.count; ++i) {
        uint32_t state = PcgHash(i + 1);
        Vec3 d, o;
        burstDirection(line, i, state, d, o);
        const float along = dot(o, axis);
        // Subtracting the part along the axis must leave nothing, so the offsets lie on the line
        // itself.
        EXPECT_NEAR(length(o - axis * along), 0.0f, 1e-4f);
        // With length 40 and three groups the offsets are about -13.33, 0 and 13.33, which scale
        // to -1, 0 and 1. Rounding to integers lets the set compare exactly.
        groups.insert(std::lround(along * 3.0f / 40.0f)); // t - 1/2 is -1/3, 0 or 1/3
    }
    EXPECT_EQ(groups, (std::set<long>{-1, 0, 1}));

    const Emitter offset = request(kPatternOffsetGoldenSphere, axis, 50, 2.5f);
    for (uint32_t i = 0; i < offset.count; ++i) {
        uint32_t state = PcgHash(i);
        Vec3 d, o;
        burstDirection(offset, i, state, d, o);
        // The star starts 2.5 out along its own direction. The expected value is the same float
        // product, so exact equality holds.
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
        // A bytewise comparison also covers the fields that no other check here names.
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
        EXPECT_EQ(a.flags, r.slotAndKind);
        EXPECT_GE(a.age, 0.0f);
        EXPECT_LT(a.age, 0.2f);
    }
    const Particle first = makeSparkParticle(r, 0, e);
    // Only the request's seed changes, which shows that it feeds the star's own seed.
    r.seed += 1;
    EXPECT_NE(makeSparkParticle(r, 0, e).seed, first.seed);
}

// Runs the same request through all four kinds, since the kind decides which of the burst's times
// apply. A simple spark lives 0.2625 to 1.2375, from 1.5 * 0.5 times 0.35 to 1.65, and a flash
// exactly 1.5.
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
                // A timed spark must outlive its effect by at least 0.6 * 0.07 = 0.042. The slack
                // covers the effect time, which is stored as a half float.
                ASSERT_GE(p.lifetime, 0.6f * 0.07f + effect - 1e-3f);
                break;
            case kSparkFlash:
                ASSERT_EQ(p.lifetime, 1.5f);
                ASSERT_EQ(effect, kNeverEffectTime);
                break;
            default:
                ASSERT_GE(p.lifetime, 0.12f);
                ASSERT_GE(effect, 0.05f);
                // The effect time may stray by three spreads, 0.9 around 1.2, but not below the
                // floor of 0.05 checked above.
                ASSERT_NEAR(effect, 1.2f, 0.3f * 3.0f + 0.01f);
                break;
            }
            // Halves just above 1 are about 0.001 apart, so packing may push a value slightly past
            // its limit.
            ASSERT_GE(highHalf(p.carryAndBrightness), 0.8f - 1e-3f);
            ASSERT_LE(highHalf(p.carryAndBrightness), 1.2f + 1e-3f);
        }
    }
}

} // namespace
} // namespace vl

namespace vl {
namespace {

// Stars computed from the chain by a separate double-precision script.
TEST(SparkSpawn, MatchesAnIndependentComputation) {
    // Star 7 is listed under both kinds with equal position, velocity, age and seed but different
    // lifetime, carry and brightness: the kind affects only the values in the second group.
    struct Reference {
        uint32_t kind, index;
        float position[3], velocity[3];
        float age, lifetime;
        uint32_t seed;
        float carry, brightness, effect, size;
    } refs[] = {
        {1, 0, {9.726847f, 199.751083f, 500.247008f}, {11.751885f, 34.980867f, 4.037150f}, 0.137361f, 0.423987f,
         711365644u, 0.622962f, 0.802116f, 10000.0f, 1.126325f},
        {1, 7, {10.011413f, 199.713334f, 500.189421f}, {-11.480590f, -29.079238f, 0.756020f}, 0.101395f, 1.221588f,
         4224875474u, 0.067705f, 1.112227f, 10000.0f, 1.069613f},
        {0, 1, {10.178796f, 199.844716f, 500.345275f}, {27.255359f, -24.264297f, 9.723631f}, 0.154878f, 2.932562f,
         1523818951u, 0.305633f, 0.862293f, 0.951219f, 0.996206f},
        {0, 7, {10.011413f, 199.713334f, 500.189421f}, {-11.480590f, -29.079238f, 0.756020f}, 0.101395f, 3.139420f,
         4224875474u, 0.078868f, 0.824821f, 1.035415f, 0.811589f},
    };
    Burst e = makeSparkEmitter(0, 1, 0.1f, 2.0f, 1.0f);
    e.sparkLifetime = 0.5f;
    e.lifetimeSpread = 0.07f;
    e.effectTime = 1.2f;
    Emitter r = request(kPatternRandomSphere, {0.2f, 0.9f, -0.3f}, 10);
    r.velocity = {1.0f, -2.0f, 0.5f};
    r.speedSpread = 0.15f;
    r.jitterRadius = 0.5f;
    r.ageSpread = 0.2f;
    r.lifetimeBase = 1.5f;
    r.effectSpread = 0.3f;
    // Relative above 1 and absolute below: a z of 500 at 2e-6 may be off by 0.001, a value of 0.2
    // by 0.000002.
    const auto near = [](float actual, float expected, float relative) {
        return std::fabs(actual - expected) <= relative * std::fmax(1.0f, std::fabs(expected));
    };
    for (const Reference& ref : refs) {
        // Only the kind bits change from row to row; the slot stays 77.
        r.slotAndKind = 77u | (ref.kind << kSparkKindShift);
        const Particle p = makeSparkParticle(r, ref.index, e);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_TRUE(near(p.position[axis], ref.position[axis], 2e-6f)) << ref.kind << "/" << ref.index << " " << axis;
            EXPECT_TRUE(near(p.velocity[axis], ref.velocity[axis], 2e-5f)) << ref.kind << "/" << ref.index << " " << axis;
        }
        EXPECT_NEAR(p.age, ref.age, 1e-6f);
        EXPECT_NEAR(p.lifetime, ref.lifetime, 1e-5f);
        EXPECT_EQ(p.seed, ref.seed);
        EXPECT_NEAR(lowHalf(p.carryAndBrightness), ref.carry, 1e-3f);
        EXPECT_NEAR(highHalf(p.carryAndBrightness), ref.brightness, 1e-3f);
        // The tolerance grows with the value because half-float steps do: near 10000 they are 8
        // wide, and 0.001 * 10000 allows 10.
        EXPECT_NEAR(lowHalf(p.effectAndSize), ref.effect, 1e-3f * ref.effect);
        EXPECT_NEAR(highHalf(p.effectAndSize), ref.size, 1e-3f);
    }
}

} // namespace
} // namespace vl
