// Descriptor tables copied per pass from the long-lived views, tracked
// resource states with batched barriers, and dispatch.

#include "render/renderer.h"

namespace vl {

// Writes one table of kTableViewCount consecutive entries into this frame slot's share of
// shaderViews and remembers its start for the bind point; pushBoundViews reads the table from
// there at the dispatch.
void Renderer::bindTables(BindPoint point, std::span<const uint32_t> srvSlots,
                          std::span<const uint32_t> uavSlots) {
    uint32_t position = tableCursor;
    // A table must lie in one piece, so one that would run past the slot's share starts again at
    // the beginning of it.
    if (position + kTableViewCount > kShaderViewsPerSlot) {
        position = 0;
    }
    tableCursor = position + kTableViewCount;
    const uint32_t base = static_cast<uint32_t>(frameSlot) * kShaderViewsPerSlot + position;
    // A slot past the end of stagingViews gets the null view, as do positions that the caller's
    // span does not reach, so no entry keeps a view from an earlier table.
    auto source = [&](uint32_t slot, uint32_t nullSlot) {
        return slot < stagingViews.size() ? stagingViews[slot] : stagingViews[nullSlot];
    };
    for (uint32_t i = 0; i < kTableSrvCount; ++i) {
        shaderViews[base + i] = source(i < srvSlots.size() ? srvSlots[i] : nullSrvSlot, nullSrvSlot);
    }
    for (uint32_t i = 0; i < kTableUavCount; ++i) {
        shaderViews[base + kTableSrvCount + i] =
            source(i < uavSlots.size() ? uavSlots[i] : nullUavSlot, nullUavSlot);
    }
    boundTable[static_cast<int>(point)] = base;
}

// Only queues the barrier: `state` is the one after the pending barriers, so they must be flushed
// before a command that relies on it. Equal states queue nothing, so passes writing the same
// buffer in turn need uavBarrier.
void Renderer::transition(GpuBuffer& buffer, uint32_t newState) {
    if (buffer.resource == VK_NULL_HANDLE || buffer.state == newState) {
        return;
    }
    GpuBarrier barrier;
    barrier.buffer = buffer.resource;
    barrier.before = buffer.state;
    barrier.after = newState;
    addTransition(pendingBarriers, barrier);
    buffer.state = newState;
}

void Renderer::transition(GpuTexture& texture, uint32_t newState) {
    if (texture.resource == VK_NULL_HANDLE || texture.state == newState) {
        return;
    }
    GpuBarrier barrier;
    barrier.image = texture.resource;
    barrier.before = texture.state;
    barrier.after = newState;
    addTransition(pendingBarriers, barrier);
    texture.state = newState;
}

void Renderer::uavBarrier() {
    GpuBarrier barrier;
    barrier.kind = GpuBarrierKind::Uav;
    pendingBarriers.push_back(barrier);
}

void Renderer::flushBarriers() {
    if (pendingBarriers.empty()) {
        return;
    }
    recordBarriers(device, commandList, pendingBarriers);
    pendingBarriers.clear();
}

void Renderer::pushBoundViews(const GpuProgram& program, BindPoint point) {
    const int index = static_cast<int>(point);
    GpuBoundViews views;
    // A negative start means that no table is bound. The unordered-access views follow the
    // kTableSrvCount sources, the layout that bindTables writes.
    if (boundTable[index] >= 0) {
        views.srvs = &shaderViews[static_cast<size_t>(boundTable[index])];
        views.uavs = views.srvs + kTableSrvCount;
    }
    for (uint32_t i = 0; i < kConstantBufferCount; ++i) {
        views.constants[i] = boundConstants[index][i];
    }
    pushViews(device, commandList, program.bindPoint, program.layout, program.bindings, views);
}

void Renderer::dispatchIfNonzero(const GpuProgram& program, uint32_t groupsX) {
    if (groupsX == 0) {
        return;
    }
    device.fn->vkCmdBindPipeline(commandList, VK_PIPELINE_BIND_POINT_COMPUTE, program.pipeline);
    pushBoundViews(program, BindPoint::Compute);
    // Everything queued so far has to be recorded ahead of the dispatch. A zero group count
    // returns earlier and leaves the queue for the next flush.
    flushBarriers();
    device.fn->vkCmdDispatch(commandList, groupsX, 1, 1);
}

} // namespace vl
