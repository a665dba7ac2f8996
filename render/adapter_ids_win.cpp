/*
 * Looks an adapter up in DXGI by LUID and copies out its ids and driver version.
 */
#include "render/adapter_ids.h"

#include "core/com_object.h"

#include <dxgi1_4.h>
#include <windows.h>

namespace vl {

bool platformAdapterIds(uint64_t luid, PlatformAdapterIds& out) {
    // 0 is what luidValue gives for a device without a valid LUID.
    if (luid == 0) {
        return false;
    }
    IDXGIFactory4* factory = nullptr;
    if (FAILED(CreateDXGIFactory1(__uuidof(IDXGIFactory4), reinterpret_cast<void**>(&factory)))) {
        return false;
    }
    LUID key;
    // 0x0000000100000002 splits into LowPart 2 and HighPart 1.
    key.LowPart = static_cast<DWORD>(luid & 0xFFFFFFFFu);
    key.HighPart = static_cast<LONG>(luid >> 32);
    IDXGIAdapter1* adapter = nullptr;
    const bool found = SUCCEEDED(
        factory->EnumAdapterByLuid(key, __uuidof(IDXGIAdapter1), reinterpret_cast<void**>(&adapter)));
    if (found) {
        DXGI_ADAPTER_DESC1 desc{};
        if (SUCCEEDED(adapter->GetDesc1(&desc))) {
            out.subSysId = desc.SubSysId;
            out.revision = desc.Revision;
        }
        LARGE_INTEGER version{};
        // On failure driverVersion keeps its 0 and the caller stays with the version from Vulkan.
        if (SUCCEEDED(adapter->CheckInterfaceSupport(__uuidof(IDXGIDevice), &version))) {
            out.driverVersion = static_cast<uint64_t>(version.QuadPart);
        }
    }
    releaseCom(adapter);
    releaseCom(factory);
    return found;
}

} // namespace vl
