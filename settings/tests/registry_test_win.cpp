/*
 * Runs loading and saving against the real registry of the current user. The fixture points the
 * process-wide settings path at a key of its own before each test and puts the product path back
 * afterwards. Tests plant raw values with store or write a whole record with saveSettings, then
 * compare the loaded record and look at stored types and sizes through query.
 */
#include "core/text.h"
#include "settings/registry.h"
#include "settings/schema.h"
#include "settings/tests/stored_settings_cases.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace vl {
namespace {

// Each test works on a key of its own below the product key and deletes it
// afterwards; the process-wide path is restored.
class RegistryTest : public testing::Test {
  protected:
    void SetUp() override {
        static int counter = 0;
        // The process id keeps parallel runs apart, and the counter keeps the tests of one run
        // apart.
        path_ = L"Software\\Velarion\\Tests\\" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(++counter);
        std::wstring error;
        ASSERT_TRUE(setSettingsKeyPath(path_, error)) << toNarrow(error);
        // A leftover tree under the same path is removed, so a test starts without the key;
        // MissingKeyGivesTheDefaults depends on that.
        RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
    }

    void TearDown() override {
        RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
        // This call refuses a key that still has subkeys, so the shared parent survives while
        // another run's keys are below it.
        RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Velarion\\Tests");
        std::wstring error;
        setSettingsKeyPath(L"Software\\Velarion", error);
    }

    // A failed ASSERT leaves only this helper; the calling test runs on with the failure recorded.
    void store(const std::wstring& name, const StoredValue& value) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExW(key, name.c_str(), 0, value.type, value.bytes.data(),
                                 static_cast<DWORD>(value.bytes.size())),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

    // The stored type and size of one value; false when it is missing.
    bool query(const std::wstring& name, DWORD& type, DWORD& size) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
            return false;
        }
        const bool found =
            RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
        RegCloseKey(key);
        return found;
    }

    std::wstring path_;
};

TEST_F(RegistryTest, MissingKeyGivesTheDefaults) {
    EXPECT_TRUE(loadSettings() == Settings());
}

TEST_F(RegistryTest, SaveThenLoadIsEqual) {
    Settings s;
    for (const SettingDescriptor& d : settingsSchema()) {
        if (d.kind != SettingKind::String) {
            // typeIndex is -1 for settings outside the firework types, and -1 % 2 is -1 in C++, so
            // these take the minimum, as do odd types; even types take the maximum.
            settingInt(d, s) = d.typeIndex % 2 == 0 ? d.maximum : d.minimum;
        }
    }
    s.Adapter = L"Gr\u00E4fikkarte \u2713";
    std::wstring error;
    ASSERT_TRUE(saveSettings(s, error)) << toNarrow(error);
    EXPECT_TRUE(loadSettings() == s);

    for (const SettingDescriptor& d : settingsSchema()) {
        DWORD type = 0, size = 0;
        ASSERT_TRUE(query(toWide(d.key), type, size)) << d.key;
        if (d.kind == SettingKind::String) {
            EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
            EXPECT_EQ(size, 2 * (s.Adapter.size() + 1));
        } else {
            EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD)) << d.key;
            EXPECT_EQ(size, 4u) << d.key;
        }
    }
    DWORD type = 0, size = 0;
    ASSERT_TRUE(query(L"SettingsRevision", type, size));
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));

    // A second save over the stored values changes nothing either.
    s.Adapter.clear();
    ASSERT_TRUE(saveSettings(s, error)) << toNarrow(error);
    EXPECT_TRUE(loadSettings() == s);
    ASSERT_TRUE(query(L"Adapter", type, size));
    // An empty text is still stored, as its two-byte terminator alone.
    EXPECT_EQ(size, 2u);
}

TEST_F(RegistryTest, StoredKeysLoadAsExpected) {
    for (const StoredSettingsCase& c : storedSettingsCases()) {
        SCOPED_TRACE(c.name);
        // The cases share one path, so each begins with an emptied key; creating it again makes
        // even a case without values load from an existing key.
        RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
        for (const StoredEntry& e : c.stored) {
            store(e.name, e.value);
        }
        Settings expected;
        c.expect(expected);
        EXPECT_TRUE(loadSettings() == expected);
    }
}

TEST_F(RegistryTest, SavingStampsTheCurrentRevision) {
    // An old key whose values were already migrated by a load, saved again.
    store(L"SettingsRevision", dword(3));
    Settings s;
    // Were the stored 3 left standing, the load would divide this by 4 and give 25.
    s.SkyStarBrightness = 100;
    s.GroundEffects = 1;
    std::wstring error;
    ASSERT_TRUE(saveSettings(s, error)) << toNarrow(error);
    EXPECT_TRUE(loadSettings() == s);
}

} // namespace
} // namespace vl
