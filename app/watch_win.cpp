/*
 * Runs the show in an ordinary window that can be resized, switched to full screen and driven by
 * keys. runWatch creates the window, the sound and the engine, then stays in runWatchLoop, which
 * empties the message queue before each frame. The window procedure finds the run through the
 * watchState pointer, so key presses and resizes change the engine on the loop's own thread,
 * between frames. The pointers are cleared before the objects behind them are freed.
 */
#include "app/host_runs_win.h"

#include "app/engine_host.h"
#include "app/frame_pacing.h"
#include "app/frame_time.h"
#include "app/monitors_win.h"
#include "app/run_support_win.h"
#include "app/view_layout.h"
#include "core/folders.h"
#include "core/text.h"
#include "core/worker_pool.h"
#include "engine/engine.h"
#include "render/displays.h"
#include "render/renderer.h"
#include "settings/registry.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace vl {
namespace {

// Chrysanthemum, Willow, Palm, Kamuro, Crossette, Ring, Crackling, Salute, Waterfall.
constexpr int32_t kLaunchKeyTypes[9] = {0, 3, 5, 7, 10, 8, 16, 28, 32};
constexpr float kLaunchKeyCalibre = 8.0f;

struct WatchState {
    Settings settings;
    HWND window = nullptr;
    Engine* engine = nullptr; // null until initialised
    bool fullScreen = false;
    bool paused = false;
    // Set by the S key; the loop picks it up around the next rendered frame.
    bool screenshotRequested = false;
    // The place to return to from full screen. Windows requires the length field to be set before
    // the structure is used.
    WINDOWPLACEMENT savedPlacement{sizeof(WINDOWPLACEMENT)};
};

// Set before the window is created and null again before the state is freed, so late messages find
// no stale state.
WatchState* watchState = nullptr;

void setWatchFullScreen(bool on) {
    WatchState* state = watchState;
    // Repeating the current mode must do nothing: a second switch to full screen would overwrite
    // savedPlacement with the full-screen placement.
    if (state == nullptr || state->fullScreen == on) {
        return;
    }
    const HWND window = state->window;
    if (on) {
        // Taken before the style and size change, while the window still has its windowed
        // placement.
        GetWindowPlacement(window, &state->savedPlacement);
        MONITORINFO info{};
        info.cbSize = sizeof(info);
        GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
        const RECT& r = info.rcMonitor;
        SetWindowLongPtrW(window, GWL_STYLE, WS_POPUP | WS_VISIBLE);
        SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_SHOWWINDOW | SWP_FRAMECHANGED);
    } else {
        SetWindowLongPtrW(window, GWL_STYLE, WS_VISIBLE | WS_OVERLAPPEDWINDOW);
        SetWindowPlacement(window, &state->savedPlacement);
        // Position and size are already restored; this call just makes Windows apply the frame of
        // the new style.
        SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    }
    state->fullScreen = on;
}

// Carries a new client size through the first view, its render output, the layout and the show's
// zoom, in that order, because each later value is computed from the earlier ones.
void resizeWatch(WatchState& state, WPARAM kind, LPARAM size) {
    const int32_t width = LOWORD(size);
    const int32_t height = HIWORD(size);
    Engine* engine = state.engine;
    // Sizes sent while the window is being created arrive before the engine exists. A minimised or
    // empty window keeps the last usable layout.
    if (engine == nullptr || kind == SIZE_MINIMIZED || width == 0 || height == 0 || engine->views.empty()) {
        return;
    }
    engine->views.front().width = width;
    engine->views.front().height = height;
    if (engine->renderer && !engine->outputIndex.empty()) {
        engine->renderer->resizeOutput(engine->outputIndex.front(), width, height);
    }
    engine->layout = layoutForViews(engine->views, engine->settings);
    engine->show.layout = engine->layout;
    engine->show.viewZoom = viewZoomFor(engine->layout);
}

// The digit must be 1 to 9, as it indexes the table less one: 7 takes entry 6, type 16. With the
// Windows rand() range of 0 to 32767 the factor gives 0 to 0.5, so lateral lies between 0.25 and
// 0.75.
void launchFromKey(Engine& engine, int32_t digit) {
    const float lateral = static_cast<float>(std::rand()) * 1.5259254e-5f + 0.25f;
    engine.show.launchNow(kLaunchKeyTypes[digit - 1], kLaunchKeyCalibre, lateral);
}

