#pragma once
// A buffer with its own memory, its tracked state and the view slots the
// renderer gave it. Plain data: destroyGpuBuffer releases it; copies share the
// handles, so exactly one owner destroys.

#include "gpu/device.h"
#include "gpu/memory.h"

#include <cstdint>

namespace vl {

inline constexpr uint32_t kNoSlot = 0xFFFFFFFFu;

struct GpuBuffer {
    VkBuffer resource = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    void* mapped = nullptr; // upload and readback buffers stay mapped for their life
    uint32_t state = 0;     // GpuState at the end of the commands recorded so far
    uint32_t srvSlot = kNoSlot;
    uint32_t uavSlot = kNoSlot;
    uint64_t byteSize = 0; // the size asked for; the buffer holds at least 256 bytes
};

// Every use a buffer of the renderer may have: storage, uniform, indirect
// arguments, index data, and both ends of a copy.
inline constexpr VkBufferUsageFlags kGpuBufferUsage =
    VK_BUFFER_USAGE_STORAGE_BUFFER_BIT | VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT |
    VK_BUFFER_USAGE_INDIRECT_BUFFER_BIT | VK_BUFFER_USAGE_INDEX_BUFFER_BIT |
    VK_BUFFER_USAGE_TRANSFER_SRC_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT;

// Creates a buffer of max(size, 256) bytes in `heap` (mapped unless Default).
// On failure `out` keeps no handles.
VkResult createGpuBuffer(const GpuDevice& device, uint64_t size, GpuHeap heap, uint32_t initialState,
                         GpuBuffer& out);
void destroyGpuBuffer(const GpuDevice& device, GpuBuffer& buffer);

} // namespace vl
