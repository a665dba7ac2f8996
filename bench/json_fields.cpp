/*
 * Converts JSON values to C++ numbers. The numeric conversions go through jsonNumeric, which
 * yields a finite double or nothing; the integer ones then make the number whole and test its
 * range before the cast, because casting an out-of-range double is undefined.
 */
#include "bench/json_fields.h"

#include <cfloat>
#include <cmath>

namespace vl {
namespace {

// 2^31 and 2^64 are exact doubles; a value at or beyond them does not fit.
constexpr double kInt32End = 2147483648.0;
constexpr double kUint64End = 18446744073709551616.0;

// The lower bound is included and the upper is not: -2147483648 fits, 2147483648 does not.
bool fitsInt32(double whole) {
    return whole >= -kInt32End && whole < kInt32End;
}

} // namespace

std::optional<double> jsonNumeric(const JsonValue& value) {
    if (value.kind == JsonKind::Bool) {
        return value.boolValue ? 1.0 : 0.0;
    }
    if (value.kind == JsonKind::Number && std::isfinite(value.number)) {
        return value.number;
    }
    return std::nullopt;
}

double jsonToDouble(const JsonValue& value, double fallback) {
    return jsonNumeric(value).value_or(fallback);
}

float jsonToFloat(const JsonValue& value, float fallback) {
    const std::optional<double> number = jsonNumeric(value);
    if (!number || std::fabs(*number) > FLT_MAX) {
        return fallback;
    }
    return static_cast<float>(*number);
}

int32_t jsonToRoundedInt32(const JsonValue& value, int32_t fallback) {
    const std::optional<double> number = jsonNumeric(value);
    if (!number) {
        return fallback;
    }
    // Rounding comes before the range test: 2147483647.6 lies below the limit but rounds to
    // 2147483648, and so takes the fallback.
    const double whole = std::round(*number);
    return fitsInt32(whole) ? static_cast<int32_t>(whole) : fallback;
}

int32_t jsonToTruncatedInt32(const JsonValue& value, int32_t fallback) {
    const std::optional<double> number = jsonNumeric(value);
    if (!number) {
        return fallback;
    }
    // Here 2147483647.6 becomes 2147483647 and still fits, unlike with rounding.
    const double whole = std::trunc(*number);
    return fitsInt32(whole) ? static_cast<int32_t>(whole) : fallback;
}

uint64_t jsonToRoundedCount(const JsonValue& value) {
    const std::optional<double> number = jsonNumeric(value);
    if (!number || !(*number > 0.0)) {
        return 0;
    }
    // A positive value can still give 0: 0.4 rounds to 0, while 0.5 rounds to 1.
    const double whole = std::round(*number);
    return whole < kUint64End ? static_cast<uint64_t>(whole) : 0;
}

bool jsonToBool(const JsonValue& value) {
    return value.truthy();
}

int32_t jsonGetInt(const JsonValue& object, std::string_view key, int32_t fallback) {
    return jsonToRoundedInt32(object.member(key), fallback);
}

// Numbers and booleans are not turned into text.
std::string jsonGetString(const JsonValue& object, std::string_view key) {
    const JsonValue& member = object.member(key);
    return member.kind == JsonKind::String ? member.text : std::string();
}

} // namespace vl
