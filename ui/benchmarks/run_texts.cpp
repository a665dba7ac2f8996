/*
 * Turns button ids, paths, card names and clock values into command lines, file names and status
 * sentences for benchmark runs. The functions share no changing state and read no clock or disk
 * themselves: the time comes in as an argument, and the question whether a folder is taken goes
 * through a callback. For a capture the results chain: captureFolderPath names the folder,
 * captureSetArguments quotes it, and childCommandLine puts the quoted program in front. The two
 * quoting functions leave their output untouched when they return false.
 */
#include "ui/benchmarks/run_texts.h"

#include "core/text.h"

#include <cwctype>

namespace vl {

// The runs are function statics, so the returned pointer stays valid after the call and must not
// be freed. 100 and 101 differ in their arguments but share the kind "fixed".
const ChildRun* childRunForCommand(int32_t commandId) {
    static const ChildRun kFixed{L"/benchmark:fixed", "fixed"};
    static const ChildRun kQuick{L"/benchmark:fixed /quick", "fixed"};
    static const ChildRun kQuality{L"/benchmark:quality", "quality"};
    static const ChildRun kCalibrate{L"/benchmark:calibrate", "calibration"};
    switch (commandId) {
    case 100:
        return &kFixed;
    case 101:
        return &kQuick;
    case 102:
        return &kQuality;
    case 103:
        return &kCalibrate;
    case 206:
        return &kFixed;
    default:
        return nullptr;
    }
}

bool childCommandLine(const std::wstring& programPath, const std::wstring& arguments,
                      std::wstring& commandLine) {
    if (programPath.empty() || programPath.find(L'"') != std::wstring::npos) {
        return false;
    }
    commandLine = L"\"" + programPath + L"\" " + arguments;
    return true;
}

bool captureSetArguments(const std::wstring& folder, std::wstring& arguments) {
    if (folder.empty() || folder.find(L'"') != std::wstring::npos || folder.back() == L'\\') {
        return false;
    }
    arguments = L"/captureset:\"" + folder + L"\"";
    return true;
}

// A dash is only owed when a dropped character is met, and paid before the next kept one. "Card X
// 5 / Pro" gives "Card-X-5-Pro": space, slash and space owe a single dash.
std::wstring captureCardPart(const std::wstring& gpuName) {
    std::wstring part;
    bool pendingDash = false;
    for (wchar_t c : gpuName) {
        if (std::iswalnum(static_cast<wint_t>(c)) || c == L'.' || c == L'_') {
            if (pendingDash && !part.empty()) {
                part += L'-';
            }
            pendingDash = false;
            part += c;
        } else {
            pendingDash = true; // written only when something follows
        }
    }
    return part.empty() ? L"gpu" : part;
}

std::wstring captureFolderPath(const std::wstring& picturesFolder, wchar_t separator,
                               const std::wstring& gpuName, const LocalDateTime& now,
                               bool (*exists)(const std::wstring& path)) {
    std::wstring folder = picturesFolder + separator + L"comparison-" + captureCardPart(gpuName) +
                          formatWide(L"-%04u-%02u-%02u", now.year, now.month, now.day);
    // Without a callback the plain name is used unchecked. A taken name gets the time, so 14:05:09
    // appends "-140509".
    if (exists != nullptr && exists(folder)) {
        folder += formatWide(L"-%02u%02u%02u", now.hour, now.minute, now.second);
    }
    return folder;
}

std::wstring exportFileName(const LocalDateTime& now, ExportFormat format) {
    return formatWide(L"Velarion-benchmarks-%04u-%02u-%02u.%ls", now.year, now.month, now.day,
                      format == ExportFormat::Json ? L"json" : L"csv");
}

std::wstring exportSucceededText(size_t recordCount, const std::wstring& path) {
    return formatWide(L"Exported %zu result%ls to %ls", recordCount, recordCount == 1 ? L"" : L"s",
                      path.c_str());
}

std::wstring exportFailedText(const std::wstring& path) {
    return L"Export failed: could not write " + path;
}

std::wstring benchmarkFinishedText(size_t recordsBefore, size_t recordsAfter, uint32_t exitCode) {
    // A grown history decides first, so a run that stored its result counts as finished whatever
    // its exit code. The code matters only when no record was added.
    if (recordsAfter > recordsBefore) {
        return L"Benchmark finished. The result has been added to the history.";
    }
    if (exitCode != 0) {
        return formatWide(L"The benchmark ended without a result (exit code %lu).",
                          static_cast<unsigned long>(exitCode));
    }
    return L"The benchmark finished but did not record a result.";
}

std::wstring captureFinishedText(uint32_t exitCode, const std::wstring& folder) {
    if (exitCode != 0) {
        return formatWide(L"Capturing the screenshots failed (exit code %lu).",
                          static_cast<unsigned long>(exitCode));
    }
    return L"Comparison screenshots saved to " + folder;
}

} // namespace vl
