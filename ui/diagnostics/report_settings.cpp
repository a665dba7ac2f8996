#include "ui/diagnostics/report_settings.h"

#include "settings/settings_text.h"

#include <cmath>

namespace vl {
namespace {

// A location setting (degrees x 10000) as whole degrees, halves away from zero.
std::string wholeDegrees(int32_t value) {
    return std::to_string(std::lround(static_cast<double>(value) / 10000.0));
}

// Replaces the value of the line "key=..." of a text that starts with its
// header line, so every setting line follows a line feed.
void replaceValue(std::string& text, const std::string& key, const std::string& value) {
    const std::string start = "\n" + key + "=";
    const size_t at = text.find(start);
    if (at == std::string::npos) {
        return;
    }
    const size_t from = at + start.size();
    const size_t end = text.find('\n', from);
    text.replace(from, (end == std::string::npos ? text.size() : end) - from, value);
}

} // namespace

std::string reportSettingsText(const Settings& settings) {
    std::string text = exportSettingsText(settings);
    replaceValue(text, "Latitude", wholeDegrees(settings.Latitude));
    replaceValue(text, "Longitude", wholeDegrees(settings.Longitude));
    return text;
}

} // namespace vl
