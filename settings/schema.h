#pragma once
// The settings schema: one descriptor per stored setting (key, texts, range,
// default, page, accessor of its Settings field). Everything generic about
// settings reads it: registry load and save, the settings text, clamping and
// the dialog pages. Built once on first use, read-only afterwards; safe to
// read from any thread.

#include "settings/settings.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vl {

enum class SettingKind : int32_t { Bool = 0, Int = 1, Choice = 2, String = 3 };

// Page index of the settings that no dialog page shows.
constexpr int32_t kHiddenSettingsPage = 10;
// Longest Adapter text that survives clamping, in wide characters.
constexpr size_t kMaxSettingTextLength = 256;

using IntSettingAccessor = int32_t& (*)(Settings& settings, int32_t typeIndex);
using StringSettingAccessor = std::wstring& (*)(Settings& settings);

struct SettingDescriptor {
    std::string key; // ASCII; also the registry value name and the text key
    std::wstring label;
    std::wstring help;
    std::wstring unit;
    SettingKind kind = SettingKind::Int;
    int32_t page = kHiddenSettingsPage;
    int32_t minimum = 0;
    int32_t maximum = 1;
    int32_t defaultValue = 0;
    std::vector<std::wstring> choices;
    int32_t typeIndex = -1;
    // The stored integer is the shown value times 10^decimals.
    int32_t decimals = 0;
    IntSettingAccessor intAccessor = nullptr;       // Bool, Int and Choice
    StringSettingAccessor stringAccessor = nullptr; // String only
};

// The 284 descriptors in schema order (the same vector for every caller).
const std::vector<SettingDescriptor>& settingsSchema();
std::vector<SettingDescriptor> buildSettingsSchema();

// The first descriptor whose key equals `key` ignoring ASCII letter case; null if none.
const SettingDescriptor* findSetting(std::string_view key);

// The integer field of a Bool, Int or Choice descriptor.
int32_t& settingInt(const SettingDescriptor& descriptor, Settings& settings);
int32_t settingInt(const SettingDescriptor& descriptor, const Settings& settings);
// The text field of a String descriptor.
std::wstring& settingText(const SettingDescriptor& descriptor, Settings& settings);
const std::wstring& settingText(const SettingDescriptor& descriptor, const Settings& settings);

// Brings every value into its descriptor's range (texts cut to 256
// characters); returns how many values it changed.
int32_t clampSettings(Settings& settings);

} // namespace vl
