/*
 * Carries a launch from the raw command line to an exit code. Arguments are parsed first, then the
 * settings are loaded because they decide whether a log opens, and the start line follows before
 * the mode runs. A parse error is a mode of its own, so it takes the same route and is shown by
 * the dispatch.
 */
#include "app/entry_win.h"

#include "app/benchmark_mode_win.h"
#include "app/command_line.h"
#include "app/console_win.h"
#include "app/host_runs_win.h"
#include "app/saver_win.h"
#include "core/log.h"
#include "core/text.h"
#include "render/adapters.h"
#include "settings/registry.h"
#include "ui/benchmarks/benchmarks_window_win.h"
#include "ui/diagnostics/write_diagnostics.h"
#include "ui/settings/settings_dialog_win.h"

#include <cstdio>

namespace vl {
namespace {

void printError(const std::wstring& message) {
    const std::string line = toNarrow(message) + "\n";
    std::fputs(line.c_str(), stderr);
    // Pushes the line out before the message box, which blocks until the user closes it.
    std::fflush(stderr);
}

// The message goes to standard error (seen when started from a console) and
// into a warning box; the exit code is 1.
int reportError(const std::wstring& message) {
    // Has to come before the print, since it may reopen standard error on the parent's console.
    attachParentConsole();
    printError(message);
    MessageBoxW(nullptr, message.c_str(), L"Velarion", MB_ICONWARNING);
    return 1;
}

// The hardware adapters the settings dialog offers by name.
std::vector<std::wstring> hardwareAdapterNames() {
    std::vector<std::wstring> names;
    for (const AdapterInfo& adapter : enumerateAdapters(false)) {
        names.push_back(adapter.name);
    }
    return names;
}

int dispatchMode(const LaunchOptions& options) {
    switch (options.mode) {
    // Passes the function, not its result, so no adapters are enumerated at this point.
    case LaunchMode::Config: return runSettingsDialog(options, hardwareAdapterNames);
    case LaunchMode::Saver: return runSaver();
    case LaunchMode::Preview: return runPreview(options);
    case LaunchMode::Watch: return runWatch(options);
    case LaunchMode::Capture: return runCaptureMode(options);
    case LaunchMode::CaptureSet: return runCaptureSetMode(options);
    case LaunchMode::Benchmarks: return runBenchmarksWindow();
    case LaunchMode::Benchmark: return runBenchmarkMode(GetModuleHandleW(nullptr), options);
    case LaunchMode::Diagnostics: attachParentConsole(); return writeDiagnostics(options);
    // The password request is accepted and does nothing, ending with success.
    case LaunchMode::ChangePassword: return 0;
    case LaunchMode::Error: return reportError(options.error);
    }
    // Reached only if the mode holds a value outside the enumeration.
    return 1;
}

void openLogWhenEnabled(const Settings& settings) {
    if (settings.Logging != 0) {
        openLogFile(logFilePath());
    }
}

} // namespace

int runProgram(HINSTANCE, const wchar_t* commandLine) {
    const LaunchOptions options = parseCommandLine(splitCommandLine(commandLine));
    const Settings settings = loadSettings();
    openLogWhenEnabled(settings);
    logMessage(L"start: \"%ls\"", commandLine != nullptr ? commandLine : L"");
    return dispatchMode(options);
}

} // namespace vl
