/*
 * Writes the key of a dismissed card to a JSON file and reads it back, then feeds the reader files
 * it can't use. A failed read shows up as an empty key, while a failed write is reported through
 * the return value.
 */
#include "ui/benchmarks/notice_memory.h"

#include "core/folders.h"
#include "core/tests/test_folder.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

TEST(NoticeMemory, RemembersTheDismissedCardAcrossReads) {
    test::TestFolder folder;
    const std::wstring path = folder.file(L"benchmarks-notice.json");
    EXPECT_EQ(dismissedNoticeGpuKey(path), ""); // no file yet
    ASSERT_TRUE(rememberDismissedNotice("10de:2684:00000000:a1", path));
    EXPECT_EQ(dismissedNoticeGpuKey(path), "10de:2684:00000000:a1");
    // The second write replaces the first key; the file holds one card, not a list.
    ASSERT_TRUE(rememberDismissedNotice("1002:73bf:00000000:c1", path));
    EXPECT_EQ(dismissedNoticeGpuKey(path), "1002:73bf:00000000:c1");
}

TEST(NoticeMemory, AFileThatIsNoMemoryRemembersNoCard) {
    test::TestFolder folder;
    const std::wstring path = folder.file(L"benchmarks-notice.json");
    for (const char* bytes : {"", "{ not json", "[\"10de\"]", "{\"dismissedGpuKey\": 7}"}) {
        test::writeRaw(path, bytes);
        EXPECT_EQ(dismissedNoticeGpuKey(path), "") << bytes;
    }
    // The three leading bytes are the UTF-8 byte order mark, which the reader has to skip before
    // parsing.
    test::writeRaw(path, "\xEF\xBB\xBF{\"dismissedGpuKey\": \"abcd\"}"); // saved by an editor
    EXPECT_EQ(dismissedNoticeGpuKey(path), "abcd");
}

TEST(NoticeMemory, AnUnwritableFolderIsReported) {
    test::TestFolder folder;
    // Nothing creates the folder "missing", so the write has no directory to go into.
    const std::wstring path = appendPath(folder.file(L"missing"), L"benchmarks-notice.json");
    EXPECT_FALSE(rememberDismissedNotice("abcd", path));
    EXPECT_EQ(dismissedNoticeGpuKey(path), "");
}

} // namespace
} // namespace vl
