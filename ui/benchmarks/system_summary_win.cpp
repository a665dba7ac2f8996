/*
 * Reads the machine's facts straight from Windows and the processor: DXGI for the cards, CPUID for
 * the processor name, and Win32 calls for cores, memory and monitors. readSystemFacts calls the
 * helpers one after another, and they fill separate fields of one SystemFacts. A query that fails
 * leaves its fields at their defaults, so the caller gets a partial result instead of an error.
 */
#include "ui/benchmarks/system_summary.h"

#include <cpuid.h>
#include <dxgi1_6.h>
#include <windows.h>

#include <cstring>
#include <memory>

namespace vl {
namespace {

// Lets unique_ptr own a COM reference: the pointer is taken over without AddRef and released once
// at the end of its scope.
template <typename T> struct ComRelease {
    void operator()(T* object) const {
        if (object != nullptr) {
            object->Release();
        }
    }
};
template <typename T> using ComPtr = std::unique_ptr<T, ComRelease<T>>;

SummaryAdapter summaryOf(IDXGIAdapter1* adapter, const DXGI_ADAPTER_DESC1& desc) {
    SummaryAdapter out;
    out.name = desc.Description;
    out.vendorId = desc.VendorId;
    out.deviceId = desc.DeviceId;
    out.subSysId = desc.SubSysId;
    out.revision = desc.Revision;
    out.dedicatedVideoMemory = desc.DedicatedVideoMemory;
    out.isSoftware = (desc.Flags & DXGI_ADAPTER_FLAG_SOFTWARE) != 0;
    // The driver version comes back as four 16-bit parts in one 64-bit number, highest first. When
    // the query fails the version stays 0.0.0.0.
    LARGE_INTEGER version{};
    if (SUCCEEDED(adapter->CheckInterfaceSupport(__uuidof(IDXGIDevice), &version))) {
        const auto v = static_cast<uint64_t>(version.QuadPart);
        out.driverVersion[0] = static_cast<uint16_t>(v >> 48);
        out.driverVersion[1] = static_cast<uint16_t>(v >> 32);
        out.driverVersion[2] = static_cast<uint16_t>(v >> 16);
        out.driverVersion[3] = static_cast<uint16_t>(v);
    }
    return out;
}

// The hardware adapters in high-performance order where the system offers
// that order, else in enumeration order.
std::vector<SummaryAdapter> hardwareAdapters() {
    std::vector<SummaryAdapter> adapters;
    IDXGIFactory1* rawFactory = nullptr;
    if (FAILED(CreateDXGIFactory1(__uuidof(IDXGIFactory1), reinterpret_cast<void**>(&rawFactory)))) {
        return adapters;
    }
    ComPtr<IDXGIFactory1> factory(rawFactory);
    IDXGIFactory6* rawFactory6 = nullptr;
    // The result is not checked because a failure leaves the pointer null, and the null selects
    // the plain enumeration below.
    factory->QueryInterface(__uuidof(IDXGIFactory6), reinterpret_cast<void**>(&rawFactory6));
    ComPtr<IDXGIFactory6> factory6(rawFactory6);
    for (UINT i = 0;; ++i) {
        IDXGIAdapter1* raw = nullptr;
        const HRESULT found = factory6 ? factory6->EnumAdapterByGpuPreference(
                                             i, DXGI_GPU_PREFERENCE_HIGH_PERFORMANCE, __uuidof(IDXGIAdapter1),
                                             reinterpret_cast<void**>(&raw))
                                       : factory->EnumAdapters1(i, &raw);
        // Running past the last adapter is reported as a failure, which is the normal end of this
        // loop.
        if (FAILED(found) || raw == nullptr) {
            break;
        }
        ComPtr<IDXGIAdapter1> adapter(raw);
        DXGI_ADAPTER_DESC1 desc{};
        if (SUCCEEDED(adapter->GetDesc1(&desc)) && (desc.Flags & DXGI_ADAPTER_FLAG_SOFTWARE) == 0) {
            adapters.push_back(summaryOf(adapter.get(), desc));
        }
    }
    return adapters;
}

std::optional<SummaryAdapter> chooseAdapter(const std::wstring& preferred) {
    std::vector<SummaryAdapter> adapters = hardwareAdapters();
    // The name must match exactly, and the first of several equal names wins. An empty or unknown
    // name falls back to the front of the list.
    for (const SummaryAdapter& adapter : adapters) {
        if (!preferred.empty() && adapter.name == preferred) {
            return adapter;
        }
    }
    if (adapters.empty()) {
        return std::nullopt;
    }
    return adapters.front();
}

std::wstring processorBrand() {
    unsigned regs[12] = {};
    // The highest extended leaf is checked first because the brand string fills the three leaves
    // 0x80000002 to 0x80000004.
    unsigned highest = __get_cpuid_max(0x80000000u, nullptr);
    if (highest < 0x80000004u) {
        return std::wstring();
    }
    for (unsigned i = 0; i < 3; ++i) {
        __get_cpuid(0x80000002u + i, &regs[i * 4], &regs[i * 4 + 1], &regs[i * 4 + 2], &regs[i * 4 + 3]);
    }
    // Three leaves of four 4-byte registers are 48 bytes; the 49th stays zero and ends the string
    // even when the processor fills the rest.
    char brand[49] = {};
    std::memcpy(brand, regs, 48);
    std::wstring text;
    for (const char* c = brand; *c != '\0'; ++c) {
        text += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    }
    // Brand strings may be padded with spaces on either side; one of spaces only becomes empty.
    const size_t first = text.find_first_not_of(L' ');
    const size_t last = text.find_last_not_of(L' ');
    return first == std::wstring::npos ? std::wstring() : text.substr(first, last - first + 1);
}

void countProcessors(SystemFacts& facts) {
    DWORD length = 0;
    // The first call has no buffer and fails on purpose, only to report the size needed.
    GetLogicalProcessorInformationEx(RelationProcessorCore, nullptr, &length);
    std::vector<unsigned char> buffer(length);
    if (length == 0 ||
        !GetLogicalProcessorInformationEx(
            RelationProcessorCore, reinterpret_cast<SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX*>(buffer.data()),
            &length)) {
        return;
    }
    // The entries vary in length, so the walk advances by the Size of the entry, and a zero Size
    // would never end it.
    for (DWORD at = 0; at < length;) {
        const auto* info =
            reinterpret_cast<const SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX*>(buffer.data() + at);
        if (info->Size == 0) {
            break;
        }
        ++facts.physicalCores;
        // One entry is one physical core. Its mask has a bit per logical processor, so a core with
        // two threads adds 1 and 2.
        for (WORD g = 0; g < info->Processor.GroupCount; ++g) {
            facts.logicalProcessors += __builtin_popcountll(info->Processor.GroupMask[g].Mask);
        }
        at += info->Size;
    }
}

BOOL CALLBACK addDisplay(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    auto* displays = reinterpret_cast<std::vector<SummaryDisplay>*>(data);
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) {
        // TRUE continues the enumeration, so a monitor that cannot be read is skipped and the
        // others still count.
        return TRUE;
    }
    SummaryDisplay display;
    display.width = info.rcMonitor.right - info.rcMonitor.left;
    display.height = info.rcMonitor.bottom - info.rcMonitor.top;
    display.primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    if (EnumDisplaySettingsW(info.szDevice, ENUM_CURRENT_SETTINGS, &mode)) {
        display.refreshHz = static_cast<int32_t>(mode.dmDisplayFrequency);
    }
    displays->push_back(display);
    return TRUE;
}

} // namespace

SystemFacts readSystemFacts(const std::wstring& preferredAdapter) {
    SystemFacts facts;
    facts.adapter = chooseAdapter(preferredAdapter);
    facts.cpuName = processorBrand();
    countProcessors(facts);
    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof memory;
    if (GlobalMemoryStatusEx(&memory)) {
        facts.totalMemory = memory.ullTotalPhys;
    }
    // The vector's address travels through LPARAM. The enumeration calls addDisplay before it
    // returns, so the pointer to the local facts stays valid.
    EnumDisplayMonitors(nullptr, nullptr, addDisplay, reinterpret_cast<LPARAM>(&facts.displays));
    return facts;
}

} // namespace vl
