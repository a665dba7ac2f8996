// Runs the product as a child process, the way Windows and users start it,
// and checks exit codes, its output (standard output and error share one
// pipe here) and the warning box.

#include "app/tests/product_child_win.h"
#include "core/folders.h"
#include "core/tests/test_folder.h"
#include "core/text.h"

#include <gtest/gtest.h>
#include <string>
#include <windows.h>

namespace vl {
namespace {

struct ChildResult {
    DWORD exitCode = 0xFFFFFFFF;
    std::string standardError;
    std::wstring boxTitle; // caption of a message box the child showed, if any
};

struct BoxSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK findChildWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<BoxSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Closes the child's message box (as a user pressing OK would) and records its caption.
void closeBoxOf(DWORD processId, ChildResult& result) {
    BoxSearch search{processId, nullptr};
    EnumWindows(findChildWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) {
        wchar_t title[256] = {};
        GetWindowTextW(search.found, title, 256);
        result.boxTitle = title;
        PostMessageW(search.found, WM_COMMAND, IDOK, 0);
    }
}

// The child's message box, if any, is closed as a user pressing OK would; 30 s at most.
ChildResult runProduct(const std::wstring& arguments) {
    ChildResult result;
    const test::ProductRun run = test::runProduct(
        arguments,
        [&result](DWORD processId) {
            closeBoxOf(processId, result);
            return true;
        },
        600);
    result.exitCode = run.exitCode;
    result.standardError = run.output;
    return result;
}

TEST(Entry, ChangePasswordEndsAtOnceWithoutAWindow) {
    const ChildResult result = runProduct(L"/a");
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_TRUE(result.boxTitle.empty());
    EXPECT_TRUE(result.standardError.empty()) << result.standardError;
}

// Standard error is a text-mode stream, so a line ends in CR LF on Windows.
TEST(Entry, UnknownOptionPrintsTheMessageShowsTheBoxAndExitsWithOne) {
    const ChildResult result = runProduct(L"/bogus");
    EXPECT_EQ(result.exitCode, 1u);
    EXPECT_EQ(result.standardError, "Unknown option: /bogus\r\n");
    EXPECT_EQ(result.boxTitle, L"Velarion");
}

TEST(Entry, CommandLineErrorsExitWithOne) {
    EXPECT_EQ(runProduct(L"/p").exitCode, 1u);
    const ChildResult capture = runProduct(L"/capture");
    EXPECT_EQ(capture.exitCode, 1u);
    EXPECT_EQ(capture.standardError, "/capture requires a file: /capture:out.png\r\n");
}

} // namespace
} // namespace vl

namespace vl {
namespace {

// The diagnostics mode keeps its files in a data folder of its own.
class DiagnosticsMode : public ::testing::Test {
  protected:
    void SetUp() override { test::setEnvironment(L"VL_DATA_DIR", folder.path().c_str()); }
    void TearDown() override { test::setEnvironment(L"VL_DATA_DIR", nullptr); }
    test::TestFolder folder;
};

TEST_F(DiagnosticsMode, WritesTheGivenFileAndPrintsItsPath) {
    const std::wstring path = folder.file(L"report.txt");
    const ChildResult result = runProduct(L"/diag:\"" + path + L"\"");
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_EQ(result.standardError, toNarrow(path) + "\r\n");
    EXPECT_TRUE(result.boxTitle.empty());
    EXPECT_EQ(test::readRaw(path).rfind("\xEF\xBB\xBF" "Velarion 1.4.2 - diagnostics\r\n", 0), 0u);
}

// Without a path the report lands in the data folder and opens in Notepad,
// whose window this test closes again.
TEST_F(DiagnosticsMode, WithoutAPathWritesIntoTheDataFolderAndOpensNotepad) {
    const ChildResult result = runProduct(L"/diag");
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_TRUE(result.standardError.empty()) << result.standardError;
    EXPECT_EQ(test::readRaw(folder.file(L"diagnostics.txt")).rfind("\xEF\xBB\xBF", 0), 0u);
    // Notepad names its window after the file once it has opened it.
    HWND notepad = nullptr;
    std::wstring title;
    for (int waited = 0; waited < 200 && title.find(L"diagnostics") == std::wstring::npos; ++waited) {
        Sleep(50);
        notepad = FindWindowW(L"Notepad", nullptr);
        wchar_t text[256] = {};
        if (notepad != nullptr) {
            GetWindowTextW(notepad, text, 256);
        }
        title = text;
    }
    ASSERT_NE(notepad, nullptr);
    EXPECT_NE(title.find(L"diagnostics"), std::wstring::npos) << toNarrow(title);
    PostMessageW(notepad, WM_CLOSE, 0, 0);
    for (int waited = 0; waited < 100 && IsWindow(notepad); ++waited) {
        Sleep(50);
    }
}

TEST_F(DiagnosticsMode, UnwritablePathExitsWithTwoSilently) {
    const ChildResult result = runProduct(L"/diagnostics:\"" + folder.file(L"missing") + L"\\report.txt\"");
    EXPECT_EQ(result.exitCode, 2u);
    EXPECT_TRUE(result.standardError.empty()) << result.standardError;
    EXPECT_TRUE(result.boxTitle.empty());
    EXPECT_FALSE(test::exists(folder.file(L"missing")));
}

} // namespace
} // namespace vl
