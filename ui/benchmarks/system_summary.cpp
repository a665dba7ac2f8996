/*
 * Formats the facts of a machine into the header's three lines and its GPU key. buildSystemSummary
 * drives the rest: the adapter feeds the key, the name and the graphics line, while the processor
 * and display lines are built even when there is no adapter. Key and vendor name are made by
 * filling a temporary AdapterInfo and handing it to the renderer's formatters, so the format lives
 * in one place.
 */
#include "ui/benchmarks/system_summary.h"

#include "core/text.h"
#include "render/adapters.h"

namespace vl {

// The summary keys and names its adapter exactly as the renderer does.
std::string adapterGpuKey(const SummaryAdapter& adapter) {
    AdapterInfo info;
    info.vendorId = adapter.vendorId;
    info.deviceId = adapter.deviceId;
    info.subSysId = adapter.subSysId;
    info.revision = adapter.revision;
    return formatGpuKey(info);
}

std::wstring gpuVendorName(uint32_t vendorId) {
    AdapterInfo info;
    info.vendorId = vendorId;
    return vendorName(info);
}

std::wstring videoMemoryText(uint64_t bytes) {
    // Whole mebibytes are taken first, then rounded to gibibytes: 512 MiB prints "512 MB", and
    // 24564 MiB / 1024 = 23.99 prints "24 GB".
    const unsigned long long megabytes = bytes >> 20;
    if (bytes < (1ull << 30)) {
        return formatWide(L"%llu MB", megabytes);
    }
    return formatWide(L"%.0f GB", static_cast<double>(megabytes) / 1024.0);
}

namespace {

// Passed both to string concatenation and to %ls, so it has to stay a wide, null-terminated
// string.
const wchar_t* const kDot = L"  \u00b7  ";

std::wstring gpuLineOf(const SummaryAdapter& a) {
    std::wstring line = a.name + kDot + videoMemoryText(a.dedicatedVideoMemory) + L" video memory" + kDot +
                        L"driver " +
                        formatWide(L"%u.%u.%u.%u", a.driverVersion[0], a.driverVersion[1], a.driverVersion[2],
                                   a.driverVersion[3]) +
                        kDot + gpuVendorName(a.vendorId);
    if (a.isSoftware) {
        line += std::wstring(kDot) + L"software renderer";
    }
    return line;
}

std::wstring displayLineOf(const std::vector<SummaryDisplay>& displays) {
    if (displays.empty()) {
        return L"Unknown display";
    }
    // The first display stands in when none is marked primary.
    const SummaryDisplay* chosen = &displays.front();
    for (const SummaryDisplay& display : displays) {
        if (display.primary) {
            chosen = &display; // the last primary one wins
        }
    }
    std::wstring line = formatWide(L"%d \u00d7 %d%ls%d Hz%lsHDR %ls", chosen->width, chosen->height, kDot,
                                   chosen->refreshHz, kDot, chosen->hdr ? L"on" : L"off");
    if (displays.size() >= 2) {
        line += formatWide(L"%lsprimary of %d displays", kDot, static_cast<int>(displays.size()));
    }
    return line;
}

} // namespace

SystemSummary buildSystemSummary(const SystemFacts& facts) {
    SystemSummary summary;
    // Without an adapter gpuKey and gpuName stay empty, and only the line says so.
    if (facts.adapter) {
        summary.gpuKey = adapterGpuKey(*facts.adapter);
        summary.gpuName = facts.adapter->name;
        summary.gpuLine = gpuLineOf(*facts.adapter);
    } else {
        summary.gpuLine = L"No Vulkan graphics card found";
    }
    // The divisor is 2^30, and %.0f rounds: 31.9 GiB of usable memory prints "32 GB RAM".
    summary.cpuLine =
        (facts.cpuName.empty() ? std::wstring(L"Unknown processor") : facts.cpuName) +
        formatWide(L"%ls%d cores / %d threads%ls%.0f GB RAM", kDot, facts.physicalCores,
                   facts.logicalProcessors, kDot, static_cast<double>(facts.totalMemory) / 1073741824.0);
    summary.displayLine = displayLineOf(facts.displays);
    return summary;
}

} // namespace vl
