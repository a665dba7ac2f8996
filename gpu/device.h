#pragma once
// The logical device on one physical device with its single graphics+compute
// queue. Owned by one renderer and used on its thread.

#include "gpu/device_facts.h"

#include <memory>

namespace vl {

struct GpuDevice {
    std::shared_ptr<GpuInstance> instance; // keeps the function table alive
    const VulkanFunctions* fn = nullptr;
    VkPhysicalDevice physical = VK_NULL_HANDLE;
    GpuDeviceFacts facts;
    VkDevice device = VK_NULL_HANDLE;
    VkQueue queue = VK_NULL_HANDLE;
    // Device extension entry points, taken from the device itself.
    PFN_vkCmdPushDescriptorSetKHR cmdPushDescriptorSet = nullptr;
};

// Creates the device with push descriptors, null descriptors, timeline
// semaphores and the optional features later programs use where offered.
VkResult createGpuDevice(std::shared_ptr<GpuInstance> instance, VkPhysicalDevice physical, GpuDevice& out);
void destroyGpuDevice(GpuDevice& device);

} // namespace vl
