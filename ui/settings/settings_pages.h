#pragma once
// The ten pages of the settings dialog: tab title and the description shown
// at the bottom of the page. Portable; read-only.

#include <array>
#include <cstdint>

namespace vl {

struct SettingsPage {
    int64_t index;
    const wchar_t* title;
    const wchar_t* description;
};

const std::array<SettingsPage, 10>& settingsPages();

} // namespace vl
