#pragma once
// The benchmarks window: lists the stored benchmark results, compares two of
// them in a table and in graphs, starts benchmark runs as child processes and
// exports the history. One per process, on the main thread; every member is
// touched only on the window's thread.
#include "bench/benchmark_history.h"
#include "bench/calibration_store.h"
#include "bench/record_comparison.h"
#include "ui/benchmarks/comparison_choice.h"
#include "ui/benchmarks/record_texts.h"
#include "ui/benchmarks/run_texts.h"
#include "ui/benchmarks/window_layout.h"

#include <array>
#include <string>
#include <vector>
#include <windows.h>

namespace vl {

// Child control ids.
enum BenchmarksControlId : int {
    kIdRunFixed = 100,
    kIdRunQuick = 101,
    kIdRunQuality = 102,
    kIdRecalibrate = 103,
    kIdCapture = 104,
    kIdExportJson = 105,
    kIdExportCsv = 106,
    kIdOpenFolder = 107,
    kIdHistoryList = 200,
    kIdPreviousCombo = 201,
    kIdCurrentCombo = 202,
    kIdScenarioCombo = 203,
    kIdComparisonList = 204,
    kIdGraphPanel = 205,
    kIdNoticeButton = 206,
    kIdDismissButton = 207,
    kIdCompareAsPrevious = 300,
    kIdCompareAsCurrent = 301,
};

// Index of each control in BenchmarksWindow::controls.
enum BenchmarksControlSlot : size_t {
    kSlotFirstButton = 0, // ids 100-107 at slots 0-7
    kSlotHistory = 8,
    kSlotPreviousCombo = 9,
    kSlotCurrentCombo = 10,
    kSlotScenarioCombo = 11,
    kSlotComparison = 12,
    kSlotGraph = 13,
    kSlotNoticeButton = 14,
    kSlotDismissButton = 15,
    kControlCount = 16,
};

// Posted by the waiter thread when a child run ended; wParam = its exit code.
constexpr UINT kMsgRunFinished = WM_APP + 1;

inline constexpr const wchar_t* kBenchmarksClass = L"VelarionBenchmarks";
inline constexpr const wchar_t* kBenchmarkGraphClass = L"VelarionBenchmarkGraph";
inline constexpr const wchar_t* kBenchmarksCaption = L"Velarion \u2014 Benchmarks";

struct BenchmarksWindow {
    BenchmarksWindow();
    BenchmarksWindow(const BenchmarksWindow&) = delete;
    BenchmarksWindow& operator=(const BenchmarksWindow&) = delete;

    HWND hwnd = nullptr;
    std::array<HWND, kControlCount> controls{};
    UINT dpi = 96;
    HFONT fontNormal = nullptr;
    HFONT fontSemibold = nullptr;
    HFONT fontTitle = nullptr;
    HFONT fontSmall = nullptr;
    BenchmarkHistory history;
    CalibrationStore calibration;
    std::string gpuKey;
    std::wstring gpuName;
    std::wstring gpuLine, cpuLine, displayLine;
    std::vector<int32_t> comboRecords;
    int32_t previousIndex = -1;
    int32_t currentIndex = -1;
    std::string graphScenario;
    std::vector<ComparisonRow> comparison;
    int32_t contextIndex = -1;
    bool running = false;
    bool captureRunning = false;
    std::string lastRunKind;
    size_t recordCountAtStart = 0;
    std::wstring captureFolder;
    std::wstring status;
    int32_t noticeState = 0;
    std::wstring noticeText;
    RECT headerRect{}, noticeRect{}, statusRect{};
    RECT historyCaptionRect{}, comparisonCaptionRect{}, graphsCaptionRect{};
    RECT previousLabelRect{}, currentLabelRect{}, scenarioLabelRect{};

    // The program started for child runs; empty means this executable.
    std::wstring programPath;
    // Message boxes go through here, so that tests can answer them.
    int (*messageBox)(HWND, const wchar_t*, const wchar_t*, UINT) = nullptr;

    // Shell (benchmarks_window_win.cpp).
    void layout();
    // Fits the comparison columns to the table's client width, which a
    // vertical scroll bar narrows: after every move and every refill.
    void fitComparisonColumns();
    void loadSystemSummary();
    void onPaint();
    void paintHeaderAndCaptions(HDC dc, const RECT& client);
    void createFonts();
    void deleteFonts();
    void applyFontToChildren();
    void setComboDroppedWidths();
    int scaled(int value) const;
    HWND control(size_t slot) const { return controls[slot]; }

    // History, comparison and notice (benchmarks_history_win.cpp).
    void reload(const std::string& kind);
    void showComparison(int32_t previous, int32_t current);
    void selectDefaultComparison(const std::string& kind);
    void fillHistoryList();
    void fillCompareCombos();
    void updateNewGpuNotice();
    void dismissNotice();
    void onNoticeButton();
    void onComboChanged(int id);
    // The record combos show the compared pair again.
    void selectComparedRecords();
    // A combo changed while its change is not taken: it shows what is on show.
    void undoComboChoice(int id);
    LRESULT onNotify(NMHDR& header);

    // Runs, capture and export (benchmarks_runs_win.cpp).
    bool startBenchmarkProcess(const std::wstring& arguments, const std::string& kind, bool capture);
    void setRunning(bool on);
    void onRunFinished(DWORD exitCode);
    void startCapture();
    void exportHistory(bool json);
    // Writes the export to `path` and reports it in the status line.
    bool exportHistoryTo(const std::wstring& path, bool json);
    void openFolder();
    void onCommand(int id, int code);
    int showMessage(const std::wstring& text, UINT icon);
    void invalidateStatus();
};

// Converts a UTC time to local time with the system's time zone.
bool utcToLocalTime(UtcTime& time);

// Common controls, GDI+ and the two window classes; the token ends GDI+.
bool startBenchmarksUi(ULONG_PTR& gdiplusToken);
void stopBenchmarksUi(ULONG_PTR gdiplusToken);
// Creates, sizes and shows the window for `state`; null on failure.
HWND createBenchmarksWindow(BenchmarksWindow& state);

// The whole mode: a second start activates the first window and returns 0;
// 1 when the window cannot be created; else the message loop's quit code.
int runBenchmarksWindow();

LRESULT CALLBACK benchmarksWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK benchmarkGraphWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace vl
