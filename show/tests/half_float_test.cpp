/*
 * Pins the conversion between floats and 16-bit halves to exact bit patterns. A table drives
 * floatToHalf through its rounding ties, overflow, subnormals and NaNs; a sweep then sends the
 * 65536 halves through halfToFloat and back, so the two functions must agree. The remaining tests
 * fix decoded values and the order of a packed pair.
 */
#include "show/half_float.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vl {
namespace {

struct HalfCase {
    float value;
    uint16_t half;
    const char* what;
};

TEST(HalfFloat, PackingTable) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Halves just above 1 are 2^-10 apart, so 1 + 2^-11 lies midway between 0x3C00 and 0x3C01 and
    // goes to the even 0x3C00, while 1 + 3 x 2^-11 lies midway between 0x3C01 and 0x3C02 and goes
    // up.
    const HalfCase cases[] = {
        {1.0f, 0x3C00, "one"},
        {-2.0f, 0xC000, "negative"},
        {0.1f, 0x2E66, "inexact"},
        {0.0f, 0x0000, "zero"},
        {-0.0f, 0x8000, "negative zero keeps its sign"},
        {1.0f + 0x1p-11f, 0x3C00, "tie rounds to the even mantissa below"},
        {1.0f + 3 * 0x1p-11f, 0x3C02, "tie rounds to the even mantissa above"},
        {1.0f + 0x1p-11f + 0x1p-20f, 0x3C01, "just above the tie rounds up"},
        {65504.0f, 0x7BFF, "largest half"},
        {65519.0f, 0x7BFF, "below the overflow tie"},
        {65520.0f, 0x7C00, "overflow tie rounds to infinity"},
        {65536.0f, 0x7C00, "overflow"},
        {-1e9f, 0xFC00, "negative overflow"},
        {inf, 0x7C00, "infinity"},
        {-inf, 0xFC00, "negative infinity"},
        {nan, 0x7E00, "NaN"},
        {-nan, 0xFE00, "negative NaN"},
        {0x1p-14f, 0x0400, "smallest normal"},
        {0x1p-14f - 0x1p-25f, 0x0400, "subnormal tie rounds up into the normals"},
        {0x1p-24f, 0x0001, "smallest subnormal"},
        {0x1p-25f, 0x0000, "half the smallest subnormal is a tie to zero"},
        {-0x1p-25f, 0x8000, "negative tie to zero"},
        {0x1p-25f * 1.0000001f, 0x0001, "just above the tie"},
        {1.5f * 0x1p-24f, 0x0002, "subnormal tie to even above"},
        {2.5f * 0x1p-24f, 0x0002, "subnormal tie to even below"},
        {1e-10f, 0x0000, "far below the subnormals"},
    };
    for (const HalfCase& c : cases) {
        EXPECT_EQ(floatToHalf(c.value), c.half) << c.what;
    }
}

TEST(HalfFloat, EveryHalfSurvivesARoundTrip) {
    // The counter is wider than a half: a uint16_t would wrap after 0xFFFF and the loop would
    // never end.
    for (uint32_t h = 0; h <= 0xFFFF; ++h) {
        const float f = halfToFloat(static_cast<uint16_t>(h));
        if (std::isnan(f)) {
            // NaN payloads need not survive the trip, so a NaN result must merely come from a half
            // with a full exponent and a nonzero mantissa.
            EXPECT_EQ(h & 0x7C00u, 0x7C00u) << h;
            EXPECT_NE(h & 0x3FFu, 0u) << h;
            continue;
        }
        EXPECT_EQ(floatToHalf(f), h) << h;
    }
}

TEST(HalfFloat, DecodesSpecialValuesExactly) {
    EXPECT_EQ(halfToFloat(0x0001), 0x1p-24f);
    EXPECT_EQ(halfToFloat(0x03FF), 1023.0f * 0x1p-24f);
    EXPECT_EQ(halfToFloat(0x8001), -0x1p-24f);
    EXPECT_EQ(halfToFloat(0x7BFF), 65504.0f);
    EXPECT_EQ(halfToFloat(0xFC00), -std::numeric_limits<float>::infinity());
    // The sign bit is read directly because -0.0f compares equal to 0.0f.
    EXPECT_TRUE(std::signbit(halfToFloat(0x8000)));
}

TEST(HalfFloat, PackPutsTheFirstValueInTheLowHalf) {
    const uint32_t word = packHalf2(1.0f, -2.0f);
    EXPECT_EQ(word, 0xC0003C00u);
    EXPECT_EQ(lowHalf(word), 1.0f);
    EXPECT_EQ(highHalf(word), -2.0f);
}

} // namespace
} // namespace vl
