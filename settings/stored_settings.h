#pragma once
// The portable rules of the registry storage: which stored values a load
// accepts, the revision migrations, and the bytes a save writes. The registry
// calls themselves live in registry_win.cpp and only move these bytes.

#include "settings/settings.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vl {

// Registry value types, numbered as Windows numbers them.
constexpr uint32_t kStoredTypeString = 1; // REG_SZ
constexpr uint32_t kStoredTypeExpandString = 2;
constexpr uint32_t kStoredTypeBinary = 3;
constexpr uint32_t kStoredTypeDword = 4; // REG_DWORD, little-endian

// The revision every save stamps; a key without the value counts as 1.
constexpr uint32_t kCurrentSettingsRevision = 4;
constexpr const wchar_t* kSettingsRevisionName = L"SettingsRevision";
// Read buffer for a text value: 599 UTF-16 units and the terminator.
constexpr size_t kStoredTextBufferBytes = 1200;

struct StoredValue {
    uint32_t type = 0;
    std::vector<uint8_t> bytes;
};

// Reads one value of the open key by name; nothing when it is missing,
// unreadable or larger than kStoredTextBufferBytes.
using StoredValueReader = std::function<std::optional<StoredValue>(const std::wstring& name)>;

// A REG_DWORD of exactly four bytes, as a signed 32-bit value.
std::optional<int32_t> storedInt(const std::optional<StoredValue>& value);
// A REG_SZ of at most 599 UTF-16 units (terminator optional), up to its first NUL.
std::optional<std::wstring> storedText(const std::optional<StoredValue>& value);
// The stored layout revision; 1 when the value is missing or not a DWORD.
uint32_t storedRevision(const std::optional<StoredValue>& value);

StoredValue intStoredValue(int32_t value);
// UTF-16 units with a terminating NUL: 2 x (length + 1) bytes.
StoredValue textStoredValue(const std::wstring& text);

// Brings values stored under an older revision to the current meaning.
// `storedStarBrightness` is the raw stored SkyStarBrightness, if one was read.
void migrateSettings(Settings& settings, uint32_t revision, std::optional<int32_t> storedStarBrightness);

// The whole load from an existing key: defaults, every readable value in
// schema order, the migrations of the stored revision, then the clamp.
Settings settingsFromStoredValues(const StoredValueReader& read);

struct StoredWrite {
    std::wstring name;
    StoredValue value;
};

// Everything a save writes, in order: "SettingsRevision" first, then one value
// per schema key in schema order. With the revision first, a save cut short
// leaves values that are all read as current, so none is migrated twice.
std::vector<StoredWrite> settingsStoredWrites(const Settings& settings);

// True for "Software\Velarion" itself and for keys below it.
bool isAllowedSettingsKeyPath(const std::wstring& path);

} // namespace vl
