/*
 * Lists the Vulkan physical devices as AdapterInfo records, picks one of them, and formats their
 * ids and versions. enumerateAdapters builds a record per device with adapterFromDevice, sorts by
 * preferenceRank and then drops software devices unless asked for them. selectAdapter works on
 * that list, so its order decides which adapter is the default. Each record shares ownership of
 * the instance, which keeps its device handle valid after the list is gone.
 */
#include "render/adapters.h"

#include "core/text.h"
#include "gpu/device_facts.h"
#include "render/adapter_ids.h"

#include <algorithm>
#include <cstring>

namespace vl {
namespace {

// Lower is preferred: what a high-performance preference would list first.
int preferenceRank(VkPhysicalDeviceType type) {
    switch (type) {
    case VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU:
        return 0;
    case VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU:
        return 1;
    case VK_PHYSICAL_DEVICE_TYPE_VIRTUAL_GPU:
        return 2;
    case VK_PHYSICAL_DEVICE_TYPE_CPU:
        return 4;
    // Devices of another or unknown type come after the known GPU types but still ahead of a CPU
    // device.
    default:
        return 3;
    }
}

uint64_t luidValue(const GpuDeviceFacts& facts) {
    if (!facts.luidValid) {
        return 0;
    }
    uint64_t value = 0;
    // The LUID arrives as bytes, so it is copied in native byte order; the Windows lookup splits
    // the value into its two halves again.
    std::memcpy(&value, facts.luid, sizeof value);
    return value;
}

// Integrated and CPU devices have no memory of their own: all their heaps
// are system memory shared with the processor.
void fillMemorySizes(const GpuDeviceFacts& facts, AdapterInfo& info) {
    const VkPhysicalDeviceType type = facts.properties.deviceType;
    const bool sharesSystemMemory =
        type == VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU || type == VK_PHYSICAL_DEVICE_TYPE_CPU;
    for (uint32_t i = 0; i < facts.memory.memoryHeapCount; ++i) {
        const VkMemoryHeap& heap = facts.memory.memoryHeaps[i];
        const bool local = (heap.flags & VK_MEMORY_HEAP_DEVICE_LOCAL_BIT) != 0;
        if (local && !sharesSystemMemory) {
            // Heaps of one kind add up: a discrete card with an 8 GiB local and a 16 GiB other
            // heap gets 8 GiB dedicated and 16 GiB shared. On an integrated GPU all 24 GiB would
            // be shared.
            info.dedicatedVideoMemory += heap.size;
        } else {
            info.sharedSystemMemory += heap.size;
        }
    }
}

AdapterInfo adapterFromDevice(const std::shared_ptr<GpuInstance>& instance, VkPhysicalDevice device) {
    GpuDeviceFacts facts;
    readDeviceFacts(*instance, device, facts);
    AdapterInfo info;
    info.name = toWide(facts.properties.deviceName);
    info.vendorId = facts.properties.vendorID;
    info.deviceId = facts.properties.deviceID;
    info.luid = luidValue(facts);
    fillMemorySizes(facts, info);
    info.isSoftware = facts.properties.deviceType == VK_PHYSICAL_DEVICE_TYPE_CPU;
    // Set first as a fallback; the platform's own version replaces it below when that one could be
    // read.
    info.driverVersion = driverVersionFromVulkan(info.vendorId, facts.properties.driverVersion);
    PlatformAdapterIds ids;
    if (platformAdapterIds(info.luid, ids)) {
        info.subSysId = ids.subSysId;
        info.revision = ids.revision;
        if (ids.driverVersion != 0) {
            info.driverVersion = ids.driverVersion;
        }
    }
    info.d3d12Capable = deviceIsCapable(facts);
    info.adapter.instance = instance;
    info.adapter.device = device;
    std::memcpy(info.adapter.uuid, facts.uuid, sizeof info.adapter.uuid);
    return info;
}

struct RankedAdapter {
    int rank;
    AdapterInfo info;
};

} // namespace

std::vector<AdapterInfo> enumerateAdapters(bool includeSoftware) {
    std::wstring error;
    const std::shared_ptr<GpuInstance> instance = sharedGpuInstance(error);
    if (instance == nullptr) {
        // A failure to get the instance looks the same to the caller as a machine without
        // adapters, since the reason in `error` is not passed on.
        return {};
    }
    std::vector<RankedAdapter> ranked;
    for (VkPhysicalDevice device : physicalDevices(*instance)) {
        VkPhysicalDeviceProperties properties{};
        instance->fn.vkGetPhysicalDeviceProperties(device, &properties);
        ranked.push_back({preferenceRank(properties.deviceType), adapterFromDevice(instance, device)});
    }
    // The sort must be stable, so that devices of equal rank keep the order in which Vulkan listed
    // them.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const RankedAdapter& a, const RankedAdapter& b) { return a.rank < b.rank; });
    std::vector<AdapterInfo> adapters;
    for (RankedAdapter& entry : ranked) {
        if (!entry.info.isSoftware || includeSoftware) {
            // Moves the record out, so `ranked` must not be read after this loop.
            adapters.push_back(std::move(entry.info));
        }
    }
    return adapters;
}

// The name must match exactly, and the first capable match wins. An unknown name, or one whose
// adapter is not capable, falls back to the first capable adapter in list order. When there is
// none, `out` is left untouched.
bool selectFromList(const std::vector<AdapterInfo>& adapters, const std::wstring& requestedName,
                    AdapterInfo& out) {
    if (!requestedName.empty()) {
        for (const AdapterInfo& adapter : adapters) {
            if (adapter.name == requestedName && adapter.d3d12Capable) {
                out = adapter;
                return true;
            }
        }
    }
    for (const AdapterInfo& adapter : adapters) {
        if (adapter.d3d12Capable) {
            out = adapter;
            return true;
        }
    }
    return false;
}

// With useWarp the requested name is ignored, and the result is false when no CPU device is
// listed.
bool selectAdapter(const std::wstring& requestedName, bool useWarp, AdapterInfo& out) {
    if (!useWarp) {
        return selectFromList(enumerateAdapters(false), requestedName, out);
    }
    // The software adapter: the first CPU device, taken like a fallback
    // device with only its name, ids, LUID and shared memory.
    for (const AdapterInfo& adapter : enumerateAdapters(true)) {
        if (adapter.isSoftware) {
            AdapterInfo software;
            software.name = adapter.name;
            software.vendorId = adapter.vendorId;
            software.deviceId = adapter.deviceId;
            software.luid = adapter.luid;
            // Fields not copied here, such as the driver version and dedicated memory, keep their
            // defaults.
            software.sharedSystemMemory = adapter.sharedSystemMemory;
            software.isSoftware = true;
            software.d3d12Capable = true;
            software.adapter = adapter.adapter;
            out = std::move(software);
            return true;
        }
    }
    return false;
}

std::wstring vendorName(const AdapterInfo& adapter) {
    switch (adapter.vendorId) {
    case 0x1002:
    case 0x1022:
        return L"AMD";
    case 0x10DE:
        return L"NVIDIA";
    case 0x13B5:
        return L"ARM";
    case 0x1414:
        return L"Microsoft";
    case 0x5143:
        return L"Qualcomm";
    case 0x8086:
        return L"Intel";
    default:
        // An id outside the table still gives a usable label, for example "vendor 0x0042".
        return formatWide(L"vendor 0x%04X", adapter.vendorId);
    }
}

std::string formatGpuKey(const AdapterInfo& adapter) {
    // Zero-padded lowercase hex keeps the key at a fixed width: vendor 0x8086, device 0x12,
    // subsystem 0 and revision 1 give 8086:0012:00000000:01.
    return formatNarrow("%04x:%04x:%08x:%02x", adapter.vendorId, adapter.deviceId, adapter.subSysId,
                        adapter.revision);
}

std::wstring formatDriverVersion(const AdapterInfo& adapter) {
    const uint64_t v = adapter.driverVersion;
    // The version holds four 16-bit parts, the highest printed first.
    return formatWide(L"%u.%u.%u.%u", static_cast<unsigned>((v >> 48) & 0xFFFF),
                      static_cast<unsigned>((v >> 32) & 0xFFFF), static_cast<unsigned>((v >> 16) & 0xFFFF),
                      static_cast<unsigned>(v & 0xFFFF));
}

uint64_t driverVersionFromVulkan(uint32_t vendorId, uint32_t vulkanVersion) {
    uint64_t parts[4] = {};
    // NVIDIA packs its version as 10, 8, 8 and 6 bits instead of the Vulkan layout: 8438021
    // unpacks to 2, 3, 4 and 5. Other vendors are read with the Vulkan macros and leave the fourth
    // part 0.
    if (vendorId == 0x10DE) {
        parts[0] = vulkanVersion >> 22;
        parts[1] = (vulkanVersion >> 14) & 0xFF;
        parts[2] = (vulkanVersion >> 6) & 0xFF;
        parts[3] = vulkanVersion & 0x3F;
    } else {
        parts[0] = VK_API_VERSION_MAJOR(vulkanVersion);
        parts[1] = VK_API_VERSION_MINOR(vulkanVersion);
        parts[2] = VK_API_VERSION_PATCH(vulkanVersion);
    }
    // Each part has at most 12 bits, so it fits its 16-bit field, and formatDriverVersion can
    // split the value the same way as one read from DXGI.
    return (parts[0] << 48) | (parts[1] << 32) | (parts[2] << 16) | parts[3];
}

} // namespace vl
