/*
 * Checks the text of a log line, the size rule for continuing an old log, and the open, write and
 * close cycle on real files. The format and size tests only pass values and compare results. The
 * others share a fixture that gives each test a fresh folder. The open log belongs to the whole
 * process rather than to an object, so a test closes it before reading the file back.
 */
#include "core/files.h"
#include "core/log.h"
#include "core/tests/test_folder.h"
#include "core/text.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace vl {
namespace {

using test::TestFolder;

TEST(Log, LineHasClockThreadAndMessage) {
    const LocalClock clock{7, 5, 9, 42};
    // The thread number is padded with spaces to five places and the milliseconds with zeros to
    // three, so 42 becomes 042.
    EXPECT_EQ(formatLogLine(clock, 123, L"start: \"/s\""), L"07:05:09.042 [  123] start: \"/s\"\n");
    // Five places is a minimum: a seven-digit number is written whole and moves the message to the
    // right.
    EXPECT_EQ(formatLogLine(clock, 1234567, L"x"), L"07:05:09.042 [1234567] x\n");
}

TEST(Log, LongMessageIsCutTo2047CharactersAndStillEndsTheLine) {
    const std::wstring line = formatLogLine({}, 1, std::wstring(5000, L'm'));
    const std::wstring prefix = L"00:00:00.000 [    1] ";
    // The limit applies to the message alone. The prefix has 21 characters, so the line is 21 +
    // 2047 + 1 = 2069 long.
    ASSERT_EQ(line.size(), prefix.size() + 2047 + 1);
    EXPECT_EQ(line.back(), L'\n');
    EXPECT_EQ(line[line.size() - 2], L'm');
}

TEST(Log, RestartRuleKeepsExactlyTwoMebibytes) {
    EXPECT_FALSE(logFileShouldRestart(0));
    EXPECT_FALSE(logFileShouldRestart(0x200000));
    EXPECT_TRUE(logFileShouldRestart(0x200001));
}

class LogFileTest : public ::testing::Test {
protected:
    // Runs before the folder member is destroyed, so the log is closed by the time its folder is
    // removed. It also covers tests that a fatal assertion ends early.
    void TearDown() override { closeLogFile(); }
    TestFolder folder;
};

TEST_F(LogFileTest, FileAtTheLimitIsAppendedAndOneByteMoreStartsAfresh) {
    const std::wstring atLimit = folder.file(L"at.txt");
    test::writeRaw(atLimit, std::string(0x200000, 'a'));
    openLogFile(atLimit);
    ASSERT_TRUE(logFileIsOpen());
    logMessage(L"appended");
    closeLogFile();
    // Growing past the limit shows that the old bytes were kept and the new line was added behind
    // them.
    EXPECT_GT(test::readRaw(atLimit).size(), 0x200000u);

    const std::wstring over = folder.file(L"over.txt");
    test::writeRaw(over, std::string(0x200001, 'a'));
    openLogFile(over);
    logMessage(L"fresh %d", 1);
    closeLogFile();
    const std::string content = test::readRaw(over);
    EXPECT_EQ(content.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(content.find("] fresh 1\n"), std::string::npos);
    // A byte order mark and one short line stay far below 100 bytes, so the two mebibytes of old
    // content must be gone.
    EXPECT_LT(content.size(), 100u);
}

TEST_F(LogFileTest, OpeningTwiceKeepsTheFirstFile) {
    openLogFile(folder.file(L"one.txt"));
    openLogFile(folder.file(L"two.txt"));
    logMessage(L"where");
    closeLogFile();
    EXPECT_NE(test::readRaw(folder.file(L"one.txt")).find("where"), std::string::npos);
    // The second open must not even create its file.
    EXPECT_FALSE(test::exists(folder.file(L"two.txt")));
}

TEST_F(LogFileTest, LinesFromManyThreadsNeverInterleave) {
    const std::wstring path = folder.file(L"log.txt");
    openLogFile(path);
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) {
                // Each thread ends its lines with 60 copies of its own letter, 'a' to 'f', which
                // makes foreign text inside a line visible.
                logMessage(L"thread %d line %d %ls", t, i, std::wstring(60, L'a' + t).c_str());
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    closeLogFile();
    std::string content = test::readRaw(path);
    stripUtf8Bom(content);
    size_t lines = 0;
    for (size_t start = 0; start < content.size();) {
        const size_t end = content.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        const std::string line = content.substr(start, end - start);
        // The last character tells which thread wrote the line; the 60 before the line end must
        // all match it.
        const char letter = line.back();
        EXPECT_EQ(line.substr(line.size() - 60), std::string(60, letter));
        ++lines;
        start = end + 1;
    }
    // 6 threads times 200 lines. Lost or split lines would change the count.
    EXPECT_EQ(lines, 1200u);
}

TEST_F(LogFileTest, WithoutAnOpenFileLoggingWritesNothing) {
    logMessage(L"nowhere");
    EXPECT_FALSE(logFileIsOpen());
}

} // namespace
} // namespace vl
