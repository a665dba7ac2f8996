/*
 * Opens a logical device with one queue on a chosen physical device. createGpuDevice reads the
 * device's facts, turns away one that is not capable, and then enables features and extensions
 * according to those facts and the API version. The GpuDevice keeps a share of the instance,
 * because its function table lives inside it. Failures return early with the output partly filled,
 * and destroyGpuDevice releases whatever was reached.
 */
#include "gpu/device.h"

#include <vector>

namespace vl {
namespace {

std::vector<const char*> deviceExtensions(const GpuDeviceFacts& facts, bool surfaces) {
    std::vector<const char*> names = {VK_KHR_PUSH_DESCRIPTOR_EXTENSION_NAME,
                                      VK_EXT_ROBUSTNESS_2_EXTENSION_NAME};
    // Timeline semaphores became core in Vulkan 1.2, so a 1.1 device needs the extension and a 1.2
    // device does not.
    if (facts.properties.apiVersion < VK_API_VERSION_1_2) {
        names.push_back(VK_KHR_TIMELINE_SEMAPHORE_EXTENSION_NAME);
    }
    if (surfaces && hasExtension(facts, VK_KHR_SWAPCHAIN_EXTENSION_NAME)) {
        names.push_back(VK_KHR_SWAPCHAIN_EXTENSION_NAME);
    }
    return names;
}

} // namespace

VkResult createGpuDevice(std::shared_ptr<GpuInstance> instance, VkPhysicalDevice physical, GpuDevice& out) {
    out.instance = std::move(instance);
    out.fn = &out.instance->fn;
    out.physical = physical;
    readDeviceFacts(*out.instance, physical, out.facts);
    const GpuDeviceFacts& facts = out.facts;
    if (!deviceIsCapable(facts)) {
        return VK_ERROR_FEATURE_NOT_PRESENT;
    }
    const bool core12 = facts.properties.apiVersion >= VK_API_VERSION_1_2;

    VkPhysicalDeviceFeatures2 features{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_FEATURES_2};
    // The optional features are copied from what the device reports, because vkCreateDevice fails
    // when asked for one that is unsupported.
    features.features.shaderInt16 = facts.shaderInt16;
    features.features.shaderStorageImageReadWithoutFormat = facts.storageImageReadWithoutFormat;
    features.features.shaderStorageImageWriteWithoutFormat = facts.storageImageWriteWithoutFormat;
    features.features.multiDrawIndirect = facts.multiDrawIndirect;
    features.features.drawIndirectFirstInstance = facts.drawIndirectFirstInstance;
    features.features.fragmentStoresAndAtomics = facts.fragmentStoresAndAtomics;
    features.features.vertexPipelineStoresAndAtomics = facts.vertexStoresAndAtomics;
    VkPhysicalDeviceVulkan11Features v11{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_1_FEATURES};
    v11.storageBuffer16BitAccess = facts.storageBuffer16BitAccess;
    VkPhysicalDeviceVulkan12Features v12{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_2_FEATURES};
    v12.timelineSemaphore = VK_TRUE;
    v12.shaderFloat16 = facts.shaderFloat16;
    VkPhysicalDeviceTimelineSemaphoreFeatures timeline{
        VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_TIMELINE_SEMAPHORE_FEATURES};
    timeline.timelineSemaphore = VK_TRUE;
    VkPhysicalDeviceRobustness2FeaturesEXT robustness{
        VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_ROBUSTNESS_2_FEATURES_EXT};
    robustness.nullDescriptor = VK_TRUE;
    // The chain is robustness, v11, v12 from Vulkan 1.2 on, and robustness, timeline below it. The
    // two must not be mixed: the specification forbids chaining the 1.2 structure together with
    // the separate timeline one, and older devices do not know the 1.1 and 1.2 structures.
    features.pNext = &robustness;
    if (core12) {
        robustness.pNext = &v11;
        v11.pNext = &v12;
    } else {
        robustness.pNext = &timeline;
    }

    const float priority = 1.0f;
    VkDeviceQueueCreateInfo queue{VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO};
    queue.queueFamilyIndex = facts.queueFamily;
    queue.queueCount = 1;
    queue.pQueuePriorities = &priority;
    const std::vector<const char*> extensions = deviceExtensions(facts, out.instance->surfaceSupport);
    VkDeviceCreateInfo info{VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO};
    // The features travel in the pNext chain, so pEnabledFeatures has to stay null.
    info.pNext = &features;
    info.queueCreateInfoCount = 1;
    info.pQueueCreateInfos = &queue;
    info.enabledExtensionCount = static_cast<uint32_t>(extensions.size());
    info.ppEnabledExtensionNames = extensions.data();
    const VkResult result = out.fn->vkCreateDevice(physical, &info, nullptr, &out.device);
    if (result != VK_SUCCESS) {
        out.device = VK_NULL_HANDLE;
        return result;
    }
    out.fn->vkGetDeviceQueue(out.device, facts.queueFamily, 0, &out.queue);
    out.cmdPushDescriptorSet = reinterpret_cast<PFN_vkCmdPushDescriptorSetKHR>(
        out.fn->vkGetDeviceProcAddr(out.device, "vkCmdPushDescriptorSetKHR"));
    // The device already exists here and stays in the output, so the caller still has to call
    // destroyGpuDevice after this error.
    if (out.cmdPushDescriptorSet == nullptr) {
        return VK_ERROR_EXTENSION_NOT_PRESENT;
    }
    return VK_SUCCESS;
}

void destroyGpuDevice(GpuDevice& device) {
    if (device.device != VK_NULL_HANDLE) {
        device.fn->vkDestroyDevice(device.device, nullptr);
    }
    device.device = VK_NULL_HANDLE;
    device.queue = VK_NULL_HANDLE;
    device.cmdPushDescriptorSet = nullptr;
    // Released last: fn points into the instance, and the device has to be destroyed while its
    // instance is alive. A repeated call finds a null device and does not touch fn.
    device.instance.reset();
}

} // namespace vl
