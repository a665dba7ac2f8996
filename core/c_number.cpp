/*
 * Finds where a number ends before converting it. scanCNumber skips white space, takes the sign
 * and then tries infinity, NaN and digits in that order; the scan helpers return end positions,
 * and from_chars converts just the digits they delimit. When from_chars reports a value out of
 * range, outOfRangeValue works out from the text whether it was too large or too small. The two
 * format functions go the other way through to_chars and a buffer on the stack.
 */
#include "core/c_number.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace vl {
namespace {

bool isCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only the text is lowered, so `word` must be given in lower case. `at` must not exceed the text's
// size, or the subtraction wraps around.
bool startsWithNoCase(std::string_view text, size_t at, std::string_view word) {
    if (text.size() - at < word.size()) {
        return false;
    }
    for (size_t i = 0; i < word.size(); ++i) {
        if (lower(text[at + i]) != word[i]) {
            return false;
        }
    }
    return true;
}

// "nan" optionally followed by "(chars)"; the parenthesis counts only when closed.
size_t scanNan(std::string_view text, size_t at) {
    // The caller has already matched the three letters at `at`. "nan(ab)" ends at 7, while
    // "nan(ab" ends at 3. The characters in the parentheses are skipped and do not affect the
    // value.
    size_t end = at + 3;
    if (end < text.size() && text[end] == '(') {
        size_t k = end + 1;
        while (k < text.size() &&
               (isDigit(text[k]) || std::isalpha(static_cast<unsigned char>(text[k])) || text[k] == '_')) {
            ++k;
        }
        if (k < text.size() && text[k] == ')') {
            end = k + 1;
        }
    }
    return end;
}

// Digits with an optional point (at least one digit), then an exponent only
// when it has digits. Returns the end, or `at` when there are no digits.
size_t scanMantissaAndExponent(std::string_view text, size_t at, bool hex, char exponentLetter) {
    const auto digit = [hex](char c) { return hex ? isHexDigit(c) : isDigit(c); };
    size_t k = at;
    // Counts digits on both sides of the point, so "5." and ".5" are numbers and "." alone is not.
    size_t digits = 0;
    while (k < text.size() && digit(text[k])) {
        ++k, ++digits;
    }
    if (k < text.size() && text[k] == '.') {
        ++k;
        while (k < text.size() && digit(text[k])) {
            ++k, ++digits;
        }
    }
    if (digits == 0) {
        return at;
    }
    if (k < text.size() && lower(text[k]) == exponentLetter) {
        // Looks ahead with a second index and moves the end only once a digit is found: "1.5e+3"
        // ends at 6, "1.5e+" at 3. The exponent is written in decimal digits for hexadecimal
        // numbers too.
        size_t e = k + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) {
            ++e;
        }
        if (e < text.size() && isDigit(text[e])) {
            while (e < text.size() && isDigit(text[e])) {
                ++e;
            }
            k = e;
        }
    }
    return k;
}

// from_chars leaves the value alone when it is out of range; decide between
// overflow and underflow from the power of the first significant digit.
double outOfRangeValue(std::string_view number, bool hex, char exponentLetter) {
    // The letter is 'p' for hexadecimal text, where 'e' is an ordinary digit.
    const size_t exponentAt = [&] {
        for (size_t k = 0; k < number.size(); ++k) {
            if (lower(number[k]) == exponentLetter) {
                return k;
            }
        }
        return number.size();
    }();
    const std::string_view mantissa = number.substr(0, exponentAt);
    // Without a point, find returns npos and the minimum places the point after the last digit.
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    long long digitIndex = 0;
    long long firstSignificant = -1;
    for (const char c : mantissa) {
        if (c == '.') {
            continue;
        }
        if (c != '0' && firstSignificant < 0) {
            firstSignificant = digitIndex;
        }
        ++digitIndex;
    }
    // The written exponent is saturated far beyond any double's range, so
    // adding the mantissa's own power below can never overflow.
    constexpr long long kExponentLimit = 1LL << 60;
    long long exponent = 0;
    if (exponentAt < number.size()) {
        const char* first = number.data() + exponentAt + 1;
        // from_chars accepts a minus sign but not a plus sign.
        first += (*first == '+') ? 1 : 0;
        const auto result = std::from_chars(first, number.data() + number.size(), exponent);
        // from_chars left the exponent at 0 here, so its sign alone decides which limit is used.
        if (result.ec == std::errc::result_out_of_range) {
            exponent = (*first == '-') ? -kExponentLimit : kExponentLimit;
        }
        exponent = std::clamp(exponent, -kExponentLimit, kExponentLimit);
    }
    // Power of the first nonzero digit. "123e400" has the point at 3 and that digit at 0, so 2 +
    // 400 = 402 gives infinity; "0.001e-400" gives 1 - 1 - 3 = -3, then -403, and so zero. A
    // hexadecimal digit is worth four powers of two.
    const long long leadingPower = static_cast<long long>(point) - 1 - firstSignificant;
    const long long scale = hex ? leadingPower * 4 + exponent : leadingPower + exponent;
    // The sign of the scale is enough because only values already known to be out of range get
    // here. A mantissa of zeros gives zero whatever its exponent.
    return firstSignificant >= 0 && scale > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

} // namespace

size_t scanCNumber(std::string_view text, double& value) {
    size_t k = 0;
    while (k < text.size() && isCSpace(text[k])) {
        ++k;
    }
    bool negative = false;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) {
        negative = text[k] == '-';
        ++k;
    }
    double magnitude = 0.0;
    size_t end = k;
    if (startsWithNoCase(text, k, "inf")) {
        // The longer word is tried as well, so "infinity" takes 8 bytes and "infinit" only 3.
        end = k + (startsWithNoCase(text, k, "infinity") ? 8 : 3);
        magnitude = std::numeric_limits<double>::infinity();
    } else if (startsWithNoCase(text, k, "nan")) {
        end = scanNan(text, k);
        magnitude = std::numeric_limits<double>::quiet_NaN();
    } else {
        // The prefix counts only when a hexadecimal digit follows. Otherwise "0xg" is read as
        // decimal "0" and one byte is consumed after any space and sign.
        const bool hex =
            startsWithNoCase(text, k, "0x") && scanMantissaAndExponent(text, k + 2, true, 'p') > k + 2;
        const size_t start = hex ? k + 2 : k;
        const char exponentLetter = hex ? 'p' : 'e';
        end = scanMantissaAndExponent(text, start, hex, exponentLetter);
        // White space or a sign without a number consumes nothing.
        if (end == start) {
            return 0;
        }
        // from_chars takes hexadecimal digits without the "0x", so `start` lies behind the prefix.
        const auto result = std::from_chars(text.data() + start, text.data() + end, magnitude,
                                            hex ? std::chars_format::hex : std::chars_format::general);
        if (result.ec == std::errc::result_out_of_range) {
            magnitude = outOfRangeValue(text.substr(start, end - start), hex, exponentLetter);
        } else if (result.ec != std::errc()) {
            return 0;
        }
    }
    // Applied last, so "-0" and negative underflow both give negative zero.
    value = negative ? -magnitude : magnitude;
    return end;
}

// The largest double has 309 digits before the point; with sign and point that leaves room for 89
// decimals. A text that does not fit gives an empty string, not a shortened one.
std::string formatFixed(double value, int precision) {
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string();
}

// Up to 57 significant digits fit with sign, point and a three-digit exponent; a longer text gives
// an empty string. Precision 3 turns 1234.5 into "1.23e+03".
std::string formatGeneral(double value, int precision) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string();
}

} // namespace vl
