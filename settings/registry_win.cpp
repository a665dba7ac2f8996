/*
 * Loads and saves the settings as values of one registry key. The shared stored-settings code
 * decides what the values are and how they are encoded; here names, bytes and type numbers only
 * pass between it and Windows. A load hands that code a reader to call back for the names it
 * wants, while a save takes a finished list of writes and carries it out in order, revision first.
 */
#include "settings/registry.h"

#include "core/text.h"
#include "settings/stored_settings.h"

#include <windows.h>

namespace vl {
namespace {

// The shared code numbers the value types itself; equal numbers let a type pass to and from the
// registry calls unconverted.
static_assert(kStoredTypeString == REG_SZ && kStoredTypeExpandString == REG_EXPAND_SZ &&
              kStoredTypeBinary == REG_BINARY && kStoredTypeDword == REG_DWORD);

// Closes the key on every path out of a load or save.
struct KeyCloser {
    HKEY key = nullptr;
    ~KeyCloser() {
        if (key != nullptr) {
            RegCloseKey(key);
        }
    }
};

std::optional<StoredValue> readStoredValue(HKEY key, const std::wstring& name) {
    StoredValue value;
    value.bytes.resize(kStoredTextBufferBytes);
    DWORD type = 0;
    // Goes in as the buffer's capacity and comes back as the number of bytes stored, to which the
    // buffer is then cut, so no padding reaches the parser.
    DWORD size = static_cast<DWORD>(value.bytes.size());
    // ERROR_MORE_DATA (a value larger than the buffer) counts as unreadable.
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, value.bytes.data(), &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    value.type = type;
    value.bytes.resize(size);
    return value;
}

LSTATUS writeStoredValue(HKEY key, const StoredWrite& write) {
    return RegSetValueExW(key, write.name.c_str(), 0, write.value.type, write.value.bytes.data(),
                          static_cast<DWORD>(write.value.bytes.size()));
}

} // namespace

Settings loadSettings() {
    KeyCloser key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, settingsKeyPath().c_str(), 0, KEY_READ, &key.key) != ERROR_SUCCESS) {
        return Settings();
    }
    return settingsFromStoredValues([&](const std::wstring& name) { return readStoredValue(key.key, name); });
}

bool saveSettings(const Settings& settings, std::wstring& error) {
    const std::wstring path = settingsKeyPath();
    KeyCloser key;
    LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                     KEY_WRITE, nullptr, &key.key, nullptr);
    if (status != ERROR_SUCCESS) {
        error = formatWide(L"The settings key HKEY_CURRENT_USER\\%ls could not be opened: %ls", path.c_str(),
                           windowsErrorText(static_cast<uint32_t>(status)).c_str());
        return false;
    }
    // The first write is the revision. Without it nothing else is written:
    // values in the current layout under an old revision would be migrated
    // again at the next load.
    const std::vector<StoredWrite> writes = settingsStoredWrites(settings);
    status = writeStoredValue(key.key, writes.front());
    if (status != ERROR_SUCCESS) {
        error = formatWide(L"The settings revision could not be written to HKEY_CURRENT_USER\\%ls: %ls",
                           path.c_str(), windowsErrorText(static_cast<uint32_t>(status)).c_str());
        return false;
    }
    // A failed value does not stop the others, and nothing already written is rolled back. If two
    // writes fail, the message counts 2 and gives the reason of the first.
    int failed = 0;
    LSTATUS firstFailure = ERROR_SUCCESS;
    for (size_t i = 1; i < writes.size(); ++i) {
        status = writeStoredValue(key.key, writes[i]);
        if (status != ERROR_SUCCESS && failed++ == 0) {
            firstFailure = status;
        }
    }
    if (failed > 0) {
        error = formatWide(L"%d of %d settings could not be written to HKEY_CURRENT_USER\\%ls: %ls", failed,
                           static_cast<int>(writes.size() - 1), path.c_str(),
                           windowsErrorText(static_cast<uint32_t>(firstFailure)).c_str());
        return false;
    }
    return true;
}

} // namespace vl
