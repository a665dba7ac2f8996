/*
 * Turns a settings record into typed registry bytes and back, without calling the registry itself.
 * A load starts from the default record, asks the caller's reader for each schema key and decodes
 * the bytes as a number or a text; a value that does not decode leaves its default standing.
 * Migration and then the clamp finish the load. A save walks the same schema through encoders that
 * mirror the decoders.
 */
#include "settings/stored_settings.h"

#include "core/text.h"
#include "settings/schema.h"

#include <algorithm>

namespace vl {
namespace {

constexpr size_t kMaxStoredTextUnits = kStoredTextBufferBytes / 2 - 1;

uint16_t unitAt(const std::vector<uint8_t>& bytes, size_t unit) {
    return static_cast<uint16_t>(bytes[2 * unit] | (bytes[2 * unit + 1] << 8));
}

void appendUnit(std::vector<uint8_t>& bytes, uint32_t unit) {
    bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<uint8_t>((unit >> 8) & 0xFF));
}

// UTF-16 units to a wide string; natively, where wchar_t holds code points,
// surrogate pairs are joined.
std::wstring wideFromUnits(const std::vector<uint8_t>& bytes, size_t units) {
    std::wstring text;
    text.reserve(units);
    for (size_t i = 0; i < units; ++i) {
        const uint32_t unit = unitAt(bytes, i);
        if constexpr (sizeof(wchar_t) == 4) {
            // A lone surrogate is kept as a single character, and the i + 1 test keeps a high one
            // at the end from reading past the text. The pair D83C DF86 gives 0x10000 + 0xF000 +
            // 0x386 = 0x1F386.
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
                const uint32_t low = unitAt(bytes, i + 1);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    text += static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                    ++i;
                    continue;
                }
            }
        }
        text += static_cast<wchar_t>(unit);
    }
    return text;
}

} // namespace

std::optional<int32_t> storedInt(const std::optional<StoredValue>& value) {
    if (!value || value->type != kStoredTypeDword || value->bytes.size() != 4) {
        return std::nullopt;
    }
    const auto& b = value->bytes;
    // The top byte is widened first because shifting a promoted int by 24 could run into its sign
    // bit. Four FF bytes read as -1.
    const uint32_t word = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
    return static_cast<int32_t>(word);
}

std::optional<std::wstring> storedText(const std::optional<StoredValue>& value) {
    if (!value || value->type != kStoredTypeString || value->bytes.size() > kStoredTextBufferBytes) {
        return std::nullopt;
    }
    // An odd last byte is dropped by the division. With a terminator, 1200 bytes give 599 units
    // and pass; without one they give 600 and are refused below.
    size_t units = value->bytes.size() / 2;
    if (units > 0 && unitAt(value->bytes, units - 1) == 0) {
        --units;
    }
    // A text that fills the whole buffer leaves no room for its terminator.
    if (units > kMaxStoredTextUnits) {
        return std::nullopt;
    }
    std::wstring text = wideFromUnits(value->bytes, units);
    text.resize(std::min(text.size(), text.find(L'\0')));
    return text;
}

// A stored -1 becomes 4294967295 and so skips the migrations, while 0 runs them like revision 1.
uint32_t storedRevision(const std::optional<StoredValue>& value) {
    const std::optional<int32_t> revision = storedInt(value);
    return revision ? static_cast<uint32_t>(*revision) : 1;
}

StoredValue intStoredValue(int32_t value) {
    const auto word = static_cast<uint32_t>(value);
    StoredValue stored{kStoredTypeDword, {}};
    appendUnit(stored.bytes, word & 0xFFFF);
    appendUnit(stored.bytes, word >> 16);
    return stored;
}

StoredValue textStoredValue(const std::wstring& text) {
    StoredValue stored{kStoredTypeString, {}};
    stored.bytes.reserve(2 * (text.size() + 1));
    for (const wchar_t c : text) {
        const auto code = static_cast<uint32_t>(c);
        if (code > 0xFFFF) {
            // Reverse of the joining above: 0x1F386 - 0x10000 is 0xF386, whose upper bits 0x3C
            // give D83C and lower ten bits 0x386 give DF86.
            appendUnit(stored.bytes, 0xD800 + ((code - 0x10000) >> 10));
            appendUnit(stored.bytes, 0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            appendUnit(stored.bytes, code);
        }
    }
    appendUnit(stored.bytes, 0);
    return stored;
}

// The steps are separate tests in ascending order, so revision 1 passes through all three and
// revision 3 only through the last.
void migrateSettings(Settings& settings, uint32_t revision, std::optional<int32_t> storedStarBrightness) {
    // Revision 2 added the Waterfall type, off by default.
    if (revision < 2) {
        settings.types[kWaterfallType].Enabled = 0;
    }
    // Revision 3 turned ground effects off by default.
    if (revision < 3) {
        settings.GroundEffects = 0;
    }
    // Revision 4 made 100 the normal star brightness (it was 400).
    if (revision < 4 && storedStarBrightness) {
        // A stored 400 becomes 100; 60 would become 15 and is raised to 25.
        settings.SkyStarBrightness = std::max(*storedStarBrightness / 4, 25);
    }
}

Settings settingsFromStoredValues(const StoredValueReader& read) {
    Settings settings;
    for (const SettingDescriptor& d : settingsSchema()) {
        const std::optional<StoredValue> value = read(toWide(d.key));
        if (d.kind == SettingKind::String) {
            if (std::optional<std::wstring> text = storedText(value)) {
                settingText(d, settings) = std::move(*text);
            }
        } else if (const std::optional<int32_t> number = storedInt(value)) {
            settingInt(d, settings) = *number;
        }
    }
    // This must follow the loop, which would otherwise overwrite the migrated values. The
    // brightness is read again because the record cannot tell a stored number from the default.
    migrateSettings(settings, storedRevision(read(kSettingsRevisionName)),
                    storedInt(read(L"SkyStarBrightness")));
    // The loop takes numbers unchecked, so the clamp comes last and covers migrated ones too.
    clampSettings(settings);
    return settings;
}

std::vector<StoredWrite> settingsStoredWrites(const Settings& settings) {
    std::vector<StoredWrite> writes;
    writes.reserve(settingsSchema().size() + 1);
    writes.push_back({kSettingsRevisionName, intStoredValue(static_cast<int32_t>(kCurrentSettingsRevision))});
    for (const SettingDescriptor& d : settingsSchema()) {
        writes.push_back({toWide(d.key), d.kind == SettingKind::String
                                             ? textStoredValue(settingText(d, settings))
                                             : intStoredValue(settingInt(d, settings))});
    }
    return writes;
}

bool isAllowedSettingsKeyPath(const std::wstring& path) {
    static const std::wstring kRoot = L"software\\velarion";
    if (path.size() < kRoot.size()) {
        return false;
    }
    for (size_t i = 0; i < kRoot.size(); ++i) {
        const wchar_t c = path[i];
        // Only A to Z are folded, and only in the path, so kRoot must stay lower case.
        if ((c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c) != kRoot[i]) {
            return false;
        }
    }
    if (path.size() == kRoot.size()) {
        return true;
    }
    // Below the root: every further name non-empty ("Software\Velarion\\x" or a
    // trailing backslash would not name a key of its own).
    const std::wstring_view rest = std::wstring_view(path).substr(kRoot.size());
    // A name that merely begins like the root, such as Software\Velarion2nd, fails on the missing
    // backslash.
    return rest.size() > 1 && rest.front() == L'\\' && rest.back() != L'\\' &&
           rest.find(L"\\\\") == std::wstring_view::npos;
}

} // namespace vl
