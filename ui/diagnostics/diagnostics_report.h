#pragma once
// The diagnostics report: a plain-text description of the machine and of the
// program's stored state. The text is assembled from facts gathered
// beforehand, so the assembly is a pure function of plain values; the
// gathering asks the machine (diagnostics_facts.h). Any thread.

#include "bench/calibration_store.h"
#include "core/cpu_topology.h"
#include "core/monitor_size.h"
#include "render/displays.h"
#include "show/spark_kernels.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vl {

struct DiagnosticsAdapter {
    std::wstring name;
    std::string gpuKey;  // "%04x:%04x:%08x:%02x"
    std::wstring driver; // "%u.%u.%u.%u"
    bool isSoftware = false;
    bool probed = false; // a device was created on it: `rows` hold its feature report
    std::vector<std::pair<std::wstring, std::wstring>> rows;
};

// The field of view the show would use on a display shown alone.
struct ViewAngles {
    float horizontalDegrees = 0.0f;
    float verticalDegrees = 0.0f;
    bool trueSize = false; // from the physical size rather than the manual setting
};

struct DiagnosticsDisplay {
    DisplayInfo display;
    bool sizeReported = false;
    MonitorPhysicalSize size;
    ViewAngles angles;
};

struct DiagnosticsFacts {
    std::string version;
    std::wstring executablePath;
    std::string cpuBrand;    // UTF-8
    std::string cpuFeatures; // UTF-8
    CpuTopology topology;
    SparkKernel sparkKernel = SparkKernel::Scalar;
    int32_t workerThreads = 0;
    std::vector<DiagnosticsAdapter> adapters;
    std::vector<DiagnosticsDisplay> displays;
    std::vector<CalibrationEntry> calibrations;
    size_t benchmarkRecords = 0;
    std::wstring benchmarksFolder;
    std::wstring settingsKeyPath;
    std::string settingsText; // UTF-8, lines ended by LF
    std::wstring logPath;
};

// The whole report; every line ends in CR LF.
std::wstring assembleDiagnosticsReport(const DiagnosticsFacts& facts);

// "" for exactly one, "s" for any other count.
const wchar_t* pluralSuffix(int64_t count);

// Every LF not already preceded by CR gets one.
std::wstring withCrLfLineEnds(const std::wstring& text);

// The file's bytes: EF BB BF, then the report in UTF-8.
std::string diagnosticsFileBytes(const std::wstring& report);

} // namespace vl
