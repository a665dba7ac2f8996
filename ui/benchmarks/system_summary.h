#pragma once
// The three summary lines of the benchmarks window's header (graphics card,
// processor, display) from the machine's facts, and the GPU key that ties
// this machine to its records. Reading the facts is platform code.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vl {

struct SummaryAdapter {
    std::wstring name;
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;
    uint32_t subSysId = 0;
    uint32_t revision = 0;
    uint64_t dedicatedVideoMemory = 0; // bytes
    uint16_t driverVersion[4] = {0, 0, 0, 0};
    bool isSoftware = false;
};

struct SummaryDisplay {
    int32_t width = 0;
    int32_t height = 0;
    int32_t refreshHz = 0;
    bool hdr = false;
    bool primary = false;
};

struct SystemFacts {
    std::optional<SummaryAdapter> adapter;
    std::wstring cpuName;
    int32_t physicalCores = 0;
    int32_t logicalProcessors = 0;
    uint64_t totalMemory = 0; // bytes
    std::vector<SummaryDisplay> displays;
};

struct SystemSummary {
    std::string gpuKey; // empty without an adapter
    std::wstring gpuName;
    std::wstring gpuLine, cpuLine, displayLine;
};

// "%04x:%04x:%08x:%02x" of vendor, device, subsystem and revision.
std::string adapterGpuKey(const SummaryAdapter& adapter);
// "AMD", "NVIDIA", ... or "vendor 0x%04X".
std::wstring gpuVendorName(uint32_t vendorId);
// "%llu MB" below 1 GiB, else "%.0f GB".
std::wstring videoMemoryText(uint64_t bytes);

SystemSummary buildSystemSummary(const SystemFacts& facts);

struct AdapterInfo;
// The adapter the show would run on, as the renderer's selection picks it:
// the capable one named `preferred`, else the first capable one; none when
// no adapter can run the renderer.
std::optional<SummaryAdapter> summaryAdapterFrom(const std::vector<AdapterInfo>& adapters,
                                                 const std::wstring& preferred);

// Reads this machine's facts (platform half); the adapter from the hardware
// adapters as summaryAdapterFrom picks it.
SystemFacts readSystemFacts(const std::wstring& preferredAdapter);

} // namespace vl
