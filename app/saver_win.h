#pragma once
// The screensaver run (/s): full screen on every monitor until input or the
// system ends it. Main thread.

#include "app/adaptive_quality.h"
#include "app/saver_rules.h"
#include "audio/audio_engine.h"
#include "bench/calibration_run.h"
#include "engine/engine.h"
#include "settings/settings.h"

#include <memory>
#include <vector>
#include <windows.h>

namespace vl {

// The run's state, reached by the window procedure through saverState()
// while the run lasts.
struct SaverState {
    Settings settings;
    std::vector<HWND> windows; // one per monitor, primary first
    std::unique_ptr<Engine> engine;
    std::unique_ptr<AudioEngine> audio;
    AdaptiveQualityState adaptive;
    SaverRuleState rules; // closing, rebuilding, display off, mouse reference
    uint64_t seed = 0;
    int32_t syncInterval = 1;
    double targetFrameMs = 16.6;
    CalibrationRun calibration;
    CalibrationEngine calibrationEngine;
    bool calibrationPending = false;
    int32_t refreshRate = 60;
    // The window that receives the session and display-state notifications.
    HWND noticeWindow = nullptr;
    HPOWERNOTIFY powerNotification = nullptr;
};

// GUID_CONSOLE_DISPLAY_STATE: the console display's on, off and dimmed states.
inline constexpr GUID kConsoleDisplayState = {
    0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};

// Thread message that makes the main loop rebuild the saver.
inline constexpr UINT kRebuildSaverMessage = WM_APP + 1;

// Null before and after a run.
SaverState* saverState();

// The run; returns the exit code (0 also when another run is active).
int runSaver();

// The one way every close passes: logs the first reason of a run and posts
// the quit message; later requests do nothing.
void requestSaverClose(const wchar_t* reason);

LRESULT CALLBACK saverWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace vl
