#pragma once
// Locale-independent number text: the syntax of the C library's strtod (as in
// the C locale) and printf-style number forms, whatever the process locale.

#include <cstddef>
#include <string>
#include <string_view>

namespace vl {

// Reads the longest prefix of `text` that strtod would accept: leading white
// space, a sign, decimal or hexadecimal digits with an exponent, "inf",
// "infinity" or "nan" in any case. Returns the bytes consumed (0: nothing was
// a number, `value` untouched). Overflow gives an infinity, underflow zero.
size_t scanCNumber(std::string_view text, double& value);

// printf("%.*f", precision, value) and printf("%.*g", precision, value) in the C locale.
std::string formatFixed(double value, int precision);
std::string formatGeneral(double value, int precision);

} // namespace vl
