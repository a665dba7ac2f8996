/*
 * Fills one GpuDeviceFacts from a physical device and judges from it whether the renderer can run
 * there. readDeviceFacts clears the struct and runs the readers in a fixed order, because the
 * later ones look at the API version and extension names stored by the earlier ones to decide
 * which structures they may chain into a query. physicalDevices supplies the candidates, and
 * deviceIsCapable looks only at the stored facts, without calling Vulkan. A feature that could not
 * be asked about reads as false, the same as one the device denies.
 */
#include "gpu/device_facts.h"

#include <cstring>

namespace vl {
namespace {

// Uses Vulkan's two-call pattern: the first call gives the count, the second fills the array.
// Names are appended, so facts.extensions must be empty on entry; readDeviceFacts sees to that by
// resetting the struct.
void readExtensions(const VulkanFunctions& fn, VkPhysicalDevice device, GpuDeviceFacts& facts) {
    uint32_t count = 0;
    fn.vkEnumerateDeviceExtensionProperties(device, nullptr, &count, nullptr);
    std::vector<VkExtensionProperties> properties(count);
    fn.vkEnumerateDeviceExtensionProperties(device, nullptr, &count, properties.data());
    for (const VkExtensionProperties& p : properties) {
        facts.extensions.emplace_back(p.extensionName);
    }
}

// Takes the first family whose flags hold both wanted bits. With family 0 compute-only and family
// 1 graphics+compute, queueFamily becomes 1. If none matches, queueFamily keeps kNoQueueFamily,
// which deviceIsCapable rejects.
void readQueueFamily(const VulkanFunctions& fn, VkPhysicalDevice device, GpuDeviceFacts& facts) {
    uint32_t count = 0;
    fn.vkGetPhysicalDeviceQueueFamilyProperties(device, &count, nullptr);
    std::vector<VkQueueFamilyProperties> families(count);
    fn.vkGetPhysicalDeviceQueueFamilyProperties(device, &count, families.data());
    constexpr VkQueueFlags kWanted = VK_QUEUE_GRAPHICS_BIT | VK_QUEUE_COMPUTE_BIT;
    for (uint32_t i = 0; i < count; ++i) {
        if ((families[i].queueFlags & kWanted) == kWanted) {
            facts.queueFamily = i;
            facts.timestampValidBits = families[i].timestampValidBits;
            return;
        }
    }
}

// Needs facts.properties.apiVersion and facts.extensions filled beforehand, since they decide
// whether the subgroup size range may be queried. It then stores the properties again from the
// extended query.
void readProperties(const VulkanFunctions& fn, VkPhysicalDevice device, GpuDeviceFacts& facts) {
    VkPhysicalDeviceSubgroupSizeControlProperties sizeControl{
        VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_SUBGROUP_SIZE_CONTROL_PROPERTIES};
    VkPhysicalDeviceIDProperties ids{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_ID_PROPERTIES};
    facts.subgroup = {VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_SUBGROUP_PROPERTIES};
    ids.pNext = &facts.subgroup;
    // Packed versions compare as plain integers, with major above minor above patch, so any 1.3
    // patch level passes the test against 1.3.0.
    const bool hasSizeControl = facts.properties.apiVersion >= VK_API_VERSION_1_3 ||
                                hasExtension(facts, VK_EXT_SUBGROUP_SIZE_CONTROL_EXTENSION_NAME);
    if (hasSizeControl) {
        facts.subgroup.pNext = &sizeControl;
    }
    // The finished chain is properties, ids, facts.subgroup and, where supported, sizeControl; the
    // single call below fills them all.
    VkPhysicalDeviceProperties2 properties{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PROPERTIES_2};
    properties.pNext = &ids;
    fn.vkGetPhysicalDeviceProperties2(device, &properties);
    // sizeControl is a local, and facts outlives this function and can be copied, so the link must
    // be cut or facts.subgroup would keep a pointer into a dead stack frame.
    facts.subgroup.pNext = nullptr;
    facts.properties = properties.properties;
    // The LUID bytes are copied either way; they mean something only while luidValid is true.
    facts.luidValid = ids.deviceLUIDValid == VK_TRUE;
    std::memcpy(facts.luid, ids.deviceLUID, sizeof facts.luid);
    std::memcpy(facts.uuid, ids.deviceUUID, sizeof facts.uuid);
    // With size control a device may report a range such as 8 to 32. Without it both ends get the
    // one fixed size, so 16 gives 16 to 16.
    facts.subgroupSizeMin = hasSizeControl ? sizeControl.minSubgroupSize : facts.subgroup.subgroupSize;
    facts.subgroupSizeMax = hasSizeControl ? sizeControl.maxSubgroupSize : facts.subgroup.subgroupSize;
}

// Builds one query chain from the structures this device knows, then flattens the answers into
// bools. All structures start zeroed, so those left out of the chain read as VK_FALSE below
// without a further check.
void readFeatures(const VulkanFunctions& fn, VkPhysicalDevice device, GpuDeviceFacts& facts) {
    const bool core12 = facts.properties.apiVersion >= VK_API_VERSION_1_2;
    const bool core13 = facts.properties.apiVersion >= VK_API_VERSION_1_3;
    VkPhysicalDeviceFeatures2 features{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_FEATURES_2};
    VkPhysicalDeviceVulkan11Features v11{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_1_FEATURES};
    VkPhysicalDeviceVulkan12Features v12{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_2_FEATURES};
    VkPhysicalDeviceVulkan13Features v13{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_3_FEATURES};
    VkPhysicalDeviceTimelineSemaphoreFeatures timeline{
        VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_TIMELINE_SEMAPHORE_FEATURES};
    VkPhysicalDeviceRobustness2FeaturesEXT robustness{
        VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_ROBUSTNESS_2_FEATURES_EXT};
    VkPhysicalDeviceShaderImageAtomicInt64FeaturesEXT imageAtomics{
        VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_SHADER_IMAGE_ATOMIC_INT64_FEATURES_EXT};
    VkPhysicalDeviceFragmentShadingRateFeaturesKHR shadingRate{
        VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_FRAGMENT_SHADING_RATE_FEATURES_KHR};
    // chain points at the pNext slot to be filled next. link writes the structure's address there
    // and moves on to that structure's own pNext, so skipped structures leave no gap. A 1.1 device
    // with the timeline and robustness2 extensions gets features, timeline, robustness.
    void** chain = &features.pNext;
    auto link = [&](auto& structure, bool present) {
        if (present) {
            *chain = &structure;
            chain = &structure.pNext;
        }
    };
    // The Vulkan 1.1 feature structure itself belongs to Vulkan 1.2, hence the core12 condition
    // here.
    link(v11, core12);
    link(v12, core12);
    link(v13, core13);
    // From 1.2 on, v12 already carries the timeline flag, so the separate structure is linked only
    // for older devices that offer the extension.
    link(timeline, !core12 && hasExtension(facts, VK_KHR_TIMELINE_SEMAPHORE_EXTENSION_NAME));
    link(robustness, hasExtension(facts, VK_EXT_ROBUSTNESS_2_EXTENSION_NAME));
    link(imageAtomics, hasExtension(facts, VK_EXT_SHADER_IMAGE_ATOMIC_INT64_EXTENSION_NAME));
    link(shadingRate, hasExtension(facts, VK_KHR_FRAGMENT_SHADING_RATE_EXTENSION_NAME));
    fn.vkGetPhysicalDeviceFeatures2(device, &features);

    const VkPhysicalDeviceFeatures& f = features.features;
    facts.shaderInt16 = f.shaderInt16 == VK_TRUE;
    facts.storageImageReadWithoutFormat = f.shaderStorageImageReadWithoutFormat == VK_TRUE;
    facts.storageImageWriteWithoutFormat = f.shaderStorageImageWriteWithoutFormat == VK_TRUE;
    facts.multiDrawIndirect = f.multiDrawIndirect == VK_TRUE;
    facts.drawIndirectFirstInstance = f.drawIndirectFirstInstance == VK_TRUE;
    facts.fragmentStoresAndAtomics = f.fragmentStoresAndAtomics == VK_TRUE;
    facts.vertexStoresAndAtomics = f.vertexPipelineStoresAndAtomics == VK_TRUE;
    facts.timelineSemaphore =
        core12 ? v12.timelineSemaphore == VK_TRUE : timeline.timelineSemaphore == VK_TRUE;
    // Read from the 1.2 structures alone: a 1.1 device reports false here and in the next two
    // facts, even if it offers the matching extensions.
    facts.shaderFloat16 = core12 && v12.shaderFloat16 == VK_TRUE;
    facts.storageBuffer16BitAccess = core12 && v11.storageBuffer16BitAccess == VK_TRUE;
    // Counts as present only when runtime-sized arrays, partially bound bindings and non-uniform
    // sampled-image indexing are all there.
    facts.descriptorIndexing = core12 && v12.runtimeDescriptorArray == VK_TRUE &&
                               v12.descriptorBindingPartiallyBound == VK_TRUE &&
                               v12.shaderSampledImageArrayNonUniformIndexing == VK_TRUE;
    // Below 1.3 no feature structure is chained for this; the presence of the extension decides.
    facts.synchronization2 = core13 ? v13.synchronization2 == VK_TRUE
                                    : hasExtension(facts, VK_KHR_SYNCHRONIZATION_2_EXTENSION_NAME);
    facts.nullDescriptor = robustness.nullDescriptor == VK_TRUE;
    facts.imageInt64Atomics = imageAtomics.shaderImageInt64Atomics == VK_TRUE;
    facts.pipelineShadingRate = shadingRate.pipelineFragmentShadingRate == VK_TRUE;
    facts.attachmentShadingRate = shadingRate.attachmentFragmentShadingRate == VK_TRUE;
}

} // namespace

// Exact, case-sensitive match over the stored names. It gives false for every name until
// readExtensions has run.
bool hasExtension(const GpuDeviceFacts& facts, const char* name) {
    for (const std::string& extension : facts.extensions) {
        if (extension == name) {
            return true;
        }
    }
    return false;
}

// The order matters: the properties give the API version and readExtensions the names, and both
// readProperties and readFeatures depend on them.
void readDeviceFacts(const GpuInstance& instance, VkPhysicalDevice device, GpuDeviceFacts& facts) {
    const VulkanFunctions& fn = instance.fn;
    // Drops what an earlier device left behind, such as its extension names or a queue family
    // index that readQueueFamily would not overwrite when it finds no match.
    facts = GpuDeviceFacts{};
    fn.vkGetPhysicalDeviceProperties(device, &facts.properties);
    readExtensions(fn, device, facts);
    readQueueFamily(fn, device, facts);
    readProperties(fn, device, facts);
    fn.vkGetPhysicalDeviceMemoryProperties(device, &facts.memory);
    readFeatures(fn, device, facts);
}

// Expects facts filled by readDeviceFacts. Default facts fail at once, as their API version is 0.
bool deviceIsCapable(const GpuDeviceFacts& facts) {
    return facts.properties.apiVersion >= VK_API_VERSION_1_1 && facts.queueFamily != kNoQueueFamily &&
           hasExtension(facts, VK_KHR_PUSH_DESCRIPTOR_EXTENSION_NAME) && facts.nullDescriptor &&
           facts.timelineSemaphore;
}

std::vector<VkPhysicalDevice> physicalDevices(const GpuInstance& instance) {
    uint32_t count = 0;
    if (instance.fn.vkEnumeratePhysicalDevices(instance.instance, &count, nullptr) != VK_SUCCESS) {
        return {};
    }
    std::vector<VkPhysicalDevice> devices(count);
    // Only negative results are errors. VK_INCOMPLETE is positive and means that more devices
    // exist than the array holds; those that were returned are still used.
    if (instance.fn.vkEnumeratePhysicalDevices(instance.instance, &count, devices.data()) < 0) {
        return {};
    }
    // The second call may write fewer handles than the first one announced, so the null entries at
    // the tail are cut off.
    devices.resize(count);
    return devices;
}

} // namespace vl
