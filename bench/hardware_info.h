#pragma once
// The description of the measured machine in a benchmark record: assembled
// from facts gathered by the caller (portable), and gathered from a running
// engine and the benchmark window (collectHardwareInfo).

#include "bench/benchmark_record.h"
#include "bench/benchmark_window.h"
#include "render/adapter_report.h"
#include "render/displays.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vl {

class Engine;

struct OsVersion {
    uint32_t major = 0;
    uint32_t minor = 0;
    uint32_t build = 0;
};

struct HardwareFacts {
    AdapterReport adapter; // with its memory budget freshly queried
    std::string cpuBrand;
    int32_t physicalCores = 0;
    int32_t logicalProcessors = 0;
    uint64_t totalMemory = 0; // bytes
    BenchmarkWindow window;
    std::vector<DisplayInfo> displays;
    OsVersion os;
};

HardwareInfo hardwareInfoFromFacts(const HardwareFacts& facts);

// The version the system reports about itself; zeros when it cannot be asked.
OsVersion systemVersion();

// The machine behind `engine`'s renderer and the window's monitor.
HardwareInfo collectHardwareInfo(const Engine& engine, const BenchmarkWindow& window);

} // namespace vl
