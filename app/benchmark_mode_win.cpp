/*
 * Runs a benchmark inside a window of its own and hands capture requests on once a console is
 * attached. For a benchmark the window class is registered, the primary monitor is measured and
 * covered, and the launch options then choose the search or the fixed run. The monitor's bounds,
 * handle and refresh rate travel to the run in one BenchmarkWindow record.
 */
#include "app/benchmark_mode_win.h"

#include "app/console_win.h"
#include "bench/benchmark_window.h"
#include "bench/benchmark_window_win.h"
#include "bench/budget_search.h"
#include "bench/capture_modes.h"
#include "bench/fixed_benchmark.h"
#include "bench/fixed_benchmark_plan.h"
#include "core/log.h"

namespace vl {
namespace {

constexpr wchar_t kBenchmarkClass[] = L"VelarionBench";

void registerBenchmarkClass(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = 0;
    wc.lpfnWndProc = benchmarkWndProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(100));
    wc.hCursor = nullptr;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kBenchmarkClass;
    RegisterClassExW(&wc); // already registered is fine
}

// The primary monitor's rectangle and refresh rate, and a borderless topmost
// window over it; false when the window cannot be made.
bool createBenchmarkWindow(HINSTANCE instance, BenchmarkWindow& out) {
    HMONITOR monitor = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFOEXW info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(monitor, &info)) {
        info.rcMonitor = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        // An empty device name makes the mode query below pass null, which asks for the current
        // display device.
        info.szDevice[0] = L'\0';
    }
    out.left = info.rcMonitor.left;
    out.top = info.rcMonitor.top;
    out.right = info.rcMonitor.right;
    out.bottom = info.rcMonitor.bottom;
    out.monitor = monitor;
    out.refreshHz = 60;
    DEVMODEW mode{};
    mode.dmSize = sizeof(mode);
    // Windows reports a frequency of 0 or 1 for the hardware's default rate, which is no usable
    // figure, so the 60 set above stays in that case and when the query fails.
    if (EnumDisplaySettingsW(info.szDevice[0] != L'\0' ? info.szDevice : nullptr, ENUM_CURRENT_SETTINGS,
                             &mode) &&
        mode.dmDisplayFrequency > 1) {
        out.refreshHz = static_cast<int32_t>(mode.dmDisplayFrequency);
    }
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kBenchmarkClass, L"Velarion benchmark",
                                  WS_POPUP | WS_VISIBLE, out.left, out.top, out.right - out.left,
                                  out.bottom - out.top, nullptr, nullptr, instance, nullptr);
    out.window = window;
    return window != nullptr;
}

int runBenchmarkKind(const LaunchOptions& options, const BenchmarkWindow& window) {
    if (options.benchmarkKind == L"quality") {
        return runBudgetSearch(options, window, BudgetSearchKind::Quality);
    }
    if (options.benchmarkKind == L"calibrate" || options.benchmarkKind == L"calibration") {
        return runBudgetSearch(options, window, BudgetSearchKind::Calibration);
    }
    // "fixed" lands here, and so does any kind not recognised above.
    return runFixedBenchmark(options, window);
}

} // namespace

int runBenchmarkMode(HINSTANCE instance, const LaunchOptions& options) {
    attachParentConsole();
    // Cleared before the window exists, so a cancel that arrives once it is up is not wiped by
    // this reset.
    benchmarkCancelled.exchange(false);
    registerBenchmarkClass(instance);
    BenchmarkWindow window;
    if (!createBenchmarkWindow(instance, window)) {
        logMessage(L"benchmark: the benchmark window could not be created");
        return kRunFailed;
    }
    SetForegroundWindow(static_cast<HWND>(window.window));
    // Lets the new window handle its waiting messages before the run starts.
    pumpMessages();
    // ShowCursor keeps a counter, so this call must be matched by the one after the run; the
    // failure return above comes before it and leaves the count even.
    ShowCursor(FALSE);
    const int result = runBenchmarkKind(options, window);
    ShowCursor(TRUE);
    destroyWindowHandle(window.window);
    return result;
}

int runCaptureMode(const LaunchOptions& options) {
    attachParentConsole();
    return runCapture(options);
}

int runCaptureSetMode(const LaunchOptions& options) {
    attachParentConsole();
    return runCaptureSet(options);
}

} // namespace vl
