#pragma once
// Settings files as the dialog exports and imports them: the settings text
// of a clamped copy with CR LF line ends, and the reading of a file's bytes
// back into a record. Portable; pure functions.

#include "settings/settings.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vl {

// Larger files are refused before they are read; exactly this size is read.
constexpr uint64_t kMaxSettingsFileBytes = 1048576;

// The file's bytes for `settings` (clamped first; the record is not changed).
std::string settingsFileBytes(const Settings& settings);

enum class SettingsFileRead { Imported, NoSettings };

// Reads a file's bytes (a leading UTF-8 byte order mark is skipped). A text
// without any "=" holds no settings and leaves `settings` alone; otherwise
// `settings` becomes the imported record (missing keys at their defaults)
// and `problemCount` the number of values that needed correcting.
SettingsFileRead readSettingsFileBytes(std::string_view bytes, Settings& settings, int32_t& problemCount);

} // namespace vl
