/*
 * Turns the dialog's command-line arguments into options and does the page arithmetic for the
 * shortcuts. Numbers are clamped while parsing, whereas paths and the settings key are passed on
 * exactly as written.
 */
#include "ui/settings/config_options.h"

#include "settings/settings.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

namespace vl {
namespace {

// Only `word` is lowercased, so `expected` must be given in lower case. Both must end together:
// "screenshots" does not match "screenshot".
bool sameWordIgnoringCase(const std::wstring& word, const wchar_t* expected) {
    size_t i = 0;
    for (; i < word.size() && expected[i] != L'\0'; ++i) {
        if (std::towlower(static_cast<wint_t>(word[i])) != static_cast<wint_t>(expected[i])) {
            return false;
        }
    }
    return i == word.size() && expected[i] == L'\0';
}

// The number as the C library's _wtol reads it (leading blanks, a sign,
// digits; nothing readable gives 0), limited to [low, high].
int32_t boundedNumber(const std::wstring& text, int32_t low, int32_t high) {
    // wcstoll saturates on overflow, so the clamp still sees a huge number as huge: for pages "12"
    // gives 9, "-3" gives 0 and "abc" gives 0.
    const long long value = std::wcstoll(text.c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(value, low, high));
}

} // namespace

ConfigOptions parseConfigArguments(const std::vector<std::wstring>& arguments) {
    ConfigOptions options;
    for (const std::wstring& argument : arguments) {
        if (argument.empty() || (argument[0] != L'/' && argument[0] != L'-')) {
            continue;
        }
        // The first colon splits the argument, so "/screenshot:C:\a.png" keeps the drive's colon
        // in its value.
        const size_t colon = argument.find(L':');
        if (colon == std::wstring::npos) {
            continue;
        }
        const std::wstring word = argument.substr(1, colon - 1);
        const std::wstring value = argument.substr(colon + 1);
        if (sameWordIgnoringCase(word, L"page")) {
            options.startPage = boundedNumber(value, 0, kSettingsPageCount - 1);
        } else if (sameWordIgnoringCase(word, L"type")) {
            options.startType = boundedNumber(value, 0, kFireworkTypeCount - 1);
        } else if (sameWordIgnoringCase(word, L"screenshot")) {
            options.screenshotPath = value;
        } else if (sameWordIgnoringCase(word, L"screenshots")) {
            options.screenshotFolder = value;
        } else if (sameWordIgnoringCase(word, L"settingskey")) {
            options.settingsKey = value;
        }
    }
    return options;
}

int32_t pageOrFirst(int32_t index) {
    return index >= 0 && index < kSettingsPageCount ? index : 0;
}

int32_t steppedPage(int32_t current, PageStep step) {
    const int32_t page = pageOrFirst(current);
    // Adding the count before subtracting keeps the operand of % from going negative: Previous
    // from page 0 is (0 + 10 - 1) % 10 = 9.
    return step == PageStep::Next ? (page + 1) % kSettingsPageCount
                                  : (page + kSettingsPageCount - 1) % kSettingsPageCount;
}

} // namespace vl
