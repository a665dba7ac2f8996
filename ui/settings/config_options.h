#pragma once
// The settings dialog's own command-line options (start page and type,
// screenshot targets, a replacement settings key) and the page order that
// the keyboard shortcuts walk. Portable; main thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vl {

constexpr int32_t kSettingsPageCount = 10;
constexpr int32_t kFireworkTypesPage = 3;
constexpr int32_t kNightSkyPage = 7;
constexpr int32_t kScreensaverPage = 9;

struct ConfigOptions {
    int32_t startPage = 0; // 0..9
    int32_t startType = 0; // 0..32
    std::wstring screenshotPath;
    std::wstring screenshotFolder;
    std::optional<std::wstring> settingsKey; // the last "settingskey" value, unchecked
};

// Reads every argument that starts with '/' or '-' and names one of the
// dialog's options (word compared ignoring case, value after a ':'); every
// other argument is ignored, and a later option wins over an earlier one.
ConfigOptions parseConfigArguments(const std::vector<std::wstring>& arguments);

// The page to show for a requested index: indexes outside 0..9 give page 0.
int32_t pageOrFirst(int32_t index);

enum class PageStep { Next, Previous };
// The page one step away, wrapping around the ten pages.
int32_t steppedPage(int32_t current, PageStep step);

} // namespace vl
