/*
 * Runs the screensaver from the single-instance check to the exit code. runSaver loads the
 * settings, publishes the state through currentState, starts windows and engine, and then stays in
 * runMainLoop, which alternates between draining messages and rendering a frame. Display changes
 * and lost devices both go through the same cycle: unregister the notices, stopSaver, startSaver,
 * register again. While an opening calibration is pending it takes the frame times; afterwards
 * adaptive quality may use them. Teardown order matters: notices before windows, engine before
 * windows and audio, and currentState last.
 */
#include "app/saver_win.h"

#include "app/engine_host.h"
#include "app/frame_pacing.h"
#include "app/frame_time.h"
#include "app/monitors_win.h"
#include "app/opening_calibration.h"
#include "app/run_support_win.h"
#include "bench/calibration_store.h"
#include "bench/record_time.h"
#include "core/log.h"
#include "core/text.h"
#include "core/worker_pool.h"
#include "render/displays.h"
#include "render/renderer.h"
#include "settings/registry.h"

#include <wtsapi32.h>

namespace vl {
namespace {

constexpr int kMaxDeviceRecoveries = 3;

// Not an owner: runSaver holds the state and clears this pointer before the state is freed. Window
// messages reach the state through it, so it must stay set until the windows are destroyed.
SaverState* currentState = nullptr;

// Restarts the mouse rule's grace period at the present cursor position. New windows can receive a
// mouse move although the mouse did not move, so this also follows every successful restart.
void takeMouseReference(SaverState& state) {
    POINT cursor{};
    GetCursorPos(&cursor);
    state.rules.mouseReferenceX = cursor.x;
    state.rules.mouseReferenceY = cursor.y;
    state.rules.mouseReferenceTick = GetTickCount64();
}

// Both notifications belong to a window; a rebuild or a recovery replaces
// the windows, so they move to the new first window.
void registerNotices(SaverState& state) {
    if (state.windows.empty()) {
        return;
    }
    // The handle is remembered because unregistering must name the same window that was
    // registered.
    state.noticeWindow = state.windows.front();
    WTSRegisterSessionNotification(state.noticeWindow, NOTIFY_FOR_THIS_SESSION);
    state.powerNotification = RegisterPowerSettingNotification(state.noticeWindow, &kConsoleDisplayState,
                                                               DEVICE_NOTIFY_WINDOW_HANDLE);
}

// Must run before stopSaver destroys the window. Both fields are cleared, so a second call does
// nothing.
void unregisterNotices(SaverState& state) {
    if (state.powerNotification != nullptr) {
        UnregisterPowerSettingNotification(state.powerNotification);
        state.powerNotification = nullptr;
    }
    if (state.noticeWindow != nullptr) {
        WTSUnRegisterSessionNotification(state.noticeWindow);
        state.noticeWindow = nullptr;
    }
}

// The rectangle holds edges, not sizes, and may start at negative coordinates: left -1920 and
// right 0 give a width of 1920. The window is visible at once, so saverWndProc already receives
// messages during this call, before the handle is in the windows list.
HWND createSaverWindow(const DisplayMonitor& monitor) {
    const DisplayRect& r = monitor.rect;
    return CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"VelarionSaver", L"Velarion",
                           WS_POPUP | WS_VISIBLE, r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
}

void beginOpeningCalibrationWhenNeeded(SaverState& state) {
    Engine& engine = *state.engine;
    // Calibration is only for quality setting 0, and only when the budget did not already come
    // from a stored calibration. The views check protects the front() call below.
    if (state.settings.Quality != 0 || engine.budgetFromCalibration || engine.views.empty()) {
        return;
    }
    CalibrationStore store;
    store.load();
    const EngineView& first = engine.views.front();
    // An entry counts only for the same GPU, driver and size of the first view, so a driver update
    // or a new resolution calibrates again.
    if (store.find(engineGpuKey(engine), engineDriverText(engine), first.width, first.height) != nullptr) {
        return;
    }
    engine.restartShow(4, state.seed);
    state.calibrationEngine = calibrationEngineFor(engine);
    // The last argument is two thirds of the capacity in integer arithmetic: 2000000 gives
    // 1333333.
    state.calibration.start(state.calibrationEngine, openingCalibrationTargets(state.refreshRate), 1.0, 1.5,
                            engine.budget.capacity * 2 / 3);
    state.calibrationPending = true;
    logMessage(L"saver: no calibration for this GPU/driver/resolution: calibrating during an opening finale");
}

// Windows, views, pacing and engine.
bool startSaver() {
    SaverState* state = saverState();
    if (state == nullptr) {
        return false;
    }
    const std::vector<DisplayMonitor> monitors = enumerateMonitors();
    const std::vector<DisplayInfo> displays = enumerateDisplays();
    // Kept when no primary monitor gets a window; otherwise the primary's rate paces all views.
    int32_t refresh = 60;
    std::vector<EngineView> views;
    for (const DisplayMonitor& monitor : monitors) {
        const HWND window = createSaverWindow(monitor);
        // One failed window costs only that monitor, not the run.
        if (window == nullptr) {
            continue;
        }
        // Windows on monitors without a view are listed too, so that stopSaver destroys them.
        state->windows.push_back(window);
        if (monitor.primary) {
            refresh = monitorRefreshRate(static_cast<HMONITOR>(monitor.monitor));
        }
        if (monitorGetsView(state->settings.MultiMonitor, monitor.primary)) {
            const RECT rect{monitor.rect.left, monitor.rect.top, monitor.rect.right, monitor.rect.bottom};
            views.push_back(makeEngineView(window, static_cast<HMONITOR>(monitor.monitor), rect,
                                           monitor.primary, displays));
        }
    }
    // The windows created so far stay in the list here; the callers' failure paths end in
    // stopSaver.
    if (views.empty()) {
        return false;
    }

    const FramePacing pacing =
        framePacing(state->settings.Profile, state->settings.FrameRate, state->settings.VSync != 0, refresh);
    state->syncInterval = pacing.syncInterval;
    state->targetFrameMs = pacing.targetFrameMs;

    const PresentMode present = presentModeFor(pacing);
    RunOptions options;
    options.presentSync = present.presentSync;
    options.tearingAllowed = present.tearingAllowed;
    options.showOverlay = state->settings.DiagnosticsOverlay != 0;
    options.workerPool = &workerPool(state->settings);
    // The engine gets a plain pointer while the state keeps ownership, so the audio engine must
    // outlive the engine.
    options.audio = state->audio.get();

    // Resetting first destroys the old engine before the new one is built; the assignment alone
    // would build the new one while the old still exists.
    state->engine.reset();
    state->engine = std::make_unique<Engine>();
    std::wstring error;
    if (!state->engine->initialize(state->settings, views, state->seed, 0, options, &error)) {
        logMessage(L"saver: engine failed: %ls", error.c_str());
        state->engine.reset();
        return false;
    }
    // Needs the initialized engine, since the adaptive state starts from its budget.
    resetAdaptiveQualityFor(state->adaptive, *state->engine, state->targetFrameMs);
    state->engine->targetFrameMs = state->targetFrameMs;
    // Must be set before the calibration check, which derives its targets from state.refreshRate.
    state->refreshRate = refresh;
    beginOpeningCalibrationWhenNeeded(*state);
    logMessage(L"saver: %zu view(s), %d Hz, sync interval %d, target %.2f ms", views.size(), refresh,
               state->syncInterval, state->targetFrameMs);
    return true;
}

// Engine first (its destructor waits for the GPU), then the windows.
void stopSaver() {
    SaverState* state = saverState();
    if (state == nullptr) {
        return;
    }
    // The running calibration was set up for the engine destroyed next, so it is dropped;
    // startSaver decides anew whether one is needed.
    state->calibrationPending = false;
    state->engine.reset();
    // DestroyWindow sends messages to saverWndProc while it runs, so currentState must still be
    // valid.
    for (HWND window : state->windows) {
        DestroyWindow(window);
    }
    state->windows.clear();
}

void rebuildSaver(SaverState& state) {
    // While this is set, the mouse and activation rules do not close the saver, although its own
    // windows vanish and reappear.
    state.rules.rebuilding = true;
    unregisterNotices(state);
    stopSaver();
    const bool started = startSaver();
    if (started) {
        registerNotices(state);
    }
    // Taken before the flag is cleared, so the first move that counts is measured from the new
    // reference.
    takeMouseReference(state);
    state.rules.rebuilding = false;
    if (!started) {
        requestSaverClose(L"rebuild failed");
    }
}

void finishOpeningCalibration(SaverState& state) {
    state.calibrationPending = false;
    Engine& engine = *state.engine;
    RECT client{};
    if (!state.windows.empty()) {
        GetClientRect(state.windows.front(), &client);
    }
    // Without results nothing is stored, but the budget is still chosen and the show still
    // restarts below.
    const std::vector<CalibrationTarget>& results = state.calibration.results;
    if (!results.empty()) {
        CalibrationStore store;
        // Loading first lets save write the earlier entries along with the new one.
        store.load();
        CalibrationEntry entry = openingCalibrationEntry(
            results, engineGpuKey(engine), engine.renderer ? toNarrow(engine.renderer->report.info.name) : "",
            engineDriverText(engine), client.right - client.left, client.bottom - client.top,
            engine.budget.smokeScale);
        entry.timestamp = isoTimestampUtc();
        store.add(entry);
        store.save();
        logMessage(L"calibration saved: %ls", toWide(calibrationOutcomeText(results)).c_str());
    }
    engine.setBudget(openingCalibrationBudget(results, engine.budget, state.syncInterval, state.refreshRate));
    // The adaptive state is based on a budget, so it is reset after setBudget; otherwise it would
    // go on scaling the old one.
    resetAdaptiveQualityFor(state.adaptive, engine, state.targetFrameMs);
    // The next seed gives the normal show a different sequence from the calibration finale.
    engine.restartShow(0, state.seed + 1);
}

// False when the loop must end.
bool drainMessages(SaverState& state) {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            state.rules.closing = true;
            return false;
        }
        // A thread message has no window, so DispatchMessageW could not deliver it. Handling it
        // here also runs the rebuild outside the window procedure of a window it destroys.
        if (message.hwnd == nullptr && message.message == kRebuildSaverMessage) {
            rebuildSaver(state);
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return true;
}

// A lost device: at most three recoveries a run.
bool recoverFromDeviceLoss(SaverState& state, int& lostDeviceCount) {
    ++lostDeviceCount;
    logMessage(L"saver: device lost; recreating (attempt %d)", lostDeviceCount);
    // The counter is raised first and never reset after a success: losses 1 to 3 are recovered,
    // the fourth closes the saver.
    if (lostDeviceCount > kMaxDeviceRecoveries) {
        requestSaverClose(L"device lost repeatedly");
        return false;
    }
    state.rules.rebuilding = true;
    unregisterNotices(state);
    stopSaver();
    Sleep(500);
    if (!startSaver()) {
        requestSaverClose(L"device recreation failed");
        return false;
    }
    registerNotices(state);
    takeMouseReference(state);
    state.rules.rebuilding = false;
    return true;
}

void runMainLoop(SaverState& state) {
    double previous = steadySeconds();
    int lostDeviceCount = 0;
    for (;;) {
        // Messages come first, because a rebuild in there can replace the engine or leave none,
        // and a close must stop the loop before another frame.
        if (!drainMessages(state) || state.rules.closing || !state.engine) {
            return;
        }
        if (state.rules.displayOff) {
            waitForInput(250);
            // Moving the start time along keeps the dark period out of the first frame's time once
            // the display is back.
            previous = steadySeconds();
            continue;
        }
        waitForFrameOrInput(state.engine->renderer.get(), 100);
        const double now = steadySeconds();
        const FrameTime time = frameTimeBetween(previous, now);
        previous = now;
        // The show and the quality controllers take the limited step; the
        // overlay shows what really passed.
        const double dt = time.stepSeconds;
        const double frameMs = time.stepMs();
        // Fetched anew each pass because a rebuild or recovery replaces the engine; after a
        // recovery this reference is dead, hence the continue below.
        Engine& engine = *state.engine;
        if (engine.options.showOverlay) {
            engine.overlayLines = buildOverlayText(engine, time.fps(), time.measuredMs());
        }
        if (!engine.renderFrame(dt)) {
            if (!recoverFromDeviceLoss(state, lostDeviceCount)) {
                return;
            }
            continue;
        }
        countHostFrame();
        // Either calibration or adaptive quality acts on a frame, never both: adapting during
        // calibration would change the load being measured.
        if (state.calibrationPending) {
            if (state.calibration.onFrame(state.calibrationEngine, frameMs)) {
                finishOpeningCalibration(state);
            }
        } else if (state.settings.AdaptiveQuality != 0) {
            adaptQuality(state.adaptive, engine, frameMs, dt);
        }
        if (state.rules.closing) {
            return;
        }
    }
}

} // namespace

SaverState* saverState() {
    return currentState;
}

int runSaver() {
    // Clears an older error, so that ERROR_ALREADY_EXISTS below can only come from CreateMutexW.
    SetLastError(0);
    HANDLE mutex = CreateMutexW(nullptr, TRUE, L"Local\\Velarion.Saver");
    // The handle is closed but not released, since the other run owns the mutex. The Local prefix
    // limits the name to one logon session.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        if (mutex != nullptr) {
            CloseHandle(mutex);
        }
        return 0;
    }
    auto state = std::make_unique<SaverState>();
    currentState = state.get();
    state->settings = loadSettings();
    state->rules.mouseThreshold = state->settings.MouseThreshold;
    state->seed = runSeed(state->settings.Seed);
    state->audio = startSoundFor(state->settings);
    registerWindowClass(L"VelarionSaver", saverWndProc);
    // The grace period starts before the windows exist, so time spent starting up counts towards
    // it.
    takeMouseReference(*state);

    const auto releaseMutex = [&mutex] {
        if (mutex != nullptr) {
            ReleaseMutex(mutex);
            CloseHandle(mutex);
            mutex = nullptr;
        }
    };
    if (!startSaver()) {
        // Removes the windows a partial start left behind; it finds them through currentState, so
        // that is cleared afterwards.
        stopSaver();
        currentState = nullptr;
        releaseMutex();
        return 1;
    }

    // ShowCursor changes a counter, so this call needs its matching TRUE at the end.
    ShowCursor(FALSE);
    // The list cannot be empty here: startSaver succeeds only with a view, and each view has a
    // window.
    SetForegroundWindow(state->windows.front());
    SetFocus(state->windows.front());
    registerNotices(*state);

    runMainLoop(*state);

    unregisterNotices(*state);
    ShowCursor(TRUE);
    // Destroys the engine, which holds the plain audio pointer, before the audio is stopped.
    stopSaver();
    if (state->audio) {
        state->audio->stop();
    }
    currentState = nullptr;
    releaseMutex();
    logMessage(L"saver: exit");
    return 0;
}

} // namespace vl
