#pragma once
// How the settings dialog shows and reads values: the value texts of
// trackbars and tooltips, the tooltip of each setting, the reading of an
// edit field's text, the type list's frequency column and the conversion of
// a location in degrees. Portable; any thread.

#include "settings/schema.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vl {

// The text of a stored value ("Automatic", "+0.5 EV", "40.0000°", "60%",
// "8 threads", "7").
std::wstring formatSettingValue(const SettingDescriptor& descriptor, int32_t value);

// The help text (or the per-type text) and the range or default line.
std::wstring settingTooltipText(const SettingDescriptor& descriptor);

// 10 to the power n; exactly 100 for n = 2.
double powerOfTen(int32_t n);

// Rounds half away from zero into the int32 range; nothing for a NaN.
std::optional<int32_t> roundedToInt32(double value);

// The value an edit field's text stands for: an integer, or with decimals a
// number scaled to the stored fixed point; text after the number is ignored
// and the result is limited to the int32 range but not to the setting's.
// Nothing when no number could be read (an empty text, a lone sign).
std::optional<int32_t> readEditValue(const std::wstring& text, int32_t decimals);

// The type list's frequency column: "140%", or "0% (never)" for 0.
std::wstring typeFrequencyText(int32_t weight);

// A coordinate in degrees as the Latitude or Longitude setting stores it
// (x 10000, rounded half away from zero); nothing for a NaN.
std::optional<int32_t> locationSettingValue(double degrees);

} // namespace vl
