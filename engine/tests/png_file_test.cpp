// PNG files of screenshots: the header describes the picture, and (for the
// native writer, which stores its rows uncompressed) the rows hold the
// pixels in R, G, B, A order.

#include "engine/png_file.h"

#include "core/files.h"
#include "core/tests/test_folder.h"
#include "core/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vl {
namespace {

uint32_t bigEndianAt(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
        value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    }
    return value;
}

TEST(PngFile, HeaderAndPixelOrder) {
    test::TestFolder folder;
    const std::wstring path = folder.file(L"picture.png");
    // 3 x 2 pixels of B, G, R, A.
    const uint8_t pixels[] = {1,  2,  3,  255, 4,  5,  6,  255, 7,  8,  9,  255,
                              10, 11, 12, 255, 13, 14, 15, 255, 16, 17, 18, 255};
    ASSERT_TRUE(writePngFile(path, pixels, 3, 2));
    const std::string bytes = test::readRaw(path);
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    EXPECT_EQ(bigEndianAt(bytes, 16), 3u);
    EXPECT_EQ(bigEndianAt(bytes, 20), 2u);
    EXPECT_EQ(bytes.substr(bytes.size() - 8, 4), "IEND");
#ifndef _WIN32
    // zlib header, one stored block: filter byte then R, G, B, A per pixel.
    const size_t data = bytes.find("IDAT") + 4 + 2 + 5;
    const std::string row0 = bytes.substr(data, 13);
    EXPECT_EQ(row0, std::string("\0\3\2\1\xff\6\5\4\xff\x09\x08\x07\xff", 13));
#endif
    EXPECT_FALSE(writePngFile(folder.file(L"no-such-folder/x.png"), pixels, 3, 2));
}

TEST(PngFile, NumberedNamesKeepTheExtensionAndTheFolder) {
    EXPECT_EQ(numberedPath(L"C:\\Pictures\\Velarion 2024-05-01 120000.png", 1),
              L"C:\\Pictures\\Velarion 2024-05-01 120000.png");
    EXPECT_EQ(numberedPath(L"C:\\Pictures\\Velarion 2024-05-01 120000.png", 2),
              L"C:\\Pictures\\Velarion 2024-05-01 120000 (2).png");
    EXPECT_EQ(numberedPath(L"/tmp/shot", 3), L"/tmp/shot (3)");
    EXPECT_EQ(numberedPath(L"/tmp/v1.2/shot", 2), L"/tmp/v1.2/shot (2)"); // a dot in a folder is no extension
    EXPECT_EQ(numberedPath(L"/tmp/.png", 2), L"/tmp/.png (2)");
}

// Four screenshots within one second share a name: each gets its own file,
// and a file that was there before keeps its contents.
TEST(PngFile, NewFilesNeverReplaceAnExistingOne) {
    test::TestFolder folder;
    const std::wstring path = folder.file(L"Velarion 2024-05-01 120000.png");
    ASSERT_EQ(writeFileExclusive(path, "an older picture"), ExclusiveWrite::Written);
    const uint8_t pixels[] = {1, 2, 3, 255};
    std::vector<std::wstring> names;
    for (int i = 0; i < 4; ++i) {
        std::wstring written;
        ASSERT_TRUE(writeNewPngFile(path, pixels, 1, 1, &written)) << i;
        names.push_back(written);
    }
    EXPECT_EQ(names, (std::vector<std::wstring>{numberedPath(path, 2), numberedPath(path, 3),
                                                numberedPath(path, 4), numberedPath(path, 5)}));
    EXPECT_EQ(test::readRaw(path), "an older picture");
    for (const std::wstring& name : names) {
        EXPECT_EQ(test::readRaw(name).substr(1, 3), "PNG");
    }
    const std::wstring entries = test::listFolder(folder.path());
    EXPECT_EQ(std::count(entries.begin(), entries.end(), L';'), 5)
        << toNarrow(entries); // no temporary file left

    std::wstring unchanged = L"kept";
    EXPECT_FALSE(writeNewPngFile(folder.file(L"no-such-folder/x.png"), pixels, 1, 1, &unchanged));
    EXPECT_EQ(unchanged, L"kept");
}

} // namespace
} // namespace vl
