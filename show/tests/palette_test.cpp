/*
 * Checks the palette's colour values and the odds with which colours are drawn. Draw functions run
 * many times from a fixed seed, frequencies turns the results into shares, and expectShares
 * compares them with shares computed from relative weights. A last test fixes how far a pick moves
 * the generator.
 */
#include "show/palette.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace vl {
namespace {

using Frequencies = std::array<double, kPaletteColorCount>;

// The seed is fixed, so a run gives the same frequencies whenever it is repeated and the tolerance
// in expectShares cannot fail at random.
template <typename Draw>
Frequencies frequencies(Draw draw, int draws = 60000) {
    Pcg32 rng = seedPcg32(2024, kShowStream);
    Frequencies f{};
    for (int i = 0; i < draws; ++i) {
        const int c = draw(rng);
        EXPECT_GE(c, 0);
        EXPECT_LT(c, kPaletteColorCount);
        f[static_cast<size_t>(c)] += 1.0 / draws;
    }
    return f;
}

// Expected shares from relative weights.
Frequencies shares(const std::vector<std::pair<int, double>>& weights) {
    // Weights need not sum to 1. For red, white and blue the sum is 3.4, so weight 1.0 expects
    // 0.294 of the draws and weight 0.4 expects 0.118.
    double sum = 0;
    for (const auto& w : weights)
        sum += w.second;
    Frequencies f{};
    for (const auto& w : weights)
        f[static_cast<size_t>(w.first)] = w.second / sum;
    return f;
}

void expectShares(const Frequencies& actual, const Frequencies& expected) {
    for (int i = 0; i < kPaletteColorCount; ++i) {
        // A colour without weight must not turn up even once, which a tolerance would hide. For
        // the others, 60000 draws give a standard deviation of at most about 0.002, so 0.012
        // leaves about six deviations.
        if (expected[i] == 0.0)
            EXPECT_EQ(actual[i], 0.0) << paletteColors()[i].name;
        else
            EXPECT_NEAR(actual[i], expected[i], 0.012) << paletteColors()[i].name;
    }
}

TEST(Palette, ColoursHaveUnitLuminance) {
    for (const PaletteColor& c : paletteColors())
        EXPECT_NEAR(0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b, 1.0f, 2e-3f) << c.name;
    EXPECT_TRUE(isAchromatic(kColourWhite));
    EXPECT_TRUE(isAchromatic(kColourGold));
    EXPECT_TRUE(isAchromatic(kColourSilver));
    EXPECT_FALSE(isAchromatic(kColourRed));
}

TEST(Palette, SchemeOutsideTheRangeIsClamped) {
    EXPECT_EQ(paletteSchemeWeights(-4), paletteSchemeWeights(0));
    EXPECT_EQ(paletteSchemeWeights(12), paletteSchemeWeights(7));
}

TEST(Palette, DrawsFollowTheSchemeAndTheHueContrast) {
    const struct {
        const char* what;
        int scheme;
        int excluded; // -1: a first colour
        Frequencies expected;
    } cases[] = {
        {"red, white and blue first", 4, -1, shares({{0, 1.0}, {6, 1.0}, {9, 1.0}, {11, 0.4}})},
        // White has no hue, so no contrast factor applies.
        {"after white", 4, kColourWhite, shares({{0, 1.0}, {6, 1.0}, {11, 0.4}})},
        // After red (hue 0): distance above 0.28 weighs 1.4, above 0.12 weighs 0.8, else 0.25.
        {"rainbow after red", 7, kColourRed,
         shares({{1, 0.25}, {2, 0.8}, {3, 1.4}, {4, 0.8}, {5, 1.4}, {6, 1.4}, {7, 0.8}, {8, 0.25},
                 {9, 0.3}, {10, 0.3}, {11, 0.3}})},
        {"gold and silver after gold", 6, kColourGold, shares({{2, 0.1}, {9, 0.4}, {11, 1.0}})},
        {"gold and silver after silver", 6, kColourSilver, shares({{2, 0.1}, {9, 0.4}, {10, 1.0}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A first colour and a later one go through different functions; a negative excluded index
        // selects the first.
        const Frequencies f = frequencies([&](Pcg32& rng) {
            return c.excluded < 0 ? pickPaletteColor(c.scheme, rng)
                                  : pickOtherPaletteColor(c.scheme, rng, c.excluded);
        });
        expectShares(f, c.expected);
    }
}

TEST(Palette, EachPickTakesOneGeneratorStep) {
    Pcg32 a = seedPcg32(3, kShowStream);
    Pcg32 b = a;
    pickPaletteColor(0, a);
    pickOtherPaletteColor(0, a, kColourRed);
    nextUint(b);
    nextUint(b);
    // Equal states after two picks and two raw steps show that excluding a colour does not redraw,
    // which would shift the random numbers that follow.
    EXPECT_EQ(a.state, b.state);
}

} // namespace
} // namespace vl
