/*
 * Sends and posts Win32 messages to a real window to check how the benchmark's window procedure
 * and message pump respond. Sent messages reach the procedure at once, while posted ones wait in
 * the thread's queue until pumpMessages runs. Both routes report a cancel request through the
 * shared flag benchmarkCancelled, which each test starts with cleared.
 */
#include "bench/benchmark_window.h"
#include "bench/benchmark_window_win.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

class BenchmarkWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = benchmarkWndProc;
        // If the class is still registered from an earlier test, this call fails and
        // CreateWindowExW uses that registration.
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"VelarionBenchTest";
        RegisterClassExW(&wc);
        window = CreateWindowExW(0, L"VelarionBenchTest", L"t", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr,
                                 wc.hInstance, nullptr);
        ASSERT_NE(window, nullptr);
        benchmarkCancelled = false;
    }
    void TearDown() override {
        // The handle goes in as a copy because destroyWindowHandle sets its argument to null, and
        // IsWindow below still needs the old value.
        void* handle = window;
        destroyWindowHandle(handle);
        EXPECT_EQ(handle, nullptr);
        EXPECT_FALSE(IsWindow(window));
    }
    HWND window = nullptr;
};

TEST_F(BenchmarkWindowTest, EscapeAndCloseCancelAndKeepTheWindow) {
    EXPECT_EQ(SendMessageW(window, WM_KEYDOWN, 'A', 0), 0);
    EXPECT_FALSE(benchmarkCancelled);
    EXPECT_EQ(SendMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0), 0);
    EXPECT_TRUE(benchmarkCancelled);
    EXPECT_EQ(SendMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0), 0);
    EXPECT_TRUE(benchmarkCancelled);
    EXPECT_TRUE(IsWindow(window));

    benchmarkCancelled = false;
    EXPECT_EQ(SendMessageW(window, WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(benchmarkCancelled);
    EXPECT_TRUE(IsWindow(window));
}

TEST_F(BenchmarkWindowTest, NoCursorNoBackgroundAndNothingPainted) {
    // Starts from a visible arrow, so a null cursor afterwards must come from the WM_SETCURSOR
    // handler.
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    EXPECT_EQ(SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), HTCLIENT), 1);
    EXPECT_EQ(GetCursor(), nullptr);
    EXPECT_EQ(SendMessageW(window, WM_ERASEBKGND, 0, 0), 1);
    InvalidateRect(window, nullptr, FALSE);
    EXPECT_EQ(SendMessageW(window, WM_PAINT, 0, 0), 0);
    RECT update{};
    EXPECT_FALSE(GetUpdateRect(window, &update, FALSE)); // validated, so no repeated WM_PAINT
    EXPECT_FALSE(benchmarkCancelled);
}

TEST_F(BenchmarkWindowTest, PumpDeliversQueuedKeysWithoutWaiting) {
    // An ordinary key goes first, so the pump must carry on past one message to reach Escape.
    PostMessageW(window, WM_KEYDOWN, 'B', 0);
    PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
    pumpMessages();
    EXPECT_TRUE(benchmarkCancelled);
    MSG left;
    EXPECT_FALSE(PeekMessageW(&left, nullptr, 0, 0, PM_NOREMOVE));
    pumpMessages(); // an empty queue returns at once
}

} // namespace
} // namespace vl
