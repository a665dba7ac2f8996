#include "settings/settings_text.h"

#include "core/c_number.h"
#include "core/text.h"
#include "settings/schema.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#ifndef VL_PROGRAM_VERSION
#error "VL_PROGRAM_VERSION must name the program version"
#endif

namespace vl {
namespace {

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

// Exact for the few decimals the schema uses (100.0 for two, not 10^2 by pow).
double powerOfTen(int32_t decimals) {
    double power = 1.0;
    for (int32_t i = 0; i < decimals; ++i) {
        power *= 10.0;
    }
    return power;
}

// Text values travel unquoted, so the few characters a line cannot carry are
// escaped: a backslash, line breaks, tabs, and a final blank (the reader drops
// trailing blanks). Other backslash pairs read back literally, so hand-written
// names with a backslash keep working.
std::string escapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == ' ' && i + 1 == text.size()) {
            out += "\\s";
        } else {
            out += c;
        }
    }
    return out;
}

std::string unescapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] != '\\' || (next != '\\' && next != 'n' && next != 'r' && next != 't' && next != 's')) {
            out += text[i];
            continue;
        }
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next == 's' ? ' ' : '\\';
        ++i;
    }
    return out;
}

std::string settingValueText(const SettingDescriptor& d, const Settings& settings) {
    if (d.kind == SettingKind::String) {
        return escapeText(toNarrow(settingText(d, settings)));
    }
    const int32_t value = settingInt(d, settings);
    return d.decimals > 0 ? formatDecimalSetting(value, d.decimals) : std::to_string(value);
}

bool isCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The whole text as a base-10 integer (leading white space and a sign
// allowed), saturated far outside the 32-bit range; nothing on bad syntax.
std::optional<int64_t> readWholeInteger(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isCSpace(text[i])) {
        ++i;
    }
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        ++i;
    }
    if (i == text.size()) {
        return std::nullopt;
    }
    constexpr int64_t kSaturated = int64_t{1} << 40;
    int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        magnitude = std::min(magnitude * 10 + (text[i] - '0'), kSaturated);
    }
    return negative ? -magnitude : magnitude;
}

// The whole text as a finite number scaled by 10^decimals and rounded half
// away from zero; not-a-number and infinities are refused.
std::optional<int64_t> readWholeDecimal(std::string_view text, int32_t decimals) {
    double value = 0.0;
    const size_t used = scanCNumber(text, value);
    if (used == 0 || used != text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    const double scaled = std::round(value * powerOfTen(decimals));
    // Saturate in floating point: converting a double beyond int64 is undefined.
    if (scaled < static_cast<double>(kInt32Min)) {
        return kInt32Min - 1;
    }
    if (scaled > static_cast<double>(kInt32Max)) {
        return kInt32Max + 1;
    }
    return static_cast<int64_t>(scaled);
}

// Applies one "key=value" line; returns the number of problems it found.
int32_t applySettingLine(std::string_view line, Settings& settings) {
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return 1;
    }
    const SettingDescriptor* d = findSetting(line.substr(0, equals));
    if (d == nullptr) {
        return 0;
    }
    const std::string_view value = line.substr(equals + 1);
    if (d->kind == SettingKind::String) {
        settingText(*d, settings) = toWide(unescapeText(value));
        return 0;
    }
    const std::optional<int64_t> number =
        d->decimals > 0 ? readWholeDecimal(value, d->decimals) : readWholeInteger(value);
    if (!number) {
        return 1;
    }
    // Out of the 32-bit range: the nearer end, so the clamp then picks the right bound.
    const int64_t saturated = std::clamp(*number, kInt32Min, kInt32Max);
    settingInt(*d, settings) = static_cast<int32_t>(saturated);
    return saturated != *number ? 1 : 0;
}

std::string_view withoutTrailingBlanks(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
    }
    return line;
}

} // namespace

std::string formatDecimalSetting(int32_t value, int32_t decimals) {
    return formatFixed(static_cast<double>(value) / powerOfTen(decimals), decimals);
}

std::string exportSettingsText(const Settings& settings) {
    std::string text = "# Velarion settings " VL_PROGRAM_VERSION "\n";
    for (const SettingDescriptor& d : settingsSchema()) {
        text += d.key;
        text += '=';
        text += settingValueText(d, settings);
        text += '\n';
    }
    return text;
}

Settings importSettingsText(std::string_view text, int32_t* problemCount) {
    Settings settings;
    int32_t problems = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = withoutTrailingBlanks(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        problems += applySettingLine(line, settings);
    }
    problems += clampSettings(settings);
    if (problemCount != nullptr) {
        *problemCount = problems;
    }
    return settings;
}

} // namespace vl
