#pragma once
// The graphics adapters of the machine (Vulkan physical devices), the choice
// of the one the show runs on, and the two texts that identify an adapter in
// calibrations and benchmark records: the GPU key and the driver text.

#include "gpu/instance.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vl {

// A physical device together with the instance it belongs to; copies share
// the instance, which lives until the last copy is gone.
struct AdapterHandle {
    std::shared_ptr<GpuInstance> instance;
    VkPhysicalDevice device = VK_NULL_HANDLE;
    uint8_t uuid[VK_UUID_SIZE] = {}; // finds the same device in another instance
};

struct AdapterInfo {
    std::wstring name;
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;
    uint32_t subSysId = 0;
    uint32_t revision = 0;
    uint64_t luid = 0;
    uint64_t dedicatedVideoMemory = 0;
    uint64_t dedicatedSystemMemory = 0;
    uint64_t sharedSystemMemory = 0;
    bool isSoftware = false;    // a CPU device (lavapipe): the software adapter
    uint64_t driverVersion = 0; // four 16-bit parts, most significant first
    bool d3d12Capable = false;  // the renderer can create its device on it
    AdapterHandle adapter;
};

// Every adapter, discrete before integrated before others; CPU devices only
// with `includeSoftware`. Empty when Vulkan is missing.
std::vector<AdapterInfo> enumerateAdapters(bool includeSoftware);

// Fills `out` and returns true, or returns false and leaves `out` alone.
bool selectAdapter(const std::wstring& requestedName, bool useWarp, AdapterInfo& out);

// The selection rule on a list in preference order: the first capable adapter
// of exactly that name, else the first capable one.
bool selectFromList(const std::vector<AdapterInfo>& adapters, const std::wstring& requestedName,
                    AdapterInfo& out);

std::wstring vendorName(const AdapterInfo& adapter);
// "%04x:%04x:%08x:%02x" of vendor, device, subsystem and revision.
std::string formatGpuKey(const AdapterInfo& adapter);
// "%u.%u.%u.%u" of the four parts of driverVersion.
std::wstring formatDriverVersion(const AdapterInfo& adapter);

// Vulkan's 32-bit driver version in the four-part form: NVIDIA's 10.8.8.6-bit
// layout, else major.minor.patch.0 of the standard encoding.
uint64_t driverVersionFromVulkan(uint32_t vendorId, uint32_t vulkanVersion);

} // namespace vl
