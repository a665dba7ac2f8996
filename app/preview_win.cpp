/*
 * Shows the running show inside a child of a window given by its handle. The engine draws
 * off-screen, each picture is read back into previewPixels, and the child's WM_PAINT stretches it
 * onto the window. The window procedure reaches the picture and the parent through file-level
 * variables, so everything here must stay on one thread. Destroying the child posts WM_QUIT, which
 * ends the frame loop or, if the engine failed to start, the plain message loop.
 */
#include "app/host_runs_win.h"

#include "app/monitors_win.h"
#include "app/run_support_win.h"
#include "core/log.h"
#include "engine/engine.h"
#include "render/renderer.h"
#include "settings/registry.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace vl {
namespace {

constexpr UINT_PTR kParentCheckTimer = 2;
constexpr UINT kParentCheckMs = 500;
// Keeps the output from having no area when the parent's client area is empty or tiny.
constexpr int32_t kMinimumPreviewSide = 16;

// Set before the child and its timer exist, because the WM_TIMER handler reads it.
HWND previewParent = nullptr;

// The last picture read back: B, G, R, A rows top-down without gaps.
struct PreviewPixels {
    std::vector<uint8_t> bytes;
    uint32_t width = 0;
    uint32_t height = 0;
};
PreviewPixels previewPixels;

void paintPreview(HWND window) {
    PAINTSTRUCT paint{};
    // BeginPaint also marks the window as up to date; without it Windows would keep sending
    // WM_PAINT.
    const HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    // True until the first picture has been read back, so the child starts out black.
    if (previewPixels.bytes.empty() || previewPixels.width == 0 || previewPixels.height == 0) {
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    } else {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = static_cast<LONG>(previewPixels.width);
        info.bmiHeader.biHeight = -static_cast<LONG>(previewPixels.height); // top-down rows
        info.bmiHeader.biPlanes = 1;
        // At 32 bits per pixel a row is always a multiple of four bytes, as a DIB requires, so
        // rows without gaps can be passed directly.
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        // The picture keeps the size chosen at the start, so it is scaled to whatever the client
        // area is now.
        StretchDIBits(dc, 0, 0, client.right - client.left, client.bottom - client.top, 0, 0,
                      static_cast<int>(previewPixels.width), static_cast<int>(previewPixels.height),
                      previewPixels.bytes.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    }
    EndPaint(window, &paint);
}

LRESULT CALLBACK previewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_PAINT:
        paintPreview(window);
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased. paintPreview covers the whole client area, and erasing
        // first would only cause flicker.
        return 1;
    case WM_TIMER:
        if (wParam == kParentCheckTimer) {
            // Once the parent is gone the child destroys itself, which leads through WM_DESTROY to
            // the end of the run.
            if (!IsWindow(previewParent)) {
                DestroyWindow(window);
            }
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// False on WM_QUIT.
bool dispatchPending() {
    MSG message{};
    // The null window filter is needed because WM_QUIT belongs to the thread and not to a window.
    // It is removed here, so the caller must stop on false; it will not be seen again.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            return false;
        }
        DispatchMessageW(&message);
    }
    return true;
}

void runPreviewFrames(Engine& engine, HWND child) {
    double previous = steadySeconds();
    while (dispatchPending()) {
        // Limits the preview to about 33 frames per second; a new message ends the wait early.
        waitForInput(30);
        const double now = steadySeconds();
        // An off-screen output is read back only when captured, so every
        // frame asks for its capture.
        engine.screenshotView = 0;
        // The step is capped at 0.1 s, so a 2 s stall advances the show by only 0.1 s. A false
        // result ends the preview.
        if (!engine.renderFrame(std::min(now - previous, 0.1))) {
            return;
        }
        if (engine.renderer->readScreenshot(previewPixels.bytes, previewPixels.width, previewPixels.height)) {
            InvalidateRect(child, nullptr, FALSE);
            // Sends WM_PAINT at once, so this picture is on the window before the next one
            // overwrites the buffer.
            UpdateWindow(child);
            countHostFrame();
        }
        previous = now;
    }
}

// Keeps the black child alive after a failed start. Messages must still be dispatched, or the
// timer that checks the parent would never be handled. GetMessageW returns 0 on WM_QUIT and -1 on
// an error, and both end the loop.
void waitForParentToGo() {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
}

} // namespace

int runPreview(const LaunchOptions& options) {
    const HWND parent = reinterpret_cast<HWND>(static_cast<uintptr_t>(options.parentWindow));
    if (!IsWindow(parent)) {
        return 1;
    }
    previewParent = parent;
    const Settings settings = loadSettings();
    registerWindowClass(L"VelarionPreview", previewWndProc);

    RECT parentClient{};
    GetClientRect(parent, &parentClient);
    const int32_t width = std::max<int32_t>(parentClient.right - parentClient.left, kMinimumPreviewSide);
    const int32_t height = std::max<int32_t>(parentClient.bottom - parentClient.top, kMinimumPreviewSide);
    const HWND child = CreateWindowExW(0, L"VelarionPreview", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0,
                                       0, width, height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (child == nullptr) {
        return 1;
    }

    RunOptions runOptions;
    runOptions.smallRun = true;
    runOptions.presentSync = true;
    // The view is given a size but no window, so the picture reaches the child only through the
    // readback.
    EngineView view;
    view.width = width;
    view.height = height;
    view.primary = true;

    auto engine = std::make_unique<Engine>();
    std::wstring error;
    // Started before the engine so that both branches below notice when the parent goes away.
    SetTimer(child, kParentCheckTimer, kParentCheckMs, nullptr);
    if (engine->initialize(settings, {view}, runSeed(settings.Seed), 0, runOptions, &error)) {
        runPreviewFrames(*engine, child);
    } else {
        logMessage(L"preview: %ls", error.c_str());
        waitForParentToGo();
    }
    engine.reset();
    // Frees the last picture and returns the shared state to its start, so another run would begin
    // black.
    previewPixels = PreviewPixels{};
    previewParent = nullptr;
    return 0;
}

} // namespace vl
