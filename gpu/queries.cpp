/*
 * Creates and destroys timestamp query pools and converts the device's tick length into a
 * frequency. A pool handle is either valid or null after each call, so destroying it twice is
 * harmless.
 */
#include "gpu/queries.h"

#include <cmath>

namespace vl {

VkResult createTimestampPool(const GpuDevice& device, uint32_t count, VkQueryPool& out) {
    VkQueryPoolCreateInfo info{VK_STRUCTURE_TYPE_QUERY_POOL_CREATE_INFO};
    info.queryType = VK_QUERY_TYPE_TIMESTAMP;
    info.queryCount = count;
    const VkResult result = device.fn->vkCreateQueryPool(device.device, &info, nullptr, &out);
    if (result != VK_SUCCESS) {
        out = VK_NULL_HANDLE;
    }
    return result;
}

void destroyTimestampPool(const GpuDevice& device, VkQueryPool& pool) {
    if (pool != VK_NULL_HANDLE) {
        device.fn->vkDestroyQueryPool(device.device, pool, nullptr);
    }
    pool = VK_NULL_HANDLE;
}

uint64_t timestampFrequency(const GpuDeviceFacts& facts) {
    const float period = facts.properties.limits.timestampPeriod;
    // Written as a negated comparison so that a NaN period is rejected too.
    if (facts.timestampValidBits == 0 || !(period > 0.0f)) {
        return 0;
    }
    // The period is in nanoseconds per tick: 40 gives 25,000,000 ticks per second.
    return static_cast<uint64_t>(std::llround(1.0e9 / static_cast<double>(period)));
}

} // namespace vl
