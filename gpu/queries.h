#pragma once
// The timestamp query pool and the tick arithmetic of its results.

#include "gpu/device.h"

#include <cstdint>

namespace vl {

VkResult createTimestampPool(const GpuDevice& device, uint32_t count, VkQueryPool& out);
void destroyTimestampPool(const GpuDevice& device, VkQueryPool& pool);

// Ticks per second of the queue's timestamps (1e9 / period), 0 when it has none.
uint64_t timestampFrequency(const GpuDeviceFacts& facts);

} // namespace vl
