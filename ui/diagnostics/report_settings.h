#pragma once
// The settings as the diagnostics report shows them. The report is made to be
// shared, so it does not publish where the user lives. Pure; any thread.

#include "settings/settings.h"

#include <string>

namespace vl {

// The settings text with latitude and longitude rounded to whole degrees
// («Latitude=52» for 51.5000); every other line as the text export writes it.
std::string reportSettingsText(const Settings& settings);

} // namespace vl
