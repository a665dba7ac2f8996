/*
 * Checks the PCG32 generator, the draws built on it and the weighted choice. Sequence and
 * increment are compared with fixed values; the other tests copy a generator, step the copy with
 * nextUint and compare states, which fixes the number of steps a draw may take. Rounding limits
 * are reached with a generator prepared to give its largest output.
 */
#include "show/pcg32.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace vl {
namespace {

// A state whose next output is 0xffffffff, so U is the largest value below 1.
Pcg32 generatorAboutToDrawMaximum() {
    // PCG32 xors the state with itself shifted right by 18 and takes bits 27 to 58. The set bits
    // 41 to 58 fill the upper 18 output bits and, shifted, the lower 14. Bits 59 to 63 are zero,
    // so the output is not rotated.
    const uint64_t bits41To58 = ((1ull << 59) - 1) & ~((1ull << 41) - 1);
    return Pcg32{bits41To58, 1};
}

TEST(Pcg32, MatchesTheReferenceSequence) {
    // The published demonstration sequence of PCG32 for seed 42, stream 54.
    Pcg32 rng = seedPcg32(42, 54);
    const std::array<uint32_t, 6> expected{0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                           0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (uint32_t value : expected)
        EXPECT_EQ(nextUint(rng), value);
}

TEST(Pcg32, ShowStreamHasTheDocumentedIncrement) {
    EXPECT_EQ(seedPcg32(7, kShowStream).increment, 0x280af6fdeecf029full);
}

TEST(Pcg32, DrawsUseOneStepEachAndTheTop24Bits) {
    Pcg32 a = seedPcg32(1234, kShowStream);
    Pcg32 b = a;
    const uint32_t raw = nextUint(b);
    const float u = randomUnit(a);
    EXPECT_EQ(a.state, b.state);
    // A float holds 24 bits exactly, so the equality is exact and the result stays below 1.
    // Converting the full 0xffffffff would round up to 2^32 and give 1.0.
    EXPECT_EQ(u, static_cast<float>(raw >> 8) / 16777216.0f);

    Pcg32 top = generatorAboutToDrawMaximum();
    EXPECT_LT(randomUnit(top), 1.0f);
    top = generatorAboutToDrawMaximum();
    EXPECT_LT(randomUniform(top, -1.0f, 1.0f), 1.0f);
    top = generatorAboutToDrawMaximum();
    EXPECT_FALSE(randomChance(top, 0.0f));
}

TEST(Pcg32, RandomDirectionIsUnitAndTakesTwoSteps) {
    Pcg32 rng = seedPcg32(99, kShowStream);
    for (int i = 0; i < 200; ++i) {
        Pcg32 expectedAfter = rng;
        nextUint(expectedAfter);
        nextUint(expectedAfter);
        const Vec3 d = randomDirection(rng);
        EXPECT_NEAR(length(d), 1.0f, 1e-5f);
        EXPECT_EQ(rng.state, expectedAfter.state);
    }
}

TEST(WeightedIndex, NeverPicksAZeroWeightWhenRoundingRunsOffTheEnd) {
    // With U just below 1, subtracting 0.35 and 0.2 leaves r >= 0.45 in float.
    const struct {
        // When the subtraction runs past the end, the last positive weight wins: index 2 in the
        // first two cases, despite the zeros and the negative weight behind it. Without a positive
        // weight the result is -1.
        std::vector<float> weights;
        int expected;
    } cases[] = {
        {{0.35f, 0.2f, 0.45f, 0.0f}, 2},
        {{0.35f, 0.2f, 0.45f, 0.0f, -1.0f, 0.0f}, 2},
        {{0.0f, 0.0f, 0.0f}, -1},
        {{}, -1},
        {{-2.0f, 5.0f, 0.0f}, 1},
    };
    for (const auto& c : cases) {
        Pcg32 rng = generatorAboutToDrawMaximum();
        EXPECT_EQ(weightedIndex(rng, c.weights), c.expected) << c.weights.size();
    }
}

TEST(WeightedIndex, FollowsTheWeightsAndSkipsNonPositiveOnes) {
    Pcg32 rng = seedPcg32(5, kShowStream);
    const std::array<float, 5> weights{1.0f, 0.0f, 3.0f, -4.0f, 4.0f};
    std::array<int, 5> counts{};
    const int draws = 80000;
    for (int i = 0; i < draws; ++i)
        ++counts[static_cast<size_t>(weightedIndex(rng, weights))];
    // The positive weights sum to 8, so the shares are 1/8, 3/8 and 4/8; the negative weight must
    // not reduce that sum.
    EXPECT_EQ(counts[1], 0);
    EXPECT_EQ(counts[3], 0);
    EXPECT_NEAR(counts[0] / double(draws), 0.125, 0.01);
    EXPECT_NEAR(counts[2] / double(draws), 0.375, 0.01);
    EXPECT_NEAR(counts[4] / double(draws), 0.5, 0.01);
}

TEST(WeightedIndex, ConsumesOneStepEvenWithoutPositiveWeights) {
    Pcg32 rng = seedPcg32(5, kShowStream);
    Pcg32 expected = rng;
    nextUint(expected);
    const std::array<float, 2> zero{0.0f, 0.0f};
    weightedIndex(rng, zero);
    // The step is taken even when nothing can be chosen, so later draws do not depend on the
    // weights.
    EXPECT_EQ(rng.state, expected.state);
}

} // namespace
} // namespace vl
