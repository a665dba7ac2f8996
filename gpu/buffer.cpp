/*
 * Creates a buffer in fixed steps: create the handle, find a memory type that suits both the
 * buffer and the heap, allocate, bind, and map where the processor needs access. The work is done
 * on a local GpuBuffer, and a failure after the first step goes through destroyGpuBuffer, which
 * copes with a half-built one.
 */
#include "gpu/buffer.h"

#include <algorithm>

namespace vl {

VkResult createGpuBuffer(const GpuDevice& device, uint64_t size, GpuHeap heap, uint32_t initialState,
                         GpuBuffer& out) {
    const VulkanFunctions& fn = *device.fn;
    GpuBuffer buffer;
    VkBufferCreateInfo info{VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO};
    // Vulkan refuses a size of zero, so the minimum also covers empty requests. A request for 100
    // bytes creates 256, while byteSize below still records 100.
    info.size = std::max<uint64_t>(size, 256);
    info.usage = kGpuBufferUsage;
    info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    VkResult result = fn.vkCreateBuffer(device.device, &info, nullptr, &buffer.resource);
    if (result != VK_SUCCESS) {
        return result;
    }
    VkMemoryRequirements requirements{};
    fn.vkGetBufferMemoryRequirements(device.device, buffer.resource, &requirements);
    const int32_t type = findMemoryType(device.facts.memory, requirements.memoryTypeBits, heap);
    VkMemoryAllocateInfo allocate{VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO};
    allocate.allocationSize = requirements.size;
    allocate.memoryTypeIndex = static_cast<uint32_t>(type);
    // A negative type means no memory type fits. The allocation is then skipped, so the index cast
    // from it above is never used.
    result = type < 0 ? VK_ERROR_OUT_OF_DEVICE_MEMORY
                      : fn.vkAllocateMemory(device.device, &allocate, nullptr, &buffer.memory);
    if (result == VK_SUCCESS) {
        result = fn.vkBindBufferMemory(device.device, buffer.resource, buffer.memory, 0);
    }
    if (result == VK_SUCCESS && heap != GpuHeap::Default) {
        result = fn.vkMapMemory(device.device, buffer.memory, 0, VK_WHOLE_SIZE, 0, &buffer.mapped);
    }
    if (result != VK_SUCCESS) {
        destroyGpuBuffer(device, buffer);
        return result;
    }
    buffer.state = initialState;
    buffer.byteSize = size;
    out = buffer;
    return VK_SUCCESS;
}

void destroyGpuBuffer(const GpuDevice& device, GpuBuffer& buffer) {
    if (buffer.resource != VK_NULL_HANDLE) {
        device.fn->vkDestroyBuffer(device.device, buffer.resource, nullptr);
    }
    if (buffer.memory != VK_NULL_HANDLE) {
        device.fn->vkFreeMemory(device.device, buffer.memory, nullptr); // also unmaps
    }
    // Cleared handles make a second call do nothing. The state, the slots and byteSize keep their
    // old values.
    buffer.resource = VK_NULL_HANDLE;
    buffer.memory = VK_NULL_HANDLE;
    buffer.mapped = nullptr;
}

} // namespace vl
