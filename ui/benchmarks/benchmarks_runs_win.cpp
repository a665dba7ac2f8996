// Child runs of the benchmarks window (benchmarks and the comparison
// capture), the history export and the folder button.
#include "ui/benchmarks/benchmarks_window_win.h"

#include "bench/benchmark_export.h"
#include "core/files.h"
#include "core/folders.h"
#include "core/text.h"
#include "ui/benchmarks/run_texts.h"

#include <commdlg.h>
#include <shellapi.h>

#include <thread>

namespace vl {
namespace {

// Owned by the waiter thread, which frees it.
struct WaitArgument {
    HWND window;
    // The waiter thread closes this handle; the window does not keep a copy.
    HANDLE process;
};

// Waits on a thread of its own so the window stays responsive. It touches no window state: the
// result travels in a posted message, which the window handles on its own thread.
void benchmarkWaitThread(WaitArgument* argument) {
    WaitForSingleObject(argument->process, INFINITE);
    // Starts as 1 so that an exit code that cannot be read counts as a failure, since
    // onRunFinished takes 0 for success.
    DWORD exitCode = 1;
    DWORD read = 0;
    if (GetExitCodeProcess(argument->process, &read)) {
        exitCode = read;
    }
    // Closed after the exit code is read, because the query needs the handle.
    CloseHandle(argument->process);
    PostMessageW(argument->window, kMsgRunFinished, static_cast<WPARAM>(exitCode), 0);
    delete argument;
}

LocalDateTime localNow() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

// True for files and folders alike. It is handed to captureFolderPath as its test for names
// already in use.
bool pathTaken(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void openInShell(HWND owner, const std::wstring& folder) {
    ShellExecuteW(owner, L"open", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// Everything from the run buttons to the notice buttons, the record and
// scenario combos included; the context menu's commands stay available.
bool isIgnoredWhileRunning(int id) {
    // Works on the numeric order of the ids, so an id added between these two is blocked during a
    // run without further code, and one placed outside is not.
    return id >= kIdRunFixed && id <= kIdDismissButton;
}

bool isCombo(int id) {
    return id == kIdPreviousCombo || id == kIdCurrentCombo || id == kIdScenarioCombo;
}

} // namespace

// Converts in place and leaves the time unchanged when it returns false.
bool utcToLocalTime(UtcTime& time) {
    SYSTEMTIME utc{};
    utc.wYear = static_cast<WORD>(time.year);
    utc.wMonth = static_cast<WORD>(time.month);
    utc.wDay = static_cast<WORD>(time.day);
    utc.wHour = static_cast<WORD>(time.hour);
    utc.wMinute = static_cast<WORD>(time.minute);
    utc.wSecond = static_cast<WORD>(time.second);
    // Tests the original numbers, not the WORD copies, which may have been cut: a year of 67560
    // would turn into 2024. The highest year a SYSTEMTIME allows is 30827.
    if (time.year > 30827 || time.month > 12 || time.day > 31 || time.hour > 23 || time.minute > 59 ||
        time.second > 59) {
        return false;
    }
    SYSTEMTIME local{};
    if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
        return false;
    }
    time = {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
    return true;
}

// Until the child is started no member is changed, so a failure leaves the window as it was, apart
// from the message shown. onCommand makes sure that no other child is running.
bool BenchmarksWindow::startBenchmarkProcess(const std::wstring& arguments, const std::string& kind,
                                             bool capture) {
    const std::wstring program = programPath.empty() ? modulePath() : programPath;
    std::wstring commandLine;
    // This error stands when childCommandLine refuses the path or arguments and no process
    // creation is attempted.
    DWORD error = ERROR_BAD_PATHNAME;
    PROCESS_INFORMATION process{};
    if (childCommandLine(program, arguments, commandLine)) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        // CreateProcessW may write to the command line, so it gets the string's own buffer. With
        // no application name given, the program is taken from the start of that line.
        if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                           &startup, &process)) {
            error = ERROR_SUCCESS;
        } else {
            error = GetLastError();
        }
    }
    if (error != ERROR_SUCCESS) {
        showMessage(L"Could not start the benchmark:\n" + windowsErrorText(error), MB_ICONERROR);
        return false;
    }
    // Lets the child bring its own window to the front while this one has the foreground.
    AllowSetForegroundWindow(process.dwProcessId);
    CloseHandle(process.hThread);
    lastRunKind = kind;
    // Kept so that onRunFinished can tell whether the run added results, for example 4 records
    // before and 5 after.
    recordCountAtStart = history.records.size();
    captureRunning = capture;
    status.clear();
    setRunning(true);
    // The waiter takes over the process handle and the argument. Even if the child ends at once,
    // its message is handled after this function has returned to the message loop, so the running
    // state is already set.
    std::thread(benchmarkWaitThread, new WaitArgument{hwnd, process.hProcess}).detach();
    return true;
}

// The combos are not disabled here; during a run, onCommand puts their old selection back instead.
void BenchmarksWindow::setRunning(bool on) {
    running = on;
    for (size_t slot = kSlotFirstButton; slot < kSlotFirstButton + kRunButtonCount; ++slot) {
        EnableWindow(control(slot), on ? FALSE : TRUE);
    }
    EnableWindow(control(kSlotNoticeButton), on ? FALSE : TRUE);
    EnableWindow(control(kSlotDismissButton), on ? FALSE : TRUE);
    invalidateStatus();
}

// A capture sets its status before the reload, which keeps a text that is already there. A
// benchmark sets its own afterwards, because it needs the new record count.
void BenchmarksWindow::onRunFinished(DWORD exitCode) {
    setRunning(false);
    const bool wasCapture = captureRunning;
    captureRunning = false;
    if (wasCapture) {
        status = captureFinishedText(exitCode, captureFolder);
        if (exitCode == 0) {
            openInShell(hwnd, captureFolder);
        }
    } else {
        status.clear();
    }
    reload(lastRunKind);
    if (!wasCapture) {
        status = benchmarkFinishedText(recordCountAtStart, history.records.size(), exitCode);
        invalidateStatus();
    }
    SetForegroundWindow(hwnd);
}

void BenchmarksWindow::startCapture() {
    // Kept in a member because onRunFinished needs the same folder again for its text and for
    // opening it.
    captureFolder = captureFolderPath(picturesFolder(), L'\\', gpuName, localNow(), pathTaken);
    std::wstring arguments;
    if (!captureSetArguments(captureFolder, arguments)) {
        showMessage(L"Could not start the benchmark:\n" + windowsErrorText(ERROR_BAD_PATHNAME), MB_ICONERROR);
        return;
    }
    // A capture has no benchmark kind, so the reload after it gets an empty one.
    startBenchmarkProcess(arguments, std::string(), true);
}

// The status line reports both outcomes; a failure is also shown in a message box.
bool BenchmarksWindow::exportHistoryTo(const std::wstring& path, bool json) {
    const bool written = json ? writeFileAtomic(path, exportBenchmarksJson(history.records))
                              : exportBenchmarksCsv(path, history.records);
    if (written) {
        status = exportSucceededText(history.records.size(), path);
        invalidateStatus();
        return true;
    }
    status = exportFailedText(path);
    invalidateStatus();
    showMessage(status, MB_ICONERROR);
    return false;
}

void BenchmarksWindow::exportHistory(bool json) {
    if (history.records.empty()) {
        showMessage(L"There are no benchmark results to export yet.", MB_ICONINFORMATION);
        return;
    }
    wchar_t file[520] = {};
    const std::wstring proposed = exportFileName(localNow(), json ? ExportFormat::Json : ExportFormat::Csv);
    // The buffer carries the proposed name into the dialog and the chosen path out of it. The copy
    // is cut at 519 characters so that the terminator fits.
    lstrcpynW(file, proposed.c_str(), 520);
    // The filter is a list of pairs separated by null characters and ended by two: the one written
    // last and the one the compiler adds.
    static const wchar_t kJsonFilter[] = L"JSON files (*.json)\0*.json\0All files (*.*)\0*.*\0";
    static const wchar_t kCsvFilter[] = L"CSV files (*.csv)\0*.csv\0All files (*.*)\0*.*\0";
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = hwnd;
    dialog.lpstrFilter = json ? kJsonFilter : kCsvFilter;
    dialog.lpstrFile = file;
    dialog.nMaxFile = 520;
    dialog.lpstrDefExt = json ? L"json" : L"csv";
    dialog.lpstrTitle = json ? L"Export benchmark history as JSON" : L"Export benchmark history as CSV";
    // OFN_NOCHANGEDIR keeps the dialog from moving the process's working directory to the folder
    // the user browses to.
    dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_OVERWRITEPROMPT;
    if (!GetSaveFileNameW(&dialog)) {
        return;
    }
    exportHistoryTo(file, json);
}

void BenchmarksWindow::openFolder() {
    const std::wstring folder = history.folder.empty() ? benchmarksFolder() : history.folder;
    // Before the first result is saved the folder may not exist, and the shell could not open it.
    ensureDirectory(folder);
    openInShell(hwnd, folder);
}

// The order of the tests matters: combos come first so that a change during a run can be undone,
// then commands blocked by a run, then simple child runs, then the rest.
void BenchmarksWindow::onCommand(int id, int code) {
    if (isCombo(id)) {
        if (code != CBN_SELCHANGE) {
            return;
        }
        if (running) {
            undoComboChoice(id); // the run will choose the comparison when it ends
        } else {
            onComboChanged(id);
        }
        return;
    }
    if (running && isIgnoredWhileRunning(id)) {
        return; // one child at a time; nothing else may start meanwhile
    }
    // The notice button has a child run too but is left to onNoticeButton, which first checks
    // whether the notice calls for a comparison instead.
    if (const ChildRun* run = childRunForCommand(id); run != nullptr && id != kIdNoticeButton) {
        startBenchmarkProcess(run->arguments, run->kind, false);
        return;
    }
    switch (id) {
    case kIdCapture:
        startCapture();
        break;
    case kIdExportJson:
        exportHistory(true);
        break;
    case kIdExportCsv:
        exportHistory(false);
        break;
    case kIdOpenFolder:
        openFolder();
        break;
    case kIdNoticeButton:
        onNoticeButton();
        break;
    case kIdDismissButton:
        dismissNotice();
        break;
    case kIdCompareAsPrevious:
        // Replaces one side with the record the menu was opened on and keeps the other. This also
        // works during a run, whose end then selects a comparison again.
        showComparison(contextIndex, currentIndex);
        break;
    case kIdCompareAsCurrent:
        showComparison(previousIndex, contextIndex);
        break;
    default:
        break;
    }
}

} // namespace vl
