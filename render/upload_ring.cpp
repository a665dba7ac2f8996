// The per-frame upload ring: one mapped buffer per frame slot, filled from
// the start each frame and freed whole when the slot's fence has passed.
// Nothing in it is reused inside a frame, so a request that does not fit in
// the rest of the slot's buffer is refused rather than wrapped over data
// that commands of this frame still read.

#include "render/renderer.h"

#include "core/log.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace vl {
namespace {

uint64_t roundUp(uint64_t value, uint64_t multiple) {
    return (value + multiple - 1) / multiple * multiple;
}

} // namespace

int64_t placeInRing(uint64_t offset, uint64_t size, uint64_t alignment, uint64_t ringSize) {
    if (alignment == 0) {
        alignment = 1;
    }
    if (offset > ringSize) {
        return -1;
    }
    const uint64_t aligned = roundUp(offset, alignment);
    if (aligned > ringSize || size > ringSize - aligned) {
        return -1;
    }
    return static_cast<int64_t>(aligned);
}

UploadAllocation Renderer::allocUpload(uint64_t size, uint64_t alignment) {
    // Structured views on ring data must start at the device's offset
    // alignment; the least common multiple keeps the requested one too.
    const uint64_t effective = std::lcm(alignment == 0 ? 1 : alignment, storageAlignment);
    const int64_t placed = placeInRing(ringOffset, size, effective, ringSize);
    GpuBuffer& ring = uploadBuffers[frameSlot];
    if (placed < 0 || ring.mapped == nullptr) {
        logMessage(L"renderer: upload ring overflow (%llu bytes requested)",
                   static_cast<unsigned long long>(size));
        return UploadAllocation{};
    }
    ringOffset = static_cast<uint64_t>(placed) + size;
    UploadAllocation allocation;
    allocation.cpu = static_cast<uint8_t*>(ring.mapped) + placed;
    allocation.buffer = ring.resource;
    allocation.offset = static_cast<uint64_t>(placed);
    allocation.size = size;
    return allocation;
}

UploadAllocation Renderer::uploadConstants(const void* data, uint64_t size) {
    const uint64_t padded = roundUp(size, kConstantAlignment);
    const int64_t placed = placeInRing(ringOffset, padded, kConstantAlignment, ringSize);
    GpuBuffer& ring = uploadBuffers[frameSlot];
    if (placed < 0 || ring.mapped == nullptr) {
        logMessage(L"renderer: upload ring overflow (%llu bytes requested)",
                   static_cast<unsigned long long>(padded));
        return UploadAllocation{};
    }
    ringOffset = static_cast<uint64_t>(placed) + padded;
    UploadAllocation allocation;
    allocation.cpu = static_cast<uint8_t*>(ring.mapped) + placed;
    allocation.buffer = ring.resource;
    allocation.offset = static_cast<uint64_t>(placed);
    allocation.size = padded;
    std::memcpy(allocation.cpu, data, size);
    return allocation;
}

uint32_t Renderer::transientSrv(const UploadAllocation& allocation, uint32_t stride, uint32_t count) {
    const uint32_t slot = kLongLivedViewSlots + static_cast<uint32_t>(frameSlot) * kTransientSrvsPerSlot +
                          transientSrvCursor % kTransientSrvsPerSlot;
    transientSrvCursor += 1;
    GpuView view; // a refused allocation binds as the null view
    if (allocation.valid() && stride > 0) {
        view.kind = GpuViewKind::Buffer;
        view.buffer = allocation.buffer;
        view.offset = allocation.offset / stride * stride;
        // Never past the end of the slot's buffer.
        view.range = std::min<uint64_t>(static_cast<uint64_t>(count == 0 ? 1 : count) * stride,
                                        ringSize - std::min(view.offset, ringSize));
    }
    stagingViews[slot] = view;
    return slot;
}

void Renderer::setConstants(BindPoint point, uint32_t index, const UploadAllocation& allocation) {
    if (index >= kConstantBufferCount) {
        return;
    }
    GpuView view;
    if (allocation.valid()) {
        view.kind = GpuViewKind::Buffer;
        view.buffer = allocation.buffer;
        view.offset = allocation.offset;
        view.range = allocation.size;
    }
    boundConstants[static_cast<int>(point)][index] = view;
}

void Renderer::setConstantBuffer(BindPoint point, uint32_t index, const GpuBuffer& buffer) {
    if (index >= kConstantBufferCount) {
        return;
    }
    GpuView view;
    if (buffer.resource != VK_NULL_HANDLE) {
        view.kind = GpuViewKind::Buffer;
        view.buffer = buffer.resource;
        view.range = buffer.byteSize;
    }
    boundConstants[static_cast<int>(point)][index] = view;
}

} // namespace vl
