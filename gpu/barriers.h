#pragma once
// Batched barriers: transitions of a whole buffer or image between two
// tracked states, and the global barrier that orders all UAV accesses.
// Recorded as one vkCmdPipelineBarrier.

#include "gpu/device.h"

#include <cstdint>
#include <vector>

namespace vl {

enum class GpuBarrierKind { Transition, Uav };

struct GpuBarrier {
    GpuBarrierKind kind = GpuBarrierKind::Transition;
    VkBuffer buffer = VK_NULL_HANDLE; // one of buffer and image, for a transition
    VkImage image = VK_NULL_HANDLE;
    uint32_t before = 0;
    uint32_t after = 0;
};

// Adds a transition to a batch. A batch never holds one resource twice: the
// barriers of one call take effect together, so a second transition of the
// same resource would not wait for the work before the first. A pending
// transition of the resource is extended to `entry.after` instead (from its
// own `before`, which covers that work).
void addTransition(std::vector<GpuBarrier>& batch, const GpuBarrier& entry);

// Records every entry in one call; nothing for an empty list.
void recordBarriers(const GpuDevice& device, VkCommandBuffer commands,
                    const std::vector<GpuBarrier>& barriers);

} // namespace vl

namespace vl {

// Makes transfer writes of the commands so far visible to the processor once
// the submission is complete (readback copies).
void recordHostReadBarrier(const GpuDevice& device, VkCommandBuffer commands);

} // namespace vl
