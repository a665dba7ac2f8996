/*
 * Wraps a timeline semaphore as the counter by which the CPU follows the GPU's progress.
 * submitAndSignal has the queue raise it after a batch, and timelineValue reads it without
 * blocking while waitTimeline blocks until it reaches a value. The caller picks the values, and
 * each signal must exceed the current one.
 */
#include "gpu/timeline.h"

namespace vl {

VkResult createTimeline(const GpuDevice& device, VkSemaphore& out) {
    VkSemaphoreTypeCreateInfo type{VK_STRUCTURE_TYPE_SEMAPHORE_TYPE_CREATE_INFO};
    type.semaphoreType = VK_SEMAPHORE_TYPE_TIMELINE;
    // Waiting for 0 succeeds at once, so the first submission must signal 1 or more.
    type.initialValue = 0;
    VkSemaphoreCreateInfo info{VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO};
    // Without this chained structure Vulkan would create a binary semaphore, which has no counter.
    info.pNext = &type;
    const VkResult result = device.fn->vkCreateSemaphore(device.device, &info, nullptr, &out);
    if (result != VK_SUCCESS) {
        out = VK_NULL_HANDLE;
    }
    return result;
}

void destroyTimeline(const GpuDevice& device, VkSemaphore& timeline) {
    if (timeline != VK_NULL_HANDLE) {
        device.fn->vkDestroySemaphore(device.device, timeline, nullptr);
    }
    timeline = VK_NULL_HANDLE;
}

VkResult timelineValue(const GpuDevice& device, VkSemaphore timeline, uint64_t& value) {
    return device.fn->vkGetSemaphoreCounterValue(device.device, timeline, &value);
}

VkResult waitTimeline(const GpuDevice& device, VkSemaphore timeline, uint64_t value, uint32_t timeoutMs) {
    VkSemaphoreWaitInfo info{VK_STRUCTURE_TYPE_SEMAPHORE_WAIT_INFO};
    info.semaphoreCount = 1;
    info.pSemaphores = &timeline;
    info.pValues = &value;
    // Vulkan takes nanoseconds. The cast comes before the product because 5000 ms is already
    // 5,000,000,000 ns, more than 32 bits hold. A time-out of 0 only polls.
    return device.fn->vkWaitSemaphores(device.device, &info, static_cast<uint64_t>(timeoutMs) * 1000000u);
}

VkResult submitAndSignal(const GpuDevice& device, VkCommandBuffer commands, VkSemaphore timeline,
                         uint64_t signalValue) {
    VkTimelineSemaphoreSubmitInfo values{VK_STRUCTURE_TYPE_TIMELINE_SEMAPHORE_SUBMIT_INFO};
    values.signalSemaphoreValueCount = 1;
    values.pSignalSemaphoreValues = &signalValue;
    VkSubmitInfo submit{VK_STRUCTURE_TYPE_SUBMIT_INFO};
    submit.pNext = &values;
    submit.commandBufferCount = commands != VK_NULL_HANDLE ? 1 : 0;
    submit.pCommandBuffers = &commands;
    submit.signalSemaphoreCount = 1;
    submit.pSignalSemaphores = &timeline;
    return device.fn->vkQueueSubmit(device.queue, 1, &submit, VK_NULL_HANDLE);
}

} // namespace vl
