/*
 * Checks the hash-based random helpers for particles. Known hashes come first; the later tests
 * recompute the expected state and values from PcgHash itself, then look at range and mean over
 * many samples. The state passed to the helpers is the last hash they produced.
 */
#include "show/particle_random.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vl {
namespace {

TEST(PcgHash, KnownValues) {
    const struct {
        uint32_t input;
        uint32_t hash;
    } cases[] = {
        {0u, 0x07BB2FE2u}, {1u, 0xA8BEEA3Cu}, {2u, 0x7A7ECC88u},
        {12345u, 0xF45EAD0Eu}, {0xDEADBEEFu, 0x67299972u}, {0xFFFFFFFFu, 0xE62A4902u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PcgHash(c.input), c.hash) << c.input;
    }
    // Evaluated at compile time, so PcgHash must stay constexpr.
    static_assert(PcgHash(PcgHash(0u)) == 0x30BE035Eu);
}

TEST(PcgHash, GaussianAdvancesThreeStepsAndStaysInRange) {
    uint32_t state = 7;
    const uint32_t h1 = PcgHash(7), h2 = PcgHash(h1), h3 = PcgHash(h2);
    const float g = hashGaussian(state);
    EXPECT_EQ(state, h3);
    // Three terms in [0, 2) add up to [0, 6), and subtracting 3 centres them on 0. A uniform term
    // of width 2 has variance 4 / 12, so three of them give the variance of 1 checked below.
    EXPECT_FLOAT_EQ(g, static_cast<float>(U24(h1) + U24(h2) + U24(h3)) * 0x1p-23f - 3.0f);

    double sum = 0, squares = 0;
    constexpr int kSamples = 20000;
    for (int i = 0; i < kSamples; ++i) {
        const float x = hashGaussian(state);
        ASSERT_GE(x, -3.0f);
        ASSERT_LT(x, 3.0f);
        sum += x;
        squares += double(x) * x;
    }
    EXPECT_NEAR(sum / kSamples, 0.0, 0.03);
    EXPECT_NEAR(squares / kSamples, 1.0, 0.05);
}

TEST(PcgHash, UnitVectorsAreUnitAndCoverBothPoles) {
    uint32_t state = 99;
    const uint32_t h2 = PcgHash(PcgHash(99));
    hashUnitVector(state);
    EXPECT_EQ(state, h2);
    double meanZ = 0;
    for (int i = 0; i < 10000; ++i) {
        const Vec3 v = hashUnitVector(state);
        ASSERT_NEAR(length(v), 1.0f, 1e-5f);
        meanZ += v.z;
    }
    EXPECT_NEAR(meanZ / 10000, 0.0, 0.03);
}

TEST(ValueNoise, MatchesTheLatticeAndIsContinuous) {
    const uint32_t seed = 0x1234;
    for (int i = -3; i <= 3; ++i) {
        // Negative lattice points are hashed by their wrapped unsigned value: -1 becomes
        // 0xFFFFFFFF.
        const float lattice = static_cast<float>(U24(PcgHash(seed ^ static_cast<uint32_t>(i)))) * 0x1p-23f - 1.0f;
        EXPECT_FLOAT_EQ(valueNoise1d(static_cast<float>(i), seed), lattice) << i;
        // Approaching the next integer from below meets its lattice value.
        const float next = static_cast<float>(U24(PcgHash(seed ^ static_cast<uint32_t>(i + 1)))) * 0x1p-23f - 1.0f;
        EXPECT_NEAR(valueNoise1d(static_cast<float>(i) + 0.9999f, seed), next, 1e-3f) << i;
    }
    // The step of 0.01 also tests the range between lattice points, on both sides of zero.
    for (float x = -5.0f; x < 5.0f; x += 0.01f) {
        const float v = valueNoise1d(x, seed);
        ASSERT_GE(v, -1.0f);
        ASSERT_LT(v, 1.0f);
    }
}

} // namespace
} // namespace vl
