#pragma once
// The fence: a timeline semaphore whose value the queue raises at the end of
// each submission, and waits on it with a time-out.

#include "gpu/device.h"

#include <cstdint>

namespace vl {

VkResult createTimeline(const GpuDevice& device, VkSemaphore& out);
void destroyTimeline(const GpuDevice& device, VkSemaphore& timeline);

// The value the GPU has reached.
VkResult timelineValue(const GpuDevice& device, VkSemaphore timeline, uint64_t& value);
// VK_TIMEOUT when `value` was not reached within `timeoutMs`.
VkResult waitTimeline(const GpuDevice& device, VkSemaphore timeline, uint64_t value, uint32_t timeoutMs);

// Submits `commands` (may be null: a signal only) and raises the timeline to
// `signalValue` when the queue has finished them.
VkResult submitAndSignal(const GpuDevice& device, VkCommandBuffer commands, VkSemaphore timeline,
                         uint64_t signalValue);

} // namespace vl
