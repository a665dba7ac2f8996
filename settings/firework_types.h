#pragma once
// The table of the 33 firework types: stable index and key (used in stored
// settings), the label and description the settings dialog shows, the group,
// and the default weight the show director multiplies by the user's weight.

#include "settings/settings.h"

#include <array>
#include <cstdint>

namespace vl {

enum class FireworkGroup : int32_t { AerialShell = 0, Specialty = 1, Ground = 2 };

struct FireworkType {
    int32_t index;
    const char* key;
    const wchar_t* label;
    const wchar_t* description;
    FireworkGroup group;
    int32_t defaultWeight;
};

// Rows never change; the index of a row equals its position.
const std::array<FireworkType, kFireworkTypeCount>& fireworkTypes();

// "Aerial shell", "Specialty" or "Ground".
const wchar_t* fireworkGroupText(FireworkGroup group);

} // namespace vl
