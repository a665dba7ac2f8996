/*
 * Turns a list of tracked state changes into the arguments of a single vkCmdPipelineBarrier call.
 * Callers gather entries with addTransition, and recordBarriers then sorts them into global,
 * buffer and image barriers, with stateAccess translating each state into stages, access and
 * layout. recordHostReadBarrier stands apart from the batch and records its one fixed barrier at
 * once.
 */
#include "gpu/barriers.h"

#include "gpu/states.h"

namespace vl {
namespace {

// One call has a single pair of stage masks for all its barriers, so these collect the union over
// the entries. Each barrier may therefore wait for stages that only another entry named: more than
// it needs, but never less.
struct BarrierBatch {
    VkPipelineStageFlags sourceStages = 0;
    VkPipelineStageFlags destinationStages = 0;
    std::vector<VkMemoryBarrier> memory;
    std::vector<VkBufferMemoryBarrier> buffers;
    std::vector<VkImageMemoryBarrier> images;
};

void addUav(BarrierBatch& batch) {
    constexpr VkPipelineStageFlags kStages = VK_PIPELINE_STAGE_VERTEX_SHADER_BIT |
                                             VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT |
                                             VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT;
    VkMemoryBarrier barrier{VK_STRUCTURE_TYPE_MEMORY_BARRIER};
    // Only writes have to be made available, so reads are missing here. Earlier reads are still
    // ordered before later writes by the stage masks alone.
    barrier.srcAccessMask = VK_ACCESS_SHADER_WRITE_BIT;
    barrier.dstAccessMask = VK_ACCESS_SHADER_READ_BIT | VK_ACCESS_SHADER_WRITE_BIT;
    batch.memory.push_back(barrier);
    batch.sourceStages |= kStages;
    batch.destinationStages |= kStages;
}

void recordTransition(BarrierBatch& batch, const GpuBarrier& entry) {
    const GpuStateAccess before = stateAccess(entry.before);
    const GpuStateAccess after = stateAccess(entry.after);
    batch.sourceStages |= before.stages;
    batch.destinationStages |= after.stages;
    // The image handle decides which barrier is built; the buffer is used only when it is null.
    // Buffers have no layout, so before.layout and after.layout matter for images alone.
    if (entry.image != VK_NULL_HANDLE) {
        VkImageMemoryBarrier barrier{VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER};
        barrier.srcAccessMask = before.access;
        barrier.dstAccessMask = after.access;
        barrier.oldLayout = before.layout;
        barrier.newLayout = after.layout;
        // With both indices ignored, no queue family ownership is transferred.
        barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
        barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
        barrier.image = entry.image;
        barrier.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, VK_REMAINING_MIP_LEVELS, 0,
                                    VK_REMAINING_ARRAY_LAYERS};
        batch.images.push_back(barrier);
        return;
    }
    VkBufferMemoryBarrier barrier{VK_STRUCTURE_TYPE_BUFFER_MEMORY_BARRIER};
    barrier.srcAccessMask = before.access;
    barrier.dstAccessMask = after.access;
    barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.buffer = entry.buffer;
    barrier.offset = 0;
    barrier.size = VK_WHOLE_SIZE;
    batch.buffers.push_back(barrier);
}

} // namespace

void addTransition(std::vector<GpuBarrier>& batch, const GpuBarrier& entry) {
    for (GpuBarrier& pending : batch) {
        const bool same =
            pending.kind == GpuBarrierKind::Transition &&
            (entry.image != VK_NULL_HANDLE ? pending.image == entry.image : pending.buffer == entry.buffer);
        // Only the end state moves. With A to B pending, adding B to C leaves one entry, A to C;
        // entry.before is not read, so it has to match the pending end state.
        if (same) {
            // A transition back to the state before still orders the work on
            // both sides: it stays, as a barrier within that state.
            pending.after = entry.after;
            return;
        }
    }
    batch.push_back(entry);
}

void recordBarriers(const GpuDevice& device, VkCommandBuffer commands,
                    const std::vector<GpuBarrier>& barriers) {
    // With no entries both stage masks would stay zero, which vkCmdPipelineBarrier does not accept
    // by default.
    if (barriers.empty()) {
        return;
    }
    BarrierBatch batch;
    for (const GpuBarrier& entry : barriers) {
        if (entry.kind == GpuBarrierKind::Uav) {
            addUav(batch);
        } else {
            recordTransition(batch, entry);
        }
    }
    device.fn->vkCmdPipelineBarrier(commands, batch.sourceStages, batch.destinationStages, 0,
                                    static_cast<uint32_t>(batch.memory.size()), batch.memory.data(),
                                    static_cast<uint32_t>(batch.buffers.size()), batch.buffers.data(),
                                    static_cast<uint32_t>(batch.images.size()), batch.images.data());
}

} // namespace vl

namespace vl {

// Waiting for the submission does not by itself make device writes visible to the host; this
// dependency does. It covers transfer writes only, so record it after the copies.
void recordHostReadBarrier(const GpuDevice& device, VkCommandBuffer commands) {
    VkMemoryBarrier barrier{VK_STRUCTURE_TYPE_MEMORY_BARRIER};
    barrier.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
    barrier.dstAccessMask = VK_ACCESS_HOST_READ_BIT;
    device.fn->vkCmdPipelineBarrier(commands, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_HOST_BIT, 0,
                                    1, &barrier, 0, nullptr, 0, nullptr);
}

} // namespace vl
