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
    for (int part = 0; part < 4; ++part) {
        out.driverVersion[part] = static_cast<uint16_t>(info.driverVersion >> (48 - 16 * part));
    }
    return out;
}

// The adapter of that name when there is one, else the first hardware adapter.
std::optional<SummaryAdapter> chooseAdapter(const std::wstring& preferred) {
    const std::vector<AdapterInfo> adapters = enumerateAdapters(false);
    for (const AdapterInfo& adapter : adapters) {
        if (!preferred.empty() && adapter.name == preferred) {
            return summaryOf(adapter);
        }
    }
    if (adapters.empty()) {
        return std::nullopt;
    }
    return summaryOf(adapters.front());
}

SummaryDisplay summaryOf(const DisplayInfo& info) {
    SummaryDisplay out;
    out.width = info.desktopRect.right - info.desktopRect.left;
    out.height = info.desktopRect.bottom - info.desktopRect.top;
    out.refreshHz = static_cast<int32_t>(info.refreshHz);
    out.hdr = info.hdr;
    out.primary = info.primary;
    return out;
}

} // namespace

SystemFacts readSystemFacts(const std::wstring& preferredAdapter) {
    SystemFacts facts;
    facts.adapter = chooseAdapter(preferredAdapter);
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
