/*
 * Looks up the format query through the instance on each call and answers false when the device
 * has no instance or the entry point is missing.
 */
#include "gpu/format_support.h"

namespace vl {

bool formatHasFeatures(const GpuDevice& device, VkFormat format, VkFormatFeatureFlags features) {
    if (device.instance == nullptr) {
        return false;
    }
    const GpuInstance& instance = *device.instance;
    auto query = reinterpret_cast<PFN_vkGetPhysicalDeviceFormatProperties>(
        instance.fn.vkGetInstanceProcAddr(instance.instance, "vkGetPhysicalDeviceFormatProperties"));
    if (query == nullptr) {
        return false;
    }
    VkFormatProperties properties{};
    query(device.physical, format, &properties);
    // All requested bits must be present; asking for sampled and storage on a format with only
    // sampled gives false.
    return (properties.optimalTilingFeatures & features) == features;
}

} // namespace vl
