/*
 * Converts between a settings record and the bytes of a text file, leaving the text format itself
 * to the export and import functions.
 */
#include "ui/settings/settings_file.h"

#include "settings/schema.h"
#include "settings/settings_text.h"

namespace vl {

std::string settingsFileBytes(const Settings& settings) {
    Settings copy = settings;
    clampSettings(copy);
    const std::string text = exportSettingsText(copy);
    std::string bytes;
    // Leaves room for one added carriage return per 16 characters; a text with shorter lines
    // merely makes the string grow.
    bytes.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n') {
            bytes += '\r';
        }
        bytes += c;
    }
    return bytes;
}

SettingsFileRead readSettingsFileBytes(std::string_view bytes, Settings& settings, int32_t& problemCount) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
    }
    if (bytes.empty() || bytes.find('=') == std::string_view::npos) {
        return SettingsFileRead::NoSettings;
    }
    problemCount = 0;
    settings = importSettingsText(bytes, &problemCount);
    return SettingsFileRead::Imported;
}

} // namespace vl
