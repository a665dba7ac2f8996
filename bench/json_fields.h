#pragma once
// Lenient reading of numbers from JSON members. A member that is missing, of
// another type, not finite or outside the field's range takes the field's
// default; a boolean counts as 1 or 0. No conversion here is ever undefined,
// whatever the file holds ("nan", "inf" and 1e999 included).

#include "core/json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vl {

// A finite number, or a boolean as 1 or 0; nothing for anything else.
std::optional<double> jsonNumeric(const JsonValue& value);

double jsonToDouble(const JsonValue& value, double fallback);
// Also the fallback when the value does not fit in a float.
float jsonToFloat(const JsonValue& value, float fallback);
// Rounded to the nearest integer, halves away from zero.
int32_t jsonToRoundedInt32(const JsonValue& value, int32_t fallback);
// Truncated toward zero.
int32_t jsonToTruncatedInt32(const JsonValue& value, int32_t fallback);
// A count: a value above 0 rounded to the nearest integer, else 0; 0 also
// when it does not fit in 64 bits.
uint64_t jsonToRoundedCount(const JsonValue& value);
// A bool, or true for a number that is neither 0 nor NaN.
bool jsonToBool(const JsonValue& value);

// A member rounded as jsonToRoundedInt32.
int32_t jsonGetInt(const JsonValue& object, std::string_view key, int32_t fallback);
// The member's text when it is a string, else empty.
std::string jsonGetString(const JsonValue& object, std::string_view key);

} // namespace vl
