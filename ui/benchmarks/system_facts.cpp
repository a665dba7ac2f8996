/*
 * Gathers the machine's facts from the renderer's adapter and display lists and from the processor
 * queries, and converts them into the plain summary types. The adapter goes through the renderer's
 * own selectFromList, so the header names the card that this selection picks. The two summaryOf
 * overloads do the field conversion, and nothing is kept between calls.
 */
#include "ui/benchmarks/system_summary.h"

#include "core/cpu_info.h"
#include "core/cpu_topology.h"
#include "core/text.h"
#include "render/adapters.h"
#include "render/displays.h"

namespace vl {
namespace {

SummaryAdapter summaryOf(const AdapterInfo& info) {
    SummaryAdapter out;
    out.name = info.name;
    out.vendorId = info.vendorId;
    out.deviceId = info.deviceId;
    out.subSysId = info.subSysId;
    out.revision = info.revision;
    out.dedicatedVideoMemory = info.dedicatedVideoMemory;
    out.isSoftware = info.isSoftware;
    // The packed version holds four 16-bit parts, highest first: the shifts are 48, 32, 16 and 0,
    // so 0x0001000200030004 becomes 1, 2, 3, 4.
    for (int part = 0; part < 4; ++part) {
        out.driverVersion[part] = static_cast<uint16_t>(info.driverVersion >> (48 - 16 * part));
    }
    return out;
}

SummaryDisplay summaryOf(const DisplayInfo& info) {
    SummaryDisplay out;
    // Desktop coordinates can be negative: a display from -1920 to 0 still gives 1920.
    out.width = info.desktopRect.right - info.desktopRect.left;
    out.height = info.desktopRect.bottom - info.desktopRect.top;
    out.refreshHz = static_cast<int32_t>(info.refreshHz);
    out.hdr = info.hdr;
    out.primary = info.primary;
    return out;
}

} // namespace

std::optional<SummaryAdapter> summaryAdapterFrom(const std::vector<AdapterInfo>& adapters,
                                                 const std::wstring& preferred) {
    AdapterInfo chosen;
    if (!selectFromList(adapters, preferred, chosen)) {
        return std::nullopt;
    }
    return summaryOf(chosen);
}

SystemFacts readSystemFacts(const std::wstring& preferredAdapter) {
    SystemFacts facts;
    facts.adapter = summaryAdapterFrom(enumerateAdapters(false), preferredAdapter);
    facts.cpuName = toWide(cpuInfo().brand);
    const CpuTopology& topology = cpuTopology();
    facts.physicalCores = topology.physicalCores;
    facts.logicalProcessors = topology.logicalProcessors;
    facts.totalMemory = topology.totalMemory;
    for (const DisplayInfo& display : enumerateDisplays()) {
        facts.displays.push_back(summaryOf(display));
    }
    return facts;
}

} // namespace vl
