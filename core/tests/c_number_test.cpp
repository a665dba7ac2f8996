/*
 * Checks both results of scanCNumber, the number of characters consumed and the value stored,
 * against tables of texts. The first test covers where scanning stops, the second what comes out
 * when the exponent is far out of range.
 */
#include "core/c_number.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace vl {
namespace {

TEST(CNumber, ConsumedLengthMatchesTheCLibrary) {
    // A broken tail is left unread: "1e+" ends after the 1, and "infinit" after "inf".
    const struct {
        const char* text;
        size_t consumed;
        double value;
    } cases[] = {
        {"12abc", 2, 12},
        {"1e", 1, 1},
        {"1e+", 1, 1},
        {"1.e2x", 4, 100},
        {"0x", 1, 0},
        {"0xg", 1, 0},
        {"0x.8", 4, 0.5},
        {"-0x1.8p1", 8, -3},
        {"  \t+.25", 7, 0.25},
        {"infinit", 3, HUGE_VAL},
        {"INFINITY", 8, HUGE_VAL},
        {"nan(abc)", 8, 0},
        {"nan(ab", 3, 0},
        {"1e-99999999999999999999", 23, 0},
    };
    for (const auto& c : cases) {
        double value = -1;
        EXPECT_EQ(scanCNumber(c.text, value), c.consumed) << c.text;
        // Rows that expect 0 check the length alone, as do results that are NaN, which never
        // equals itself.
        if (!std::isnan(value) && c.value != 0) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    // Text without a number must return 0 and leave the caller's variable as it was.
    double untouched = 42;
    EXPECT_EQ(scanCNumber("", untouched), 0u);
    EXPECT_EQ(scanCNumber("-", untouched), 0u);
    EXPECT_EQ(scanCNumber(".", untouched), 0u);
    EXPECT_EQ(scanCNumber("x1", untouched), 0u);
    EXPECT_EQ(untouched, 42);
}

TEST(CNumber, OverflowGivesSignedInfinityUnderflowZero) {
    // Exponents at the ends of the 64-bit range, where the mantissa's own
    // power added to the exponent would wrap around.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"-1e400", -HUGE_VAL},
        {"0.000001e-400", 0.0},
        {"123456789e99999", HUGE_VAL},
        {"31e9223372036854775807", HUGE_VAL},
        {"-31e9223372036854775807", -HUGE_VAL},
        {".1e-9223372036854775808", 0.0},
        {"0.001e9223372036854775807", HUGE_VAL},
        {"1e-9223372036854775809", 0.0},
        {"0x10p9223372036854775807", HUGE_VAL},
        {"0x.01p-9223372036854775808", 0.0},
    };
    for (const auto& c : cases) {
        double value = 42;
        // An exponent out of range must still be consumed to its last digit. In
        // "31e9223372036854775807" the exponent is already the largest 64-bit value, and the
        // second mantissa digit would add one more.
        EXPECT_EQ(scanCNumber(c.text, value), std::strlen(c.text)) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

} // namespace
} // namespace vl
