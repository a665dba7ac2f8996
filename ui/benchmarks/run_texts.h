#pragma once
// What the benchmarks window needs to start child runs and report on them:
// the runs its buttons start, the child's command line, the capture folder's
// name, the export file name and the status texts of finished runs.
#include <cstdint>
#include <string>

namespace vl {

struct ChildRun {
    const wchar_t* arguments; // fixed texts only; a capture adds its folder
    const char* kind;         // remembered to choose the comparison afterwards
};
// The run of a button id (100-103, and 206 while it suggests a run), or null.
const ChildRun* childRunForCommand(int32_t commandId);

// "\"<program>\" <arguments>". False when the program path holds a quote
// character, which would end the quoted path early.
bool childCommandLine(const std::wstring& programPath, const std::wstring& arguments,
                      std::wstring& commandLine);

// "/captureset:\"<folder>\"". False when the folder could not be passed as one
// argument: it holds a quote character or ends with a backslash (which would
// escape the closing quote).
bool captureSetArguments(const std::wstring& folder, std::wstring& arguments);

// The card part of a capture folder name: letters, digits, "." and "_" kept,
// every other run of characters one "-", none leading or trailing; "gpu" when
// nothing is left.
std::wstring captureCardPart(const std::wstring& gpuName);

struct LocalDateTime {
    unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
// "<pictures><sep>comparison-<card>-YYYY-MM-DD", with "-hhmmss" appended when
// `exists` says the plain name is taken.
std::wstring captureFolderPath(const std::wstring& picturesFolder, wchar_t separator,
                               const std::wstring& gpuName, const LocalDateTime& now,
                               bool (*exists)(const std::wstring& path));

enum class ExportFormat { Json, Csv };
// "Velarion-benchmarks-YYYY-MM-DD.json" (or .csv).
std::wstring exportFileName(const LocalDateTime& now, ExportFormat format);
std::wstring exportSucceededText(size_t recordCount, const std::wstring& path);
std::wstring exportFailedText(const std::wstring& path);

// The status line after a benchmark child ended.
std::wstring benchmarkFinishedText(size_t recordsBefore, size_t recordsAfter, uint32_t exitCode);
// The status line after a capture child ended (empty folder text when failed).
std::wstring captureFinishedText(uint32_t exitCode, const std::wstring& folder);

} // namespace vl
