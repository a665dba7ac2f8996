// Runs the benchmark and capture modes of the product as child processes over
// a data folder of their own and checks exit codes, output and the files made.
// Only runs that end within seconds on the software renderer are here: a whole
// benchmark or picture set takes minutes there.

#include "app/tests/product_child_win.h"
#include "bench/benchmark_record.h"
#include "core/files.h"
#include "core/folders.h"
#include "core/json.h"
#include "core/tests/test_folder.h"
#include "core/text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>
#include <windows.h>

namespace vl {
namespace {

using RunResult = test::ProductRun;

// Benchmark runs may take a while on the software renderer: 200 s at most.
RunResult runProduct(const std::wstring& arguments, const std::function<bool(DWORD)>& whileRunning = {}) {
    // The last argument counts polls, not seconds: 4000 polls for 200 s makes 50 ms a poll, which
    // the cancel test relies on for its timing.
    return test::runProduct(arguments, whileRunning, 4000);
}

// Travels by address through the LPARAM of EnumWindows: processId goes in, and found comes back,
// staying null when no window matches.
struct WindowSearch {
    DWORD processId;
    HWND found;
};

// Returning FALSE ends the enumeration at the first match; TRUE moves on to the next top-level
// window.
BOOL CALLBACK findBenchmarkWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    // Process and class must both match, so neither another window of the child nor a benchmark
    // window of some other process is taken. If the class name cannot be read, the zeroed buffer
    // compares as empty and the window is passed over.
    if (owner == search->processId && std::wstring(className) == L"VelarionBench") {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND benchmarkWindowOf(DWORD processId) {
    WindowSearch search{processId, nullptr};
    // The return value is of no use here: EnumWindows also returns zero when the callback stops
    // it, which is the successful case.
    EnumWindows(findBenchmarkWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Returns bare names without the folder. A missing folder gives an empty list just as a folder
// without matches does, so records() also works before the child has made its benchmarks folder.
std::vector<std::wstring> filesIn(const std::wstring& folder, const wchar_t* pattern) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(appendPath(folder, pattern).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
        return names;
    }
    // FindFirstFileW has already filled in the first entry, so it must be stored before
    // FindNextFileW overwrites it.
    do {
        names.push_back(data.cFileName);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

bool isPng(const std::wstring& path) {
    std::string bytes;
    // More than 8 bytes are asked for, so a file holding the bare signature and nothing after it
    // does not pass.
    return readFile(path, bytes) && bytes.size() > 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
}

// A data folder of the test's own for the child.
class BenchmarkModes : public ::testing::Test {
  protected:
    // Must be set before the child starts, since the child picks up its data folder from the
    // environment.
    void SetUp() override { test::setEnvironment(L"VL_DATA_DIR", folder.path().c_str()); }
    void TearDown() override { test::setEnvironment(L"VL_DATA_DIR", nullptr); }

    std::wstring benchmarks() const { return appendPath(folder.path(), L"benchmarks"); }

    // A file counts only if it can be read, parsed and converted; one that fails any of these
    // steps is left out without a message.
    std::vector<BenchmarkRecord> records() const {
        std::vector<BenchmarkRecord> out;
        for (const std::wstring& name : filesIn(benchmarks(), L"*.json")) {
            std::string bytes;
            JsonValue root;
            BenchmarkRecord record;
            if (readFile(appendPath(benchmarks(), name), bytes) && JsonValue::parse(bytes, root, nullptr) &&
                benchmarkRecordFromJson(root, record)) {
                out.push_back(record);
            }
        }
        return out;
    }

    test::TestFolder folder;
};

TEST_F(BenchmarkModes, EscapeOrCloseCancelsWithExitCodeThreeAndSavesNothing) {
    struct Case {
        const wchar_t* arguments;
        UINT message;
        WPARAM wParam;
        const char* text;
    };
    const Case cases[] = {
        {L"/benchmark:fixed", WM_KEYDOWN, VK_ESCAPE, "Benchmark cancelled."},
        {L"/benchmark:fixed", WM_CLOSE, 0, "Benchmark cancelled."},
        {L"/benchmark:calibrate", WM_KEYDOWN, VK_ESCAPE, "Cancelled."},
    };
    const std::wstring calibration = appendPath(folder.path(), L"calibration.json");
    // Planted beforehand so that the comparison after each run shows a cancelled calibration left
    // the stored entries as they were.
    test::writeRaw(calibration, "{\"entries\": []}");
    for (const Case& c : cases) {
        int polls = 0;
        const RunResult run = runProduct(c.arguments, [&](DWORD processId) {
            HWND window = benchmarkWindowOf(processId);
            // The short circuit counts only polls in which the window exists. The message goes out
            // on the 20th of them, about 19 x 50 ms = 950 ms after the window was first seen.
            if (window == nullptr || ++polls < 20) { // let the run get going first
                return true;
            }
            PostMessageW(window, c.message, c.wParam, 0);
            return false;
        });
        EXPECT_EQ(run.exitCode, 3u) << run.output;
        EXPECT_NE(run.output.find(c.text), std::string::npos) << run.output;
        EXPECT_TRUE(records().empty());
        EXPECT_EQ(test::readRaw(calibration), "{\"entries\": []}");
    }
}

TEST_F(BenchmarkModes, CaptureWritesOnePictureAndReportsIt) {
    const std::wstring path = folder.file(L"shot.png");
    // The path is quoted so that a space in the temporary folder's name does not split the
    // argument.
    const RunResult run = runProduct(L"/capture:\"" + path + L"\" /scenario:show /time:0 /size:320x180");
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_TRUE(isPng(path));
    // The search starts at the bare file name, so the folder printed before it is left open. The
    // run asks for time 0 and the report reads 0.02 s.
    EXPECT_NE(run.output.find("shot.png: Procedural show, t=0.02 s"), std::string::npos) << run.output;
}

TEST_F(BenchmarkModes, CaptureThatCannotBeWrittenFailsWithExitCodeTwo) {
    // Nothing creates the folder "missing", so the picture has nowhere to go. Exit code 2 keeps
    // this failure apart from a cancelled run, which ends with 3.
    const std::wstring path = folder.file(L"missing\\shot.png");
    const RunResult run = runProduct(L"/capture:\"" + path + L"\" /scenario:show /time:0 /size:64x64");
    EXPECT_EQ(run.exitCode, 2u) << run.output;
    EXPECT_NE(run.output.find("capture failed: Could not write "), std::string::npos) << run.output;
}

} // namespace
} // namespace vl
