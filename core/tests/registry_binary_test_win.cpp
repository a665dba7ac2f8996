/*
 * Stores values under a scratch key with the registry calls of Windows and reads them back through
 * readRegistryBinary. The function must return a binary value whole whatever its length, and
 * refuse missing values and other types. The first test also hands the bytes to parseEdid, which
 * follows the path from the registry to a monitor size. The fixture's handle serves for writing;
 * the reader is given the root and the path.
 */
#include "core/monitor_size.h"
#include "core/monitor_size_win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vl {
namespace {

// A scratch key below the program's own, removed afterwards.
class RegistryBinaryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The call also opens an existing key, so one left by an interrupted run is no error. A
        // failure here keeps the test body from running.
        ASSERT_EQ(
            RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr),
            ERROR_SUCCESS);
    }
    void TearDown() override {
        // The handle is closed before its key is deleted. Keys above the scratch key stay.
        RegCloseKey(key_);
        RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
    }
    // The type is passed on unchecked so that a test can store a value of the wrong kind.
    void store(const wchar_t* name, DWORD type, const std::vector<uint8_t>& bytes) {
        ASSERT_EQ(RegSetValueExW(key_, name, 0, type, bytes.data(), static_cast<DWORD>(bytes.size())),
                  ERROR_SUCCESS);
    }
    static constexpr const wchar_t* kKey = L"Software\\Velarion\\Tests\\RegistryBinary";
    HKEY key_ = nullptr;
};

// A base block followed by seven extension blocks: 1024 bytes, as monitors
// with many display modes and audio formats report.
std::vector<uint8_t> longEdid() {
    std::vector<uint8_t> edid(128 * 8, 0);
    const uint8_t header[] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    std::copy(std::begin(header), std::end(header), edid.begin());
    edid[21] = 60; // 60 x 34 cm
    edid[22] = 34;
    edid[126] = 7; // extension blocks
    // The pattern takes 256 different values before it repeats, so a read that is cut, shifted or
    // zero-filled differs from the original.
    for (size_t i = 128; i < edid.size(); ++i) {
        edid[i] = static_cast<uint8_t>(i * 7);
    }
    return edid;
}

TEST_F(RegistryBinaryTest, AValueLargerThanAnyFixedBufferIsReadWhole) {
    const std::vector<uint8_t> edid = longEdid();
    store(L"EDID", REG_BINARY, edid);
    std::vector<uint8_t> read;
    ASSERT_TRUE(readRegistryBinary(HKEY_CURRENT_USER, kKey, L"EDID", read));
    EXPECT_EQ(read, edid);
    MonitorPhysicalSize size;
    ASSERT_TRUE(parseEdid(read.data(), read.size(), 2560, 1440, size));
    // The block has no detailed timing, so the size comes from the 60 x 34 cm in its basic fields.
    EXPECT_EQ(size.widthMm, 600.0f);
    EXPECT_EQ(size.heightMm, 340.0f);
}

TEST_F(RegistryBinaryTest, MissingOrMistypedValuesAreNotRead) {
    store(L"Number", REG_DWORD, {1, 0, 0, 0});
    store(L"Empty", REG_BINARY, {});
    // Starts with content so that reading the empty value must be seen to clear it.
    std::vector<uint8_t> read = {9};
    EXPECT_FALSE(readRegistryBinary(HKEY_CURRENT_USER, kKey, L"Missing", read));
    EXPECT_FALSE(readRegistryBinary(HKEY_CURRENT_USER, kKey, L"Number", read));
    EXPECT_FALSE(
        readRegistryBinary(HKEY_CURRENT_USER, L"Software\\Velarion\\Tests\\NoSuchKey", L"EDID", read));
    // A binary value of no bytes counts as read, unlike a missing one.
    ASSERT_TRUE(readRegistryBinary(HKEY_CURRENT_USER, kKey, L"Empty", read));
    EXPECT_TRUE(read.empty());
}

} // namespace
} // namespace vl
