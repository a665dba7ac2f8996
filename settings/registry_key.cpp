#include "settings/registry.h"

#include "core/text.h"
#include "settings/stored_settings.h"

namespace vl {
namespace {

// Written only while the settings dialog reads its command line, before any
// load or save of the process.
std::wstring& keyPath() {
    static std::wstring path = L"Software\\Velarion";
    return path;
}

} // namespace

std::wstring settingsKeyPath() {
    return keyPath();
}

bool setSettingsKeyPath(const std::wstring& path, std::wstring& error) {
    if (!isAllowedSettingsKeyPath(path)) {
        error = formatWide(L"The settings key \"%ls\" is not inside HKEY_CURRENT_USER\\Software\\Velarion; "
                           L"only keys there may hold Velarion's settings.",
                           path.c_str());
        return false;
    }
    keyPath() = path;
    return true;
}

} // namespace vl
