/*
 * Handles the benchmark window's messages and turns Esc or a close request into the shared cancel
 * flag, which a run polls after each pumpMessages call.
 */
#include "bench/benchmark_window_win.h"

#include "bench/benchmark_window.h"

namespace vl {

std::atomic<bool> benchmarkCancelled{false};

LRESULT CALLBACK benchmarkWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        // Windows keeps producing WM_PAINT while part of the window is invalid, so without this
        // the loop in pumpMessages would not run dry.
        ValidateRect(window, nullptr);
        return 0;
    case WM_SETCURSOR:
        SetCursor(nullptr);
        return 1;
    case WM_ERASEBKGND:
        return 1;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            benchmarkCancelled.exchange(true);
        }
        return 0;
    case WM_CLOSE:
        benchmarkCancelled.exchange(true);
        // Returning here keeps DefWindowProcW from destroying the window in mid-run.
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

void pumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void destroyWindowHandle(void*& handle) {
    if (handle != nullptr) {
        DestroyWindow(static_cast<HWND>(handle));
        handle = nullptr;
    }
}

} // namespace vl