// Starts the finale at the current show time: at 100, phaseEnd becomes 140 and nextLaunch 100,
// replacing whatever launch time was planned before.
void finaleNow(Engine& engine) {
    engine.show.phase = ShowPhase::Finale;
    engine.show.phaseEnd = engine.show.time + 40.0;
    engine.show.nextLaunch = engine.show.time;
}

void watchKey(WatchState& state, WPARAM key) {
    Engine* engine = state.engine;
    // Escape first leaves full screen; pressed in windowed mode it destroys the window, whose
    // WM_DESTROY posts the quit message that ends the loop.
    if (key == VK_ESCAPE) {
        if (state.fullScreen) {
            setWatchFullScreen(false);
        } else {
            DestroyWindow(state.window);
        }
    } else if (key == VK_SPACE) {
        state.paused = !state.paused;
        if (engine != nullptr) {
            // The state and the show each hold a pause flag; both are set to the same value here.
            engine->show.paused = state.paused;
        }
    } else if (key >= '1' && key <= '9') {
        if (engine != nullptr) {
            launchFromKey(*engine, static_cast<int32_t>(key - '0'));
        }
    } else if (key == 'D') {
        if (engine != nullptr) {
            engine->options.showOverlay = !engine->options.showOverlay;
        }
    } else if (key == 'F') {
        if (engine != nullptr) {
            finaleNow(*engine);
        }
    } else if (key == 'S') {
        state.screenshotRequested = true;
    } else if (key == VK_F11) {
        setWatchFullScreen(!state.fullScreen);
    }
}

