#include "core/files.h"
#include "core/tests/test_folder.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace vl {
namespace {

using test::TestFolder;

TEST(Files, AtomicWriteCreatesReplacesAndLeavesNoTemporaryFile) {
    TestFolder folder;
    const std::wstring path = folder.file(L"a.json");
    ASSERT_TRUE(writeFileAtomic(path, "first"));
    EXPECT_EQ(test::readRaw(path), "first");
    ASSERT_TRUE(writeFileAtomic(path, "second, longer"));
    EXPECT_EQ(test::readRaw(path), "second, longer");
    ASSERT_TRUE(writeFileAtomic(path, ""));
    EXPECT_EQ(test::readRaw(path), "");
    EXPECT_EQ(test::listFolder(folder.path()), L"a.json;");
}

TEST(Files, AtomicWriteIntoMissingFolderFailsAndLeavesNothing) {
    TestFolder folder;
    const std::wstring missing = folder.file(L"missing");
    EXPECT_FALSE(writeFileAtomic(missing + L"/x.txt", "data"));
    EXPECT_FALSE(test::exists(missing));
    EXPECT_EQ(test::listFolder(folder.path()), L"");
}

TEST(Files, ConcurrentWritersOfOneFileNeverMixTheirBytes) {
    TestFolder folder;
    const std::wstring path = folder.file(L"shared.txt");
    std::vector<std::thread> writers;
    std::vector<std::string> contents;
    for (int i = 0; i < 8; ++i) {
        contents.push_back(std::string(100000, static_cast<char>('a' + i)));
    }
    std::atomic<int> failures{0};
    for (int i = 0; i < 8; ++i) {
        writers.emplace_back([&, i] {
            for (int round = 0; round < 5; ++round) {
                // Windows may refuse a move over a file another move holds;
                // what matters is that no writer ever sees another's bytes.
                if (!writeFileAtomic(path, contents[static_cast<size_t>(i)])) {
                    ++failures;
                }
            }
        });
    }
    for (auto& writer : writers) {
        writer.join();
    }
    EXPECT_LT(failures.load(), 40);
    const std::string final = test::readRaw(path);
    ASSERT_EQ(final.size(), 100000u);
    EXPECT_EQ(final, std::string(100000, final[0]));
    EXPECT_EQ(test::listFolder(folder.path()), L"shared.txt;");
}

TEST(Files, ReadRemovesOnlyACompleteByteOrderMark) {
    TestFolder folder;
    struct Case {
        std::string stored;
        std::string read;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBF", ""},
        {"\xEF\xBB", "\xEF\xBB"},
        {"\xEF", "\xEF"},
        {"\xEF\xBB\xBF{}", "{}"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const Case& c : cases) {
        const std::wstring path = folder.file(L"bom.txt");
        test::writeRaw(path, c.stored);
        std::string bytes = "old";
        ASSERT_TRUE(readFile(path, bytes));
        EXPECT_EQ(bytes, c.read);
    }
}

TEST(Files, ReadOfLargeFileIsWholeAndMissingFileLeavesOutputAlone) {
    TestFolder folder;
    std::string big(0x4000 * 3 + 17, 'q');
    big[0x4000] = 'x';
    test::writeRaw(folder.file(L"big.bin"), big);
    std::string bytes;
    ASSERT_TRUE(readFile(folder.file(L"big.bin"), bytes));
    EXPECT_EQ(bytes, big);

    bytes = "unchanged";
    EXPECT_FALSE(readFile(folder.file(L"nothing.bin"), bytes));
    EXPECT_EQ(bytes, "unchanged");
}

TEST(Files, ReadingAFolderIsAFailure) {
    TestFolder folder;
    std::string bytes = "unchanged";
    EXPECT_FALSE(readFile(folder.path(), bytes));
    EXPECT_EQ(bytes, "unchanged");
}

TEST(Files, ExclusiveWriteNeverReplacesAndLeavesNoTemporaryFile) {
    TestFolder folder;
    const std::wstring path = folder.file(L"r.json");
    EXPECT_EQ(writeFileExclusive(path, "first"), ExclusiveWrite::Written);
    EXPECT_EQ(writeFileExclusive(path, "second"), ExclusiveWrite::Exists);
    EXPECT_EQ(test::readRaw(path), "first");
    EXPECT_EQ(writeFileExclusive(folder.file(L"missing/r.json"), "x"), ExclusiveWrite::Failed);
    EXPECT_EQ(test::listFolder(folder.path()), L"r.json;");
}

TEST(Files, ExclusiveWritersOfOneNameHaveExactlyOneWinner) {
    TestFolder folder;
    const std::wstring path = folder.file(L"race.json");
    std::atomic<int> written{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> writers;
    for (int i = 0; i < 8; ++i) {
        writers.emplace_back([&, i] {
            const ExclusiveWrite result =
                writeFileExclusive(path, std::string(50000, static_cast<char>('a' + i)));
            written += result == ExclusiveWrite::Written ? 1 : 0;
            failed += result == ExclusiveWrite::Failed ? 1 : 0;
        });
    }
    for (auto& writer : writers) {
        writer.join();
    }
    EXPECT_EQ(written.load(), 1);
    EXPECT_EQ(failed.load(), 0);
    const std::string final = test::readRaw(path);
    ASSERT_EQ(final.size(), 50000u);
    EXPECT_EQ(final, std::string(50000, final[0]));
    EXPECT_EQ(test::listFolder(folder.path()), L"race.json;");
}

TEST(Files, MoveWithoutReplaceKeepsAnExistingTarget) {
    TestFolder folder;
    test::writeRaw(folder.file(L"a"), "a");
    test::writeRaw(folder.file(L"b"), "b");
    EXPECT_EQ(moveFileNoReplace(folder.file(L"a"), folder.file(L"b")), MoveResult::TargetExists);
    EXPECT_EQ(test::readRaw(folder.file(L"b")), "b");
    EXPECT_EQ(moveFileNoReplace(folder.file(L"a"), folder.file(L"c")), MoveResult::Moved);
    EXPECT_FALSE(pathExists(folder.file(L"a")));
    EXPECT_EQ(test::readRaw(folder.file(L"c")), "a");
    EXPECT_EQ(moveFileNoReplace(folder.file(L"a"), folder.file(L"d")), MoveResult::Failed);
}

} // namespace
} // namespace vl
