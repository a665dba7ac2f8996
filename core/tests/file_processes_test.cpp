// Writers and readers of one file in separate processes: a writer killed at
// random moments, readers racing two writers, and two processes logging to
// one file. The writing processes are the helper of writer_child.h.

#include "core/files.h"
#include "core/log.h"
#include "core/tests/child_process.h"
#include "core/tests/test_folder.h"
#include "core/tests/writer_child.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

namespace vl {
namespace {

using test::ChildProcess;
using test::TestFolder;

#ifdef _WIN32
// Starting a process under Wine takes a good part of a second.
constexpr int kKills = 150;
#else
constexpr int kKills = 200;
#endif
// Bounds the wait for a child to start and write once, so that a child that never writes fails the
// test instead of hanging it.
constexpr auto kFirstWriteTimeout = std::chrono::seconds(20);

// Only three byte strings are ever written to the file, so a short read or a mix of two writes
// equals none of them.
bool isWholeContent(const std::string& bytes, const std::string& initial) {
    return bytes == initial || bytes == test::writerContent(0) || bytes == test::writerContent(1);
}

// Reads until the child has replaced `initial` at least once; every read
// must succeed and give one whole content.
bool waitForFirstReplace(const std::wstring& path, const std::string& initial) {
    const auto deadline = std::chrono::steady_clock::now() + kFirstWriteTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        std::string bytes;
        // ASSERT_ macros return without a value and cannot be used in a function that returns
        // bool. EXPECT_ records the failure, and the test fails later even if this function
        // returns true.
        EXPECT_TRUE(readFile(path, bytes));
        EXPECT_TRUE(isWholeContent(bytes, initial)) << bytes.size() << " bytes";
        // Broken bytes also differ from `initial` and end the wait; the check above has already
        // recorded them as a failure.
        if (bytes != initial) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

TEST(FileProcesses, AWriterKilledAtAnyMomentLeavesAWholeFileAndTheNextWriteNoLeftover) {
    TestFolder folder;
    const std::wstring path = folder.file(L"target.json");
    const std::string initial = "initial";
    ASSERT_TRUE(writeFileAtomic(path, initial));
    const unsigned seed = std::random_device{}();
    // Puts the seed into every failure message, so that the same sequence of delays can be used
    // again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, 4000);
    int leftovers = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        ChildProcess child;
        ASSERT_TRUE(child.start(test::kWriterChild, {L"replace", path}));
        // Without this wait the kill could hit a child that is still starting, and the round would
        // test nothing.
        ASSERT_TRUE(waitForFirstReplace(path, initial)) << "the writer never wrote";
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        child.kill();

        std::string bytes;
        ASSERT_TRUE(readFile(path, bytes));
        // `initial` is not accepted here, because the wait above has already seen it replaced.
        ASSERT_TRUE(bytes == test::writerContent(0) || bytes == test::writerContent(1))
            << "kill " << kill << ": " << bytes.size() << " bytes";
        // The listing ends each name with a semicolon, so anything else than this text means an
        // extra file. Whether a kill leaves one is chance, so it is counted here and not required.
        leftovers += test::listFolder(folder.path()) != L"target.json;" ? 1 : 0;

        // Restores `initial`, which the next round needs to notice its own child's first write,
        // and must also remove what the killed writer left behind.
        ASSERT_TRUE(writeFileAtomic(path, initial));
        ASSERT_EQ(test::listFolder(folder.path()), L"target.json;") << "kill " << kill;
    }
    // Most kills land while the writer holds its temporary file; without
    // any such kill the test would not have tried the cleanup at all.
    EXPECT_GT(leftovers, 0);
    std::printf("%d of %d kills left a temporary file behind\n", leftovers, kKills);
}

TEST(FileProcesses, ReadersGetAWholeFileWhileTwoProcessesReplaceIt) {
    TestFolder folder;
    const std::wstring path = folder.file(L"calibration.json");
    const std::string initial = "initial";
    ASSERT_TRUE(writeFileAtomic(path, initial));
    ChildProcess first, second;
    ASSERT_TRUE(first.start(test::kWriterChild, {L"replace", path}));
    ASSERT_TRUE(second.start(test::kWriterChild, {L"replace", path}));
    // One replacement by either child is enough to go on; the other may still be starting while
    // the first reads run.
    ASSERT_TRUE(waitForFirstReplace(path, initial));
    int failedReads = 0, brokenReads = 0;
    for (int read = 0; read < 1000; ++read) {
        std::string bytes;
        if (!readFile(path, bytes)) {
            // Failures are counted instead of ending the test here, so that all 1000 reads run and
            // both children are stopped before the verdict.
            ++failedReads;
        } else if (!isWholeContent(bytes, initial)) {
            ++brokenReads;
        }
    }
    first.kill();
    second.kill();
    EXPECT_EQ(failedReads, 0);
    EXPECT_EQ(brokenReads, 0);
    // Two killed writers can leave a temporary file each, and this single write has to clear them
    // all.
    ASSERT_TRUE(writeFileAtomic(path, initial));
    EXPECT_EQ(test::listFolder(folder.path()), L"calibration.json;");
}

TEST(FileProcesses, TwoProcessesWithLoggingOnAppendToOneLog) {
    TestFolder folder;
    const std::wstring path = folder.file(L"log.txt");
    constexpr int kLines = 300;
    // The parent opens the log before the child starts and closes it after the child has ended, so
    // both processes hold it open while they write.
    openLogFile(path);
    ASSERT_TRUE(logFileIsOpen());
    ChildProcess child;
    ASSERT_TRUE(child.start(test::kWriterChild, {L"log", path, std::to_wstring(kLines)}));
    for (int i = 0; i < kLines; ++i) {
        logMessage(L"parent line %d", i);
    }
    EXPECT_EQ(child.wait(60000), 0) << "the child could not open the log";
    closeLogFile();

    std::string content = test::readRaw(path);
    stripUtf8Bom(content);
    int parentLines = 0, childLines = 0;
    for (size_t start = 0; start < content.size();) {
        const size_t end = content.find('\n', start);
        // This must be a fatal check: with npos, `end + 1` would wrap to 0 and the loop would
        // start over without end.
        ASSERT_NE(end, std::string::npos) << "the log ends inside a line";
        const std::string line = content.substr(start, end - start);
        parentLines += line.find("] parent line ") != std::string::npos ? 1 : 0;
        childLines += line.find("] child line ") != std::string::npos ? 1 : 0;
        start = end + 1;
    }
    // Exact totals show that no line was lost or overwritten by the other process. Lines of
    // neither kind are ignored.
    EXPECT_EQ(parentLines, kLines);
    EXPECT_EQ(childLines, kLines);
}

} // namespace
} // namespace vl
