/*
 * Checks the life of a smoke puff in two stages: makeSmokeParticle builds one from an emitter and
 * an index, and advanceSmoke then ages and moves it step by step. Creation must give the same
 * bytes for the same two arguments, so the tests can compare repeated calls and fixed reference
 * puffs. Motion is checked after ten simulated seconds by bounds instead of exact values, because
 * noise is added to the wind.
 */
#include "show/smoke.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace vl {
namespace {

Vec3 vec(const float* v) { return {v[0], v[1], v[2]}; }

TEST(Smoke, PuffsStayInsideTheirRequestsRanges) {
    SmokeEmitter r;
    r.position = {5.0f, 40.0f, 300.0f};
    r.count = 500;
    r.velocity = {0.0f, 2.5f, 0.0f};
    r.velocitySpread = 1.5f;
    r.size = 3.0f;
    r.growth = 0.6f;
    r.density = 0.018f;
    r.lifetime = 30.0f;
    r.seed = 4242;
    r.radius = 2.0f;
    for (uint32_t i = 0; i < r.count; ++i) {
        const SmokeParticle p = makeSmokeParticle(r, i);
        const SmokeParticle again = makeSmokeParticle(r, i);
        ASSERT_EQ(std::memcmp(&p, &again, sizeof p), 0);
        // The factor 1.0001 leaves 0.0002 of room at radius 2, since coordinates near 300 are
        // stored in steps of about 0.00003.
        ASSERT_LE(length(vec(p.position) - r.position), r.radius * 1.0001f);
        const float speed = length(vec(p.velocity) - r.velocity);
        ASSERT_GE(speed, 0.4f * r.velocitySpread - 1e-4f);
        ASSERT_LE(speed, 1.0f * r.velocitySpread + 1e-4f);
        ASSERT_EQ(p.age, 0.0f);
        // With these settings the ranges are 21 to 39 for lifetime, 1.8 to 4.2 for size and 0.0108
        // to 0.0252 for density; the upper ends are exclusive.
        ASSERT_GE(p.lifetime, 0.7f * r.lifetime - 1e-4f);
        ASSERT_LT(p.lifetime, 1.3f * r.lifetime);
        ASSERT_GE(p.size, 0.6f * r.size - 1e-5f);
        ASSERT_LT(p.size, 1.4f * r.size);
        ASSERT_GE(p.density, 0.6f * r.density - 1e-6f);
        ASSERT_LT(p.density, 1.4f * r.density);
    }
    EXPECT_NE(makeSmokeParticle(r, 0).seed, makeSmokeParticle(r, 1).seed);
}

TEST(Smoke, PuffsDriftWithTheWindAndRise) {
    SimConstants c;
    c.dt = 1.0f / 60.0f;
    c.wind = {3.0f, 0.0f, -1.0f};
    c.windStrength = 0.6f;
    SmokeParticle p{};
    // 600 steps of 1/60 add up to 10, well below 100, so no step may report the puff as expired.
    p.lifetime = 100.0f;
    p.seed = 99;
    p.size = 2.0f;
    for (int step = 0; step < 600; ++step) {
        ASSERT_TRUE(advanceSmoke(p, c));
    }
    // Ten seconds in, the puff moves with the wind (plus noise of amplitude
    // 0.8 + 0.5 * 0.6) and still rises on its fading buoyancy.
    EXPECT_NEAR(p.velocity[0], 3.0f, 1.11f);
    EXPECT_NEAR(p.velocity[2], -1.0f, 1.11f);
    EXPECT_GT(p.velocity[1], 0.0f);
    EXPECT_FLOAT_EQ(p.size, 2.0f); // carried unchanged
    EXPECT_NEAR(p.age, 10.0f, 1e-3f);
}

} // namespace
} // namespace vl

namespace vl {
namespace {

// Puffs computed from the chain by a separate double-precision script.
TEST(Smoke, MatchesAnIndependentComputation) {
    SmokeEmitter r;
    r.position = {5.0f, 40.0f, 300.0f};
    r.velocity = {0.0f, 2.5f, 0.0f};
    r.velocitySpread = 1.5f;
    r.size = 3.0f;
    r.growth = 0.6f;
    r.density = 0.018f;
    r.lifetime = 30.0f;
    r.seed = 4242;
    r.radius = 2.0f;
    struct Reference {
        uint32_t index;
        Vec3 position, velocity;
        float lifetime, size, growth, density;
        uint32_t seed;
    } refs[] = {
        {0, {5.717538f, 39.623634f, 299.879610f}, {1.155999f, 1.893651f, -0.193955f}, 37.854835f, 2.125741f,
         0.717729f, 0.0222717f, 2144622194u},
        {3, {4.344729f, 39.788094f, 300.814889f}, {-0.816314f, 2.236015f, 1.015161f}, 31.338092f, 4.167784f,
         0.622497f, 0.0248956f, 4032675180u},
    };
    for (const Reference& ref : refs) {
        const SmokeParticle p = makeSmokeParticle(r, ref.index);
        // Positions get ten times the slack of velocities: near a z of 300 neighbouring floats lie
        // about 0.00003 apart, more than the 0.00001 allowed for velocity.
        EXPECT_NEAR(length(vec(p.position) - ref.position), 0.0f, 1e-4f) << ref.index;
        EXPECT_NEAR(length(vec(p.velocity) - ref.velocity), 0.0f, 1e-5f) << ref.index;
        EXPECT_NEAR(p.lifetime, ref.lifetime, 1e-4f);
        EXPECT_NEAR(p.size, ref.size, 1e-5f);
        EXPECT_NEAR(p.growth, ref.growth, 1e-6f);
        EXPECT_NEAR(p.density, ref.density, 1e-7f);
        // The seed is an integer, so no rounding can excuse a difference.
        EXPECT_EQ(p.seed, ref.seed);
    }
}

} // namespace
} // namespace vl
