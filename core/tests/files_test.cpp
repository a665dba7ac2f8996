/*
 * Checks the file functions on real files: atomic replace, exclusive creation, reading, moving
 * without replace and the removal of leftover temporary files. A test works in its own TestFolder,
 * puts files there with raw writes, calls the function under test and mostly reads the result back
 * raw, so that readFile and the write functions are not used to prove each other. Listing the
 * folder afterwards shows whether a temporary file stayed behind. The threaded tests join all
 * writers before they look at the result.
 */
#include "core/files.h"
#include "core/os.h"
#include "core/tests/test_folder.h"
#include "core/text.h"

#include <atomic>
#include <chrono>
#include <cwchar>
#include <filesystem>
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
    // Empty content is a valid write: it must leave an empty file, not fail or keep the old bytes.
    ASSERT_TRUE(writeFileAtomic(path, ""));
    EXPECT_EQ(test::readRaw(path), "");
    EXPECT_EQ(test::listFolder(folder.path()), L"a.json;");
}

TEST(Files, AtomicWriteIntoMissingFolderFailsAndLeavesNothing) {
    TestFolder folder;
    const std::wstring missing = folder.file(L"missing");
    EXPECT_FALSE(writeFileAtomic(missing + L"/x.txt", "data"));
    // The write must not create the missing parent folder on its own.
    EXPECT_FALSE(test::exists(missing));
    EXPECT_EQ(test::listFolder(folder.path()), L"");
}

