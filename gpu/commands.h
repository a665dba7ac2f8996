#pragma once
// A command pool with the one primary command buffer recorded from it: the
// allocator and list of one frame slot.

#include "gpu/device.h"

namespace vl {

struct GpuCommands {
    VkCommandPool pool = VK_NULL_HANDLE;
    VkCommandBuffer buffer = VK_NULL_HANDLE;
};

VkResult createGpuCommandPool(const GpuDevice& device, GpuCommands& out);
VkResult allocateGpuCommandBuffer(const GpuDevice& device, GpuCommands& commands);
// Resets the pool (so the buffer) and begins recording for one submission.
VkResult beginGpuCommands(const GpuDevice& device, const GpuCommands& commands);
// Frees the buffer with the pool.
void destroyGpuCommands(const GpuDevice& device, GpuCommands& commands);

} // namespace vl
