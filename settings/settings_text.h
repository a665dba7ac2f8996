#pragma once
// The settings text: a comment header and one "key=value" line per schema
// setting, in UTF-8. Used for settings files, the diagnostics report and the
// batch modes' settings lines. Pure functions; any thread.

#include "settings/settings.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vl {

// The header line and 284 setting lines, each ending in a line feed. Importing
// the result gives back the same record whenever the record is clamped.
std::string exportSettingsText(const Settings& settings);

// A fixed-point value as text with exactly `decimals` digits after the point
// (514800 with 4 decimals is "51.4800").
std::string formatDecimalSetting(int32_t value, int32_t decimals);

// Reads a settings text over the defaults (keys left out keep their defaults)
// and clamps the result. `problemCount`, when given, receives the number of
// values that could not be taken as they stood.
Settings importSettingsText(std::string_view text, int32_t* problemCount = nullptr);

} // namespace vl