TEST(Files, ConcurrentWritersOfOneFileNeverMixTheirBytes) {
    TestFolder folder;
    const std::wstring path = folder.file(L"shared.txt");
    std::vector<std::thread> writers;
    std::vector<std::string> contents;
    for (int i = 0; i < 8; ++i) {
        // Each writer has one letter of its own, so a mix shows as a second letter in the file.
        // All contents are built before the first thread starts, because the threads hold a
        // reference to the vector.
        contents.push_back(std::string(100000, static_cast<char>('a' + i)));
    }
    std::atomic<int> failures{0};
    for (int i = 0; i < 8; ++i) {
        // `i` is captured by value, since the loop changes it while threads run. The rest is
        // captured by reference and outlives the threads because of the joins below.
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
    // 8 writers with 5 rounds make 40 attempts, so this asks for at least one success.
    EXPECT_LT(failures.load(), 40);
    const std::string final = test::readRaw(path);
    ASSERT_EQ(final.size(), 100000u);
    // The file must be the first byte repeated 100000 times; it does not matter which writer came
    // last.
    EXPECT_EQ(final, std::string(100000, final[0]));
    EXPECT_EQ(test::listFolder(folder.path()), L"shared.txt;");
}

TEST(Files, ReadRemovesOnlyACompleteByteOrderMark) {
    TestFolder folder;
    struct Case {
        std::string stored;
        std::string read;
    };
    // Only the full three bytes are a mark. One or two of them are ordinary content and must come
    // back unchanged, and a file of just the mark reads as empty.
    const Case cases[] = {
        {"\xEF\xBB\xBF", ""},     {"\xEF\xBB", "\xEF\xBB"}, {"\xEF", "\xEF"},
        {"\xEF\xBB\xBF{}", "{}"}, {"plain", "plain"},       {"", ""},
    };
    for (const Case& c : cases) {
        const std::wstring path = folder.file(L"bom.txt");
        test::writeRaw(path, c.stored);
        // Old text in the output shows that a read replaces it and does not append, even when the
        // file is empty.
        std::string bytes = "old";
        ASSERT_TRUE(readFile(path, bytes));
        EXPECT_EQ(bytes, c.read);
    }
}

TEST(Files, ReadOfLargeFileIsWholeAndMissingFileLeavesOutputAlone) {
    TestFolder folder;
    // 3 * 16384 + 17 = 49169 bytes, so the size is no multiple of 0x4000. The 'x' at offset 16384
    // breaks the uniform content, so that a shifted or repeated block there would be seen.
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
    // On POSIX systems a folder can be opened for reading and only the read itself fails, so a
    // successful open is not enough. The output must stay untouched here too.
    EXPECT_FALSE(readFile(folder.path(), bytes));
    EXPECT_EQ(bytes, "unchanged");
}

TEST(Files, ExclusiveWriteNeverReplacesAndLeavesNoTemporaryFile) {
    TestFolder folder;
    const std::wstring path = folder.file(L"r.json");
    EXPECT_EQ(writeFileExclusive(path, "first"), ExclusiveWrite::Written);
    // A taken name is an answer of its own, distinct from Failed, so callers can tell a duplicate
    // from a disk error such as the missing folder below.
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
            // The seven losers must all get Exists; losing the race must not be reported as a
            // failure.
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
    // The losers' bytes must not show in the winner's file, so it has to hold one letter
    // throughout.
    EXPECT_EQ(final, std::string(50000, final[0]));
    EXPECT_EQ(test::listFolder(folder.path()), L"race.json;");
}

TEST(Files, MoveWithoutReplaceKeepsAnExistingTarget) {
    TestFolder folder;
    test::writeRaw(folder.file(L"a"), "a");
    test::writeRaw(folder.file(L"b"), "b");
    EXPECT_EQ(moveFileNoReplace(folder.file(L"a"), folder.file(L"b")), MoveResult::TargetExists);
    EXPECT_EQ(test::readRaw(folder.file(L"b")), "b");
    // This move can only succeed if the refused one before it left the source in place.
    EXPECT_EQ(moveFileNoReplace(folder.file(L"a"), folder.file(L"c")), MoveResult::Moved);
    EXPECT_FALSE(pathExists(folder.file(L"a")));
    EXPECT_EQ(test::readRaw(folder.file(L"c")), "a");
    // "a" is gone by now, and a missing source is a failure, not a taken target.
    EXPECT_EQ(moveFileNoReplace(folder.file(L"a"), folder.file(L"d")), MoveResult::Failed);
}

// The temporary names this process's next writes of `path` will use.
std::vector<std::wstring> nextTemporaryNames(const std::wstring& path, int count) {
    // Asking for a name uses up one serial, so the next write takes the one after it. The
    // prediction holds only as long as no other temporary name is requested in between.
    const std::wstring peeked = temporaryPathFor(path);
    // The last dash is the one before the serial; the folder part of the path may contain others.
    // If the peeked name ends in "-a.tmp", wcstoul stops at the dot and gives 10, and a count of 3
    // yields "-b.tmp", "-c.tmp" and "-d.tmp".
    const size_t dash = peeked.rfind(L'-');
    const unsigned serial = static_cast<unsigned>(std::wcstoul(peeked.c_str() + dash + 1, nullptr, 16));
    std::vector<std::wstring> names;
    for (int i = 1; i <= count; ++i) {
        names.push_back(peeked.substr(0, dash + 1) +
                        formatWide(L"%x.tmp", serial + static_cast<unsigned>(i)));
    }
    return names;
}

// Sets the file's time back two minutes, which makes it old enough for the cleanup without
// waiting.
void makeOld(const std::wstring& path) {
    namespace fs = std::filesystem;
    fs::last_write_time(fs::path(path), fs::file_time_type::clock::now() - std::chrono::minutes(2));
}

// A process id no process can have here.
constexpr const wchar_t* kEndedWriter = L"7ffffff0";

TEST(Files, AtomicWriteRemovesTheLeftoversOfEndedWriters) {
    TestFolder folder;
    const std::wstring path = folder.file(L"a.json");
    // This process is certainly running, so its id stands for a live writer. The high serials used
    // with it below keep these files clear of the names its own writes will take.
    const std::wstring ours = formatWide(L"%x", static_cast<unsigned>(currentProcessId()));
    const std::wstring ended = folder.file(std::wstring(L"a.json.") + kEndedWriter + L"-3.tmp");
    const std::wstring live = folder.file(L"a.json." + ours + L"-fffffff.tmp");
    const std::wstring old = folder.file(L"a.json." + ours + L"-ffffffe.tmp");
    const std::wstring otherTarget = folder.file(std::wstring(L"b.json.") + kEndedWriter + L"-1.tmp");
    // "x" is not a hexadecimal process id, so the name does not fit the pattern and the file must
    // be left alone.
    const std::wstring notOurs = folder.file(L"a.json.x-1.tmp");
    for (const std::wstring& leftover : {ended, live, old, otherTarget, notOurs}) {
        test::writeRaw(leftover, "partial");
    }
    // `old` and `live` carry the same running process id and differ only in age, so age alone must
    // decide between them.
    makeOld(old);
    ASSERT_TRUE(writeFileAtomic(path, "whole"));
    EXPECT_EQ(test::readRaw(path), "whole");
    EXPECT_FALSE(test::exists(ended));
    EXPECT_FALSE(test::exists(old));
    EXPECT_TRUE(test::exists(live)) << "a young file of a running writer may still be in use";
    // A write cleans up only for its own target; leftovers of b.json wait for a write to b.json.
    EXPECT_TRUE(test::exists(otherTarget));
    EXPECT_TRUE(test::exists(notOurs));

    // The exclusive write cleans up the same way.
    const std::wstring record = folder.file(L"r.json");
    const std::wstring recordLeftover = folder.file(std::wstring(L"r.json.") + kEndedWriter + L"-0.tmp");
    test::writeRaw(recordLeftover, "partial");
    EXPECT_EQ(writeFileExclusive(record, "record"), ExclusiveWrite::Written);
    EXPECT_FALSE(test::exists(recordLeftover));
}

TEST(Files, WritesNeverFailBecauseALeftoverHoldsTheirTemporaryName) {
    TestFolder folder;
    const std::wstring path = folder.file(L"a.json");
    // Occupies the next three names, so the write meets a taken name and has to get past it.
    for (const std::wstring& taken : nextTemporaryNames(path, 3)) {
        test::writeRaw(taken, "left by an earlier process of the same id");
    }
    EXPECT_TRUE(writeFileAtomic(path, "new"));
    EXPECT_EQ(test::readRaw(path), "new");

    const std::wstring record = folder.file(L"r.json");
    // The names are worked out again, because the write above has moved the serial on.
    for (const std::wstring& taken : nextTemporaryNames(record, 3)) {
        test::writeRaw(taken, "left by an earlier process of the same id");
    }
    EXPECT_EQ(writeFileExclusive(record, "record"), ExclusiveWrite::Written);
    EXPECT_EQ(test::readRaw(record), "record");
}

} // namespace
} // namespace vl
