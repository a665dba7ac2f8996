/*
 * Checks blackBodyColor against known values, at the ends of its range and for constant luminance
 * in between.
 */
#include "show/black_body.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

// Half a unit in the third decimal is allowed, since the expected colours are rounded to four.
void expectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 5e-4f);
    EXPECT_NEAR(actual.y, expected.y, 5e-4f);
    EXPECT_NEAR(actual.z, expected.z, 5e-4f);
}

TEST(BlackBody, KnownTemperatures) {
    expectNear(blackBodyColor(6600.0f), {1.0016f, 1.0016f, 0.9797f});
    expectNear(blackBodyColor(2000.0f), {2.5546f, 0.6377f, 0.0111f});
    expectNear(blackBodyColor(1000.0f), {3.9393f, 0.2272f, 0.0004f});
}

TEST(BlackBody, ClampsOutsideTheFittedRange) {
    // Exact equality holds because an outside temperature must give the very colour of the nearest
    // limit.
    EXPECT_EQ(blackBodyColor(0.0f), blackBodyColor(1000.0f));
    EXPECT_EQ(blackBodyColor(-5.0f), blackBodyColor(1000.0f));
    EXPECT_EQ(blackBodyColor(40000.0f), blackBodyColor(12000.0f));
}

TEST(BlackBody, LuminanceIsOneAcrossTheRange) {
    // Steps of 250 are exact in float, so 12000 itself is tested.
    for (float k = 1000.0f; k <= 12000.0f; k += 250.0f) {
        const Vec3 c = blackBodyColor(k);
        EXPECT_NEAR(0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z, 1.0f, 1e-5f) << k;
        EXPECT_GT(c.z, 0.0f) << k;
    }
}

} // namespace
} // namespace vl
