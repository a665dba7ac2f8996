/*
 * Tests the conversion between a settings record and raw stored values, with a map in place of the
 * registry. Loading is checked with the shared cases, then saving and loading are joined,
 * including saves that stop partway. The revision is written first, because it decides which
 * migrations a later load applies. The last tests cover the bytes of single values and the rule
 * for permitted key paths; the path in use is shared state that a test has to restore.
 */
#include "core/text.h"
#include "settings/registry.h"
#include "settings/schema.h"
#include "settings/stored_settings.h"
#include "settings/tests/stored_settings_cases.h"

#include <gtest/gtest.h>

#include <map>

namespace vl {
namespace {

// Stands in for an open registry key, with the read buffer's size limit.
struct FakeKey {
    std::map<std::wstring, StoredValue> values;

    StoredValueReader reader() const {
        // Captures a pointer to this key, so the reader must not outlive it.
        return [this](const std::wstring& name) -> std::optional<StoredValue> {
            const auto it = values.find(name);
            // A value too large for the buffer looks the same as a missing one.
            if (it == values.end() || it->second.bytes.size() > kStoredTextBufferBytes) {
                return std::nullopt;
            }
            return it->second;
        };
    }
};

TEST(StoredSettings, LoadCases) {
    for (const StoredSettingsCase& c : storedSettingsCases()) {
        SCOPED_TRACE(c.name);
        FakeKey key;
        for (const StoredEntry& e : c.stored) {
            key.values[e.name] = e.value;
        }
        Settings expected;
        c.expect(expected);
        EXPECT_TRUE(settingsFromStoredValues(key.reader()) == expected);
    }
}

TEST(StoredSettings, WritesLoadBackUnchanged) {
    Settings s;
    s.Exposure = -5;
    s.Seed = 2147483647;
    s.GroundEffects = 1;
    s.types[kWaterfallType].Enabled = 1;
    // A value that a repeated migration would visibly change: 30 / 4 is 7, raised to 25. Both
    // switches above would go off as well.
    s.SkyStarBrightness = 30;
    s.Latitude = -900000;
    s.Adapter = L"Gr\u00E4fik \U0001F386 card";
    FakeKey key;
    const std::vector<StoredWrite> writes = settingsStoredWrites(s);
    // One write per schema entry plus the revision in front, hence the i - 1 below.
    ASSERT_EQ(writes.size(), settingsSchema().size() + 1);
    EXPECT_EQ(writes[0].name, L"SettingsRevision");
    EXPECT_EQ(storedInt(writes[0].value), 4);
    for (size_t i = 1; i < writes.size(); ++i) {
        const SettingDescriptor& d = settingsSchema()[i - 1];
        EXPECT_EQ(writes[i].name, toWide(d.key));
        EXPECT_EQ(writes[i].value.type, d.kind == SettingKind::String ? kStoredTypeString : kStoredTypeDword);
        key.values[writes[i].name] = writes[i].value;
    }
    // Without the revision every migration would run again.
    EXPECT_FALSE(settingsFromStoredValues(key.reader()) == s);
    key.values[writes[0].name] = writes[0].value;
    EXPECT_TRUE(settingsFromStoredValues(key.reader()) == s);
}

// A save cut short after any number of writes: no value may be migrated a
// second time (brightness divided again, switches the user turned on off again).
TEST(StoredSettings, InterruptedSaveNeverMigratesTwice) {
    FakeKey old;
    old.values = {{L"SettingsRevision", dword(1)},
                  {L"SkyStarBrightness", dword(400)},
                  {L"Type.Waterfall.Enabled", dword(1)},
                  {L"GroundEffects", dword(1)}};
    // Revision 1 migrates on load, so 400 becomes 100 and both switches are off until they are
    // turned on again below.
    Settings edited = settingsFromStoredValues(old.reader());
    ASSERT_EQ(edited.SkyStarBrightness, 100);
    edited.types[kWaterfallType].Enabled = 1;
    edited.GroundEffects = 1;
    const std::vector<StoredWrite> writes = settingsStoredWrites(edited);
    // Starts at one: with nothing written the old key would still migrate as usual, and the
    // switches would load as off.
    for (size_t written = 1; written <= writes.size(); ++written) {
        FakeKey key = old;
        for (size_t i = 0; i < written; ++i) {
            key.values[writes[i].name] = writes[i].value;
        }
        const Settings loaded = settingsFromStoredValues(key.reader());
        // 25 would be 100 divided by four again. While only the revision has been written, the old
        // 400 loads as it is, so the check rules out 25 instead of requiring 100.
        EXPECT_NE(loaded.SkyStarBrightness, 25) << written;
        EXPECT_EQ(loaded.types[kWaterfallType].Enabled, 1) << written;
        EXPECT_EQ(loaded.GroundEffects, 1) << written;
    }
}

TEST(StoredSettings, ValueBytes) {
    EXPECT_EQ(intStoredValue(-5).bytes, (std::vector<uint8_t>{0xFB, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(intStoredValue(0x01020304).bytes, (std::vector<uint8_t>{4, 3, 2, 1}));
    EXPECT_EQ(textStoredValue(L"").bytes, (std::vector<uint8_t>{0, 0}));
    EXPECT_EQ(textStoredValue(L"A\u00E4").bytes, (std::vector<uint8_t>{'A', 0, 0xE4, 0, 0, 0}));
    // Outside the basic plane: a surrogate pair, 2 x (length in UTF-16 units + 1) bytes.
    EXPECT_EQ(textStoredValue(L"\U0001F386").bytes, (std::vector<uint8_t>{0x3C, 0xD8, 0x86, 0xDF, 0, 0}));
    // The pair above is U+1F386 less 0x10000, which is 0xF386, split into ten bits each: 0xD83C
    // and 0xDF86, low bytes first. Reading joins them again.
    EXPECT_EQ(storedText(textStoredValue(L"x\U0001F386y")), std::wstring(L"x\U0001F386y"));
    EXPECT_EQ(storedInt(std::nullopt), std::nullopt);
    EXPECT_EQ(storedText(std::nullopt), std::nullopt);
    // A key without a revision counts as revision 1, so it gets every migration.
    EXPECT_EQ(storedRevision(std::nullopt), 1u);
}

TEST(StoredSettings, KeyPathMustStayInsideTheProductKey) {
    // The root key and its subkeys pass, in any letter case. A plain prefix test would not do,
    // because a longer name that starts like the root is a different key. Empty parts, from a
    // leading, doubled or trailing backslash, are refused.
    const struct {
        const wchar_t* path;
        bool allowed;
    } cases[] = {
        {L"Software\\Velarion", true},
        {L"software\\VELARION", true},
        {L"Software\\Velarion\\Test", true},
        {L"Software\\Velarion\\Tests\\run 1", true},
        {L"Software\\Test", false},
        {L"Software\\VelarionX", false},
        {L"Software\\Velarion\\", false},
        {L"Software\\Velarion\\\\Test", false},
        {L"Software\\Velarion\\Test\\", false},
        {L"\\Software\\Velarion", false},
        {L"Software", false},
        {L"Software\\Microsoft\\Windows", false},
        {L"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isAllowedSettingsKeyPath(c.path), c.allowed)
            << testing::PrintToString(std::wstring(c.path));
    }
}

TEST(StoredSettings, RefusedKeyPathKeepsThePathInUse) {
    std::wstring error;
    EXPECT_EQ(settingsKeyPath(), L"Software\\Velarion");
    EXPECT_FALSE(setSettingsKeyPath(L"Software\\Other", error));
    EXPECT_NE(error.find(L"Software\\Other"), std::wstring::npos);
    EXPECT_NE(error.find(L"HKEY_CURRENT_USER\\Software\\Velarion"), std::wstring::npos);
    EXPECT_EQ(settingsKeyPath(), L"Software\\Velarion");
    // Cleared so that the next call can be seen to leave it empty on success.
    error.clear();
    EXPECT_TRUE(setSettingsKeyPath(L"Software\\Velarion\\Test", error));
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(settingsKeyPath(), L"Software\\Velarion\\Test");
    // Puts the shared path back for tests that run later in the same process.
    EXPECT_TRUE(setSettingsKeyPath(L"Software\\Velarion", error));
}

} // namespace
} // namespace vl
