/*
 * Converts between stored integer settings and the text a user sees or types. Output goes through
 * formatSettingValue, which settingTooltipText also reaches by way of rangeOrDefaultText, so
 * ranges and defaults read the same as the values themselves. Input goes through readEditValue,
 * which shares roundedToInt32 with locationSettingValue for equal rounding and limits. The
 * functions keep no changing state.
 */
#include "ui/settings/value_text.h"

#include "core/c_number.h"
#include "core/text.h"
#include "settings/settings_text.h"

#include <cmath>
#include <cstdint>
#include <cwchar>
#include <limits>

namespace vl {
namespace {

bool endsWith(const std::string& text, const char* suffix) {
    const std::string tail(suffix);
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The tooltip's first line for a per-type row, by the field its key ends in.
const wchar_t* perTypeText(const std::string& key) {
    struct Entry {
        const char* suffix;
        const wchar_t* text;
    };
    static const Entry kEntries[] = {
        {".Weight", L"How often this effect is launched, relative to its normal share of the show. 0% never "
                    L"launches it."},
        {".Size", L"Burst diameter relative to the effect's normal size."},
        {".Density", L"Number of stars in each burst."},
        {".Duration", L"How long the stars burn."},
        {".Speed", L"How fast the stars fly out of the break."},
    };
    for (const Entry& entry : kEntries) {
        if (endsWith(key, entry.suffix)) {
            return entry.text;
        }
    }
    // Other per-type keys, such as those ending in .Enabled, get no first line.
    return L"";
}

std::wstring rangeOrDefaultText(const SettingDescriptor& d) {
    switch (d.kind) {
    case SettingKind::Bool:
        return d.defaultValue != 0 ? L"Default: on." : L"Default: off.";
    case SettingKind::Int:
        return L"Range: " + formatSettingValue(d, d.minimum) + L" to " + formatSettingValue(d, d.maximum) +
               L". Default: " + formatSettingValue(d, d.defaultValue) + L".";
    case SettingKind::Choice:
        // The default is an index into the choices; one outside the list gives an empty text, and
        // the tooltip then omits this line.
        if (d.defaultValue >= 0 && static_cast<size_t>(d.defaultValue) < d.choices.size()) {
            return L"Default: " + d.choices[static_cast<size_t>(d.defaultValue)] + L".";
        }
        return L"";
    case SettingKind::String:
        return L"Automatic uses the fastest Vulkan graphics adapter. A chosen adapter is remembered by "
               L"name.";
    }
    return L"";
}

} // namespace

std::wstring formatSettingValue(const SettingDescriptor& d, int32_t value) {
    // The label decides whether zero means automatic, so rewording "0 = automatic" in a label
    // changes how its value is shown.
    if (value == 0 && d.minimum == 0 && d.label.find(L"0 = automatic") != std::wstring::npos) {
        return L"Automatic";
    }
    if (d.unit == L"EV/10") {
        const double ev = value * 0.1;
        std::string text = formatFixed(ev, 1);
        // Zero and positive values get an explicit plus: 30 becomes +3.0 EV, -5 becomes -0.5 EV.
        if (ev >= 0.0) {
            text.insert(text.begin(), '+');
        }
        text.append(" EV");
        return toWide(text);
    }
    if (d.decimals > 0) {
        // No space is added before the unit here, which gives 1.0x for a stored 10.
        return toWide(formatDecimalSetting(value, d.decimals)) + d.unit;
    }
    const std::wstring number = std::to_wstring(value);
    if (d.unit.empty()) {
        return number;
    }
    if (d.unit == L"%" || d.unit == L"\u00B0") {
        return number + d.unit;
    }
    return number + L" " + d.unit;
}

std::wstring settingTooltipText(const SettingDescriptor& d) {
    std::wstring first = d.help;
    // The descriptor's own help takes precedence over the text shared by the types.
    if (first.empty() && d.typeIndex >= 0) {
        first = perTypeText(d.key);
    }
    const std::wstring second = rangeOrDefaultText(d);
    if (first.empty()) {
        return second;
    }
    return second.empty() ? first : first + L"\r\n" + second;
}

double powerOfTen(int32_t n) {
    return n == 2 ? 100.0 : std::pow(10.0, n);
}

std::optional<int32_t> roundedToInt32(double value) {
    if (std::isnan(value)) {
        return std::nullopt;
    }
    // Rounding the magnitude and restoring the sign sends -12.5 to -13; a plain floor(value + 0.5)
    // would give -12.
    const double rounded = value < 0.0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5);
    constexpr double kLow = std::numeric_limits<int32_t>::min();
    constexpr double kHigh = std::numeric_limits<int32_t>::max();
    // The limits are compared as doubles, which hold every int32 exactly, because casting a double
    // outside the int32 range is undefined.
    if (rounded <= kLow) {
        return std::numeric_limits<int32_t>::min();
    }
    if (rounded >= kHigh) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(rounded);
}

std::optional<int32_t> readEditValue(const std::wstring& text, int32_t decimals) {
    // Only the first 31 characters count.
    const std::wstring limited = text.substr(0, 31);
    if (decimals <= 0) {
        wchar_t* end = nullptr;
        const long long number = std::wcstoll(limited.c_str(), &end, 10);
        // An unmoved end pointer means no digits were found, which tells a lone "-" from a typed
        // 0.
        if (end == limited.c_str()) {
            return std::nullopt;
        }
        // wcstoll stops at the long long limits on overflow, and the rounding step then narrows
        // the result to int32.
        return roundedToInt32(static_cast<double>(number));
    }
    // The decimal point is always '.', whatever the user's locale says.
    double number = 0.0;
    if (scanCNumber(toNarrow(limited), number) == 0) {
        return std::nullopt;
    }
    return roundedToInt32(number * powerOfTen(decimals));
}

std::wstring typeFrequencyText(int32_t weight) {
    return weight == 0 ? std::wstring(L"0% (never)") : std::to_wstring(weight) + L"%";
}

std::optional<int32_t> locationSettingValue(double degrees) {
    // Only the int32 limits apply here, not those of a valid coordinate.
    return roundedToInt32(degrees * 10000.0);
}

} // namespace vl
