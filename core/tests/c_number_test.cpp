#include "core/c_number.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vl {
namespace {

TEST(CNumber, ConsumedLengthMatchesTheCLibrary) {
    const struct {
        const char* text;
        size_t consumed;
        double value;
    } cases[] = {
        {"12abc", 2, 12},      {"1e", 1, 1},         {"1e+", 1, 1},      {"1.e2x", 4, 100},
        {"0x", 1, 0},          {"0xg", 1, 0},        {"0x.8", 4, 0.5},   {"-0x1.8p1", 8, -3},
        {"  \t+.25", 7, 0.25}, {"infinit", 3, HUGE_VAL}, {"INFINITY", 8, HUGE_VAL},
        {"nan(abc)", 8, 0},    {"nan(ab", 3, 0},     {"1e-99999999999999999999", 23, 0},
    };
    for (const auto& c : cases) {
        double value = -1;
        EXPECT_EQ(scanCNumber(c.text, value), c.consumed) << c.text;
        if (!std::isnan(value) && c.value != 0) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    double untouched = 42;
    EXPECT_EQ(scanCNumber("", untouched), 0u);
    EXPECT_EQ(scanCNumber("-", untouched), 0u);
    EXPECT_EQ(scanCNumber(".", untouched), 0u);
    EXPECT_EQ(scanCNumber("x1", untouched), 0u);
    EXPECT_EQ(untouched, 42);
}

TEST(CNumber, OverflowGivesSignedInfinityUnderflowZero) {
    double value = 0;
    EXPECT_EQ(scanCNumber("-1e400", value), 6u);
    EXPECT_EQ(value, -HUGE_VAL);
    EXPECT_EQ(scanCNumber("0.000001e-400", value), 13u);
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(scanCNumber("123456789e99999", value), 15u);
    EXPECT_EQ(value, HUGE_VAL);
}

} // namespace
} // namespace vl
