// The product itself started with /s, /w and /p: the runs are reached from
// the entry point, show their windows and end with the expected exit codes.

#include "core/folders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <windows.h>

namespace vl {
namespace {

using namespace std::chrono_literals;

// Owns one run of the product. The destructor ends a child that is still running, so a test that
// stops at a failed assertion leaves no saver on the screen.
struct Child {
    PROCESS_INFORMATION process{};
    bool started = false;

    explicit Child(const std::wstring& arguments) {
        std::wstring path = modulePath();
        path = path.substr(0, path.find_last_of(L'\\') + 1) + L"velarion.scr";
        std::wstring commandLine = L"\"" + path + L"\" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        started = CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 nullptr, &startup, &process) != 0;
    }
    ~Child() {
        if (started) {
            // A wait of 0 ms only asks for the state; a child that has already ended keeps its own
            // exit code.
            if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
                TerminateProcess(process.hProcess, 99);
            }
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
    }
    // The exit code, or 0xFFFFFFFF when the child is still running after `timeoutMs`.
    DWORD exitCode(DWORD timeoutMs) const {
        // With a timeout of 0 this is a poll, which the tests use to see that the child is still
        // alive.
        if (WaitForSingleObject(process.hProcess, timeoutMs) != WAIT_OBJECT_0) {
            return 0xFFFFFFFF;
        }
        DWORD code = 0xFFFFFFFF;
        GetExitCodeProcess(process.hProcess, &code);
        return code;
    }
};

// Carries the question into the window enumeration and the answer back out; `found` stays null
// without a match.
struct WindowSearch {
    DWORD processId;
    const wchar_t* className;
    HWND found;
};

// Both the process and the class must match, since another run of the product may have a window of
// the same class. Returning FALSE stops the enumeration at the first match.
BOOL CALLBACK matchWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (owner == search->processId && std::wstring(name) == search->className) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Looks for the window every 50 ms for up to 120 s. A null result means that the time ran out or
// that the child ended first.
HWND waitForWindow(const Child& child, const wchar_t* className) {
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (std::chrono::steady_clock::now() < deadline) {
        WindowSearch search{child.process.dwProcessId, className, nullptr};
        EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr) {
            return search.found;
        }
        // A child that has ended will show no window, so the test need not wait for the deadline.
        if (child.exitCode(0) != 0xFFFFFFFF) {
            return nullptr;
        }
        std::this_thread::sleep_for(50ms);
    }
    return nullptr;
}

TEST(ProductRuns, SaverRunsUntilAKeyAndASecondRunEndsAtOnce) {
    Child saver(L"/s");
    ASSERT_TRUE(saver.started);
    const HWND window = waitForWindow(saver, L"VelarionSaver");
    ASSERT_NE(window, nullptr);
    // Gives the saver time to fail after its window has appeared, so the next check covers more
    // than the start.
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(saver.exitCode(0), 0xFFFFFFFFu); // still running

    // Started while the first saver is still up: it must end by itself with code 0.
    Child second(L"/s");
    ASSERT_TRUE(second.started);
    EXPECT_EQ(second.exitCode(60000), 0u);

    // The message goes straight to the window found, so the test does not depend on which window
    // has the focus.
    PostMessageW(window, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(saver.exitCode(60000), 0u);
}

TEST(ProductRuns, WatchWindowEndsWithEscape) {
    Child watch(L"/w");
    ASSERT_TRUE(watch.started);
    const HWND window = waitForWindow(watch, L"VelarionWatch");
    ASSERT_NE(window, nullptr);
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(watch.exitCode(0), 0xFFFFFFFFu);
    PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(watch.exitCode(60000), 0u);
}

TEST(ProductRuns, PreviewOfAHandleThatIsNoWindowExitsWithOne) {
    // The number is the parent window's handle in decimal. Without a valid parent the run must
    // report failure by its exit code instead of staying open.
    Child preview(L"/p 123456");
    ASSERT_TRUE(preview.started);
    EXPECT_EQ(preview.exitCode(60000), 1u);
}

} // namespace
} // namespace vl
