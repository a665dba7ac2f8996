#pragma once
// Settings storage under the current user's registry key: one value per
// schema key plus "SettingsRevision". Main thread.

#include "settings/settings.h"

#include <string>

namespace vl {

// Reads the stored settings, migrates older revisions and clamps the result;
// whatever cannot be read keeps its default. Without a key: the defaults,
// unclamped. Never fails, never logs.
Settings loadSettings();

// Writes every setting and the current revision. False, with `error` filled,
// when the key cannot be created or any value cannot be written.
bool saveSettings(const Settings& settings, std::wstring& error);

// The key path under HKEY_CURRENT_USER; "Software\Velarion" until replaced.
std::wstring settingsKeyPath();

// Replaces the key path for the rest of the process. Only paths inside
// "Software\Velarion" are accepted (case-insensitive), so a test key can never
// point the writer at another program's settings; anything else is refused
// with `error` filled and the path unchanged. Call before any load or save.
bool setSettingsKeyPath(const std::wstring& path, std::wstring& error);

} // namespace vl
