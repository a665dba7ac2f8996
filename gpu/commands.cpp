/*
 * Manages a command pool and its one command buffer. The pool is created first and the buffer
 * allocated from it; beginGpuCommands then starts each new recording, and destroyGpuCommands ends
 * the pair. Failed creation or allocation leaves a null handle.
 */
#include "gpu/commands.h"

namespace vl {

VkResult createGpuCommandPool(const GpuDevice& device, GpuCommands& out) {
    VkCommandPoolCreateInfo info{VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO};
    info.flags = VK_COMMAND_POOL_CREATE_TRANSIENT_BIT;
    info.queueFamilyIndex = device.facts.queueFamily;
    const VkResult result = device.fn->vkCreateCommandPool(device.device, &info, nullptr, &out.pool);
    if (result != VK_SUCCESS) {
        out.pool = VK_NULL_HANDLE;
    }
    return result;
}

VkResult allocateGpuCommandBuffer(const GpuDevice& device, GpuCommands& commands) {
    VkCommandBufferAllocateInfo info{VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO};
    info.commandPool = commands.pool;
    info.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
    info.commandBufferCount = 1;
    const VkResult result = device.fn->vkAllocateCommandBuffers(device.device, &info, &commands.buffer);
    if (result != VK_SUCCESS) {
        commands.buffer = VK_NULL_HANDLE;
    }
    return result;
}

VkResult beginGpuCommands(const GpuDevice& device, const GpuCommands& commands) {
    // The pool is created without the flag for resetting single buffers, so the whole pool is
    // reset. The device must have finished the previous submission by then, since a pending
    // command buffer may not be reset.
    const VkResult result = device.fn->vkResetCommandPool(device.device, commands.pool, 0);
    if (result != VK_SUCCESS) {
        return result;
    }
    VkCommandBufferBeginInfo begin{VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO};
    // Each recording is submitted once and then recorded anew.
    begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
    return device.fn->vkBeginCommandBuffer(commands.buffer, &begin);
}

void destroyGpuCommands(const GpuDevice& device, GpuCommands& commands) {
    if (commands.pool != VK_NULL_HANDLE) {
        device.fn->vkDestroyCommandPool(device.device, commands.pool, nullptr);
    }
    commands.pool = VK_NULL_HANDLE;
    commands.buffer = VK_NULL_HANDLE;
}

} // namespace vl
