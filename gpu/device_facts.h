#pragma once
// What a physical device tells about itself, read once: properties, the
// features and extensions the program asks about, its memory heaps and the
// queue family it would use. Plain data; read on any thread.

#include "gpu/instance.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vl {

inline constexpr uint32_t kNoQueueFamily = 0xFFFFFFFFu;

struct GpuDeviceFacts {
    VkPhysicalDeviceProperties properties{};
    VkPhysicalDeviceSubgroupProperties subgroup{};
    uint32_t subgroupSizeMin = 0; // from subgroup-size control, else the fixed size
    uint32_t subgroupSizeMax = 0;
    bool luidValid = false;
    uint8_t luid[VK_LUID_SIZE] = {};
    uint8_t uuid[VK_UUID_SIZE] = {};
    VkPhysicalDeviceMemoryProperties memory{};
    std::vector<std::string> extensions;
    uint32_t queueFamily = kNoQueueFamily; // first family with graphics and compute
    uint32_t timestampValidBits = 0;

    // Features the program enables or reports.
    bool timelineSemaphore = false;
    bool nullDescriptor = false;
    bool shaderFloat16 = false;
    bool shaderInt16 = false;
    bool storageBuffer16BitAccess = false;
    bool storageImageReadWithoutFormat = false;
    bool descriptorIndexing = false;
    bool synchronization2 = false;
    bool imageInt64Atomics = false;
    bool pipelineShadingRate = false;
    bool attachmentShadingRate = false;
    bool multiDrawIndirect = false;
    bool drawIndirectFirstInstance = false;
    bool fragmentStoresAndAtomics = false;
    bool vertexStoresAndAtomics = false;
    bool storageImageWriteWithoutFormat = false;
};

void readDeviceFacts(const GpuInstance& instance, VkPhysicalDevice device, GpuDeviceFacts& facts);

bool hasExtension(const GpuDeviceFacts& facts, const char* name);

// Everything the renderer needs: Vulkan 1.1, one graphics+compute queue,
// push descriptors, null descriptors and timeline semaphores.
bool deviceIsCapable(const GpuDeviceFacts& facts);

std::vector<VkPhysicalDevice> physicalDevices(const GpuInstance& instance);

} // namespace vl