LRESULT CALLBACK watchWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WatchState* state = watchState;
    switch (message) {
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        if (state != nullptr) {
            resizeWatch(*state, wParam, lParam);
        }
        return 0;
    case WM_PAINT:
        // The loop does the drawing. Without validating the window, Windows would keep sending
        // WM_PAINT.
        ValidateRect(window, nullptr);
        return 0;
    case WM_ERASEBKGND:
        // Nonzero reports the background as erased, so no brush is painted over the last frame.
        return 1;
    case WM_KEYDOWN:
        if (state != nullptr) {
            watchKey(*state, wParam);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The name ends in the local time to the second, 142530 for 14:25:30, so two shots within one
// second get the same path.
std::wstring screenshotPath() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return picturesFolder() + formatWide(L"\\Velarion %04u-%02u-%02u %02u%02u%02u.png", now.wYear, now.wMonth,
                                         now.wDay, now.wHour, now.wMinute, now.wSecond);
}

// Frames shown per second, measured over windows of at least half a second.
struct FpsMeter {
    double fps = 0;
    int passes = 0;
    double since = 0;

    // Divides by the time really elapsed: 30 passes in 0.5 seconds give 60, 3 passes in 1.5
    // seconds give 2. Set since to the start time first; fps stays 0 until the first window ends.
    void pass(double now) {
        ++passes;
        if (now - since >= 0.5) {
            fps = passes / (now - since);
            passes = 0;
            since = now;
        }
    }
};

// False on WM_QUIT.
bool drainWatchMessages() {
    MSG message{};
    // Peeking does not block, so an empty queue lets the loop go on to the next frame.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            return false;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return true;
}

// The window's loop until it is closed or the device is lost.
void runWatchLoop(WatchState& state, Engine& engine, AdaptiveQualityState& adaptive) {
    double previous = steadySeconds();
    FpsMeter meter;
    meter.since = previous;
    while (drainWatchMessages()) {
        if (IsIconic(state.window)) {
            waitForInput(100);
            // Moves the clock along while minimised, so the first step after restoring does not
            // cover the whole pause.
            previous = steadySeconds();
            continue;
        }
        waitForFrameOrInput(engine.renderer.get(), 100);
        // Read after the wait, so the step includes the waiting time.
        const double now = steadySeconds();
        const FrameTime time = frameTimeBetween(previous, now);
        const double dt = time.stepSeconds;
        meter.pass(now);
        if (engine.options.showOverlay) {
            engine.overlayLines = buildOverlayText(engine, meter.fps, time.measuredMs());
        }
        if (state.screenshotRequested) {
            // The view has to be chosen before the frame is rendered; the picture is saved after
            // it.
            engine.screenshotView = 0;
        }
        // A failed frame ends the loop, and runWatch then tears everything down.
        if (!engine.renderFrame(dt)) {
            MessageBoxW(state.window, L"The graphics device was lost. The show will restart.", L"Velarion",
                        MB_ICONWARNING);
            return;
        }
        countHostFrame();
        if (state.screenshotRequested) {
            state.screenshotRequested = false;
            engine.saveNewScreenshot(screenshotPath(), nullptr);
        }
        // Uses the time from before rendering, so the cost of this frame counts towards the next
        // step.
        previous = now;
        if (state.settings.AdaptiveQuality != 0) {
            adaptQuality(adaptive, engine, dt * 1000.0, dt);
        }
    }
}

// Creates a hidden window of three quarters of the work area, centred: 1920 by 1040 gives 1440 by
// 780 at an offset of 240 and 130. Null on failure.
HWND createWatchWindow(HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(monitor, &info);
    const RECT& work = info.rcWork;
    const int32_t workWidth = work.right - work.left;
    const int32_t workHeight = work.bottom - work.top;
    const int32_t width = 3 * workWidth / 4;
    const int32_t height = 3 * workHeight / 4;
    return CreateWindowExW(
        0, L"VelarionWatch",
        L"Velarion  [F11 full screen, D diagnostics, F finale, 1-9 launch, S screenshot, Esc exit]",
        WS_OVERLAPPEDWINDOW, work.left + (workWidth - width) / 2, work.top + (workHeight - height) / 2, width,
        height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

} // namespace

// Returns 1 when the window or the engine cannot be created, otherwise 0 once the loop has ended.
int runWatch(const LaunchOptions& options) {
    auto state = std::make_unique<WatchState>();
    state->settings = loadSettings();
    watchState = state.get();
    const auto finish = [&](int code) {
        watchState = nullptr;
        return code;
    };
    registerWindowClass(L"VelarionWatch", watchWndProc);

    POINT cursor{};
    GetCursorPos(&cursor);
    const HMONITOR monitor = MonitorFromPoint(cursor, MONITOR_DEFAULTTOPRIMARY);
    state->window = createWatchWindow(monitor);
    if (state->window == nullptr) {
        return finish(1);
    }
    if (options.fullscreen) {
        // Shown in windowed form first, so that the switch has a placement to save for leaving
        // full screen.
        ShowWindow(state->window, SW_SHOW);
        setWatchFullScreen(true);
    } else {
        ShowWindow(state->window, SW_SHOWNORMAL);
    }

    // Measured after the window has its final mode, since earlier size messages were ignored for
    // lack of an engine.
    RECT client{};
    GetClientRect(state->window, &client);
    const RECT viewRect{0, 0, client.right - client.left, client.bottom - client.top};
    const EngineView view = makeEngineView(state->window, monitor, viewRect, true, enumerateDisplays());
    std::unique_ptr<AudioEngine> audio = startSoundFor(state->settings);

    const FramePacing pacing = framePacing(state->settings.Profile, state->settings.FrameRate,
                                           state->settings.VSync != 0, monitorRefreshRate(monitor));
    const PresentMode present = presentModeFor(pacing);
    RunOptions runOptions;
    runOptions.presentSync = present.presentSync;
    runOptions.tearingAllowed = present.tearingAllowed;
    runOptions.showOverlay = options.overlay || state->settings.DiagnosticsOverlay != 0;
    runOptions.workerPool = &workerPool(state->settings);
    runOptions.audio = audio.get();

    auto engine = std::make_unique<Engine>();
    std::wstring error;
    if (!engine->initialize(state->settings, {view}, runSeed(state->settings.Seed), 0, runOptions, &error)) {
        MessageBoxW(state->window, error.c_str(), L"Velarion", MB_ICONERROR);
        DestroyWindow(state->window);
        engine.reset();
        return finish(1);
    }
    // From here on keys and resizes reach the engine; it is set after initialisation has
    // succeeded.
    state->engine = engine.get();
    AdaptiveQualityState adaptive;
    resetAdaptiveQualityFor(adaptive, *engine, pacing.targetFrameMs);
    engine->targetFrameMs = pacing.targetFrameMs;
    SetForegroundWindow(state->window);

    runWatchLoop(*state, *engine, adaptive);

    // Cleared before DestroyWindow, which calls the window procedure directly.
    state->engine = nullptr;
    watchState = nullptr;
    // Still open when the loop ended on a failed frame; already gone after Escape or the close
    // button.
    if (IsWindow(state->window)) {
        DestroyWindow(state->window);
    }
    // The engine goes first because it was lent the audio pointer.
    engine.reset();
    audio.reset();
    return 0;
}

} // namespace vl
