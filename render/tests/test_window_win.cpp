/*
 * Opens a visible desktop window at the requested client size, handles the messages its creation
 * queued, and destroys it on request.
 */
#include "render/tests/test_window.h"

#include <windows.h>

namespace vl::test {

void* createTestWindow(int width, int height) {
    RECT rect{0, 0, width, height};
    // Grows the rectangle from client size to outer size, because CreateWindowExW takes the outer
    // one.
    AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
    HWND window = CreateWindowExW(0, L"STATIC", L"output test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                  rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
    return window;
}

void destroyTestWindow(void* window) {
    if (window != nullptr) {
        DestroyWindow(static_cast<HWND>(window));
    }
}

} // namespace vl::test
