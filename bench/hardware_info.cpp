/*
 * Converts gathered HardwareFacts into the HardwareInfo of a benchmark record, working only from
 * the facts passed in.
 */
#include "bench/hardware_info.h"

#include "core/text.h"

namespace vl {
namespace {

// Falls back to the first display when none matches the monitor, and to false when the list is
// empty.
bool windowMonitorIsHdr(const std::vector<DisplayInfo>& displays, const void* monitor) {
    if (const DisplayInfo* display = findDisplay(displays, monitor)) {
        return display->hdr;
    }
    return !displays.empty() && displays.front().hdr;
}

} // namespace

HardwareInfo hardwareInfoFromFacts(const HardwareFacts& facts) {
    const AdapterInfo& adapter = facts.adapter.info;
    HardwareInfo info;
    info.gpuName = toNarrow(adapter.name);
    info.gpuKey = formatGpuKey(adapter);
    info.gpuVendor = toNarrow(vendorName(adapter));
    info.driver = toNarrow(formatDriverVersion(adapter));
    // Bytes become whole megabytes, rounded down: 8589934592 >> 20 is 8192.
    info.vramMB = adapter.dedicatedVideoMemory >> 20;
    info.software = adapter.isSoftware;
    info.cpuName = facts.cpuBrand;
    info.cpuCores = facts.physicalCores;
    info.cpuLogical = facts.logicalProcessors;
    info.ramMB = facts.totalMemory >> 20;
    // The size is the difference of the edges, so a window on a second monitor from 1920 to 3840
    // is 1920 wide.
    info.width = facts.window.right - facts.window.left;
    info.height = facts.window.bottom - facts.window.top;
    info.refreshHz = facts.window.refreshHz;
    info.hdr = windowMonitorIsHdr(facts.displays, facts.window.monitor);
    info.gpuFeatures = adapterJson(facts.adapter);
    info.os =
        formatNarrow("Windows %lu.%lu.%lu", static_cast<unsigned long>(facts.os.major),
                     static_cast<unsigned long>(facts.os.minor), static_cast<unsigned long>(facts.os.build));
    return info;
}

} // namespace vl
