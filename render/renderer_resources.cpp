// Resource creators, their views, and the blocking uploads and clears that
// run between frames.

#include "render/renderer.h"

#include "gpu/states.h"
#include "gpu/timeline.h"

#include <algorithm>
#include <cstring>

namespace vl {
namespace {

// Creates buffers and textures with zeroed contents, hands out their view slots, and copies data
// into them. The creators clear through the open command list while a frame is being recorded;
// otherwise they go through runImmediate, which records into the first slot's command buffer,
// submits it and blocks until the device has finished. The uploads have only that second path, so
// they fail while a list is open. Creators report failure by returning an empty object, after
// releasing whatever they had already taken.
constexpr VkImageSubresourceRange kWholeImage = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0,
                                                 VK_REMAINING_ARRAY_LAYERS};

// The range is limited, not rejected: with a byteSize of 100, a request for 400 bytes gives a view
// of 256, and a request for 160 stays 160.
GpuView bufferView(const GpuBuffer& buffer, uint64_t range) {
    GpuView view;
    view.kind = GpuViewKind::Buffer;
    view.buffer = buffer.resource;
    view.offset = 0;
    // Never past the buffer, which holds at least 256 bytes.
    view.range = std::min<uint64_t>(range, std::max<uint64_t>(buffer.byteSize, 256));
    return view;
}

GpuView imageView(const GpuTexture& texture) {
    GpuView view;
    view.kind = GpuViewKind::Image;
    view.image = texture.view;
    return view;
}

} // namespace

// Returns true only once the work has finished on the device. It refuses to run while a list is
// open, because it takes over commandList and waits for its own submission. The work may capture
// locals by reference, since it is called before this returns.
bool Renderer::runImmediate(const std::function<void(VkCommandBuffer)>& work) {
    if (device.device == VK_NULL_HANDLE || listOpen) {
        return false;
    }
    // The first slot's pool may still hold a frame in flight: it is reset
    // only once that frame is done.
    VkResult result = waitFence(slotFenceValue[0], kIdleWaitMs);
    if (result != VK_SUCCESS) {
        checkResult(result, L"upload");
        return false;
    }
    const VkCommandBuffer commands = allocators[0].buffer;
    result = beginGpuCommands(device, allocators[0]);
    if (result == VK_SUCCESS) {
        // transition and flushBarriers take no command buffer, so the member has to point at this
        // one before the work runs.
        commandList = commands;
        work(commands);
        // The work usually ends with a transition that is still pending; it has to be recorded
        // before the command buffer is closed.
        flushBarriers();
        result = device.fn->vkEndCommandBuffer(commands);
    }
    if (result == VK_SUCCESS) {
        // The counter moves on only after a successful submit. From 41, the submission signals 42
        // and fenceValue then becomes 42; if the submit fails it stays 41, so nobody waits for a
        // value that is never signalled.
        result = submitAndSignal(device, commands, fence, fenceValue + 1);
    }
    checkResult(result, L"upload");
    if (result != VK_SUCCESS) {
        // Barriers left over from a failed recording must not slip into the next command list.
        pendingBarriers.clear();
        return false;
    }
    fenceValue += 1;
    // The next user of the first slot waits for this value before reusing its command buffer.
    slotFenceValue[0] = fenceValue;
    result = waitFence(fenceValue, kIdleWaitMs);
    if (result != VK_SUCCESS) {
        checkResult(result, L"upload");
        // The caller frees what the work reads: not before the driver says
        // that it is done (or that the device is gone).
        device.fn->vkDeviceWaitIdle(device.device);
        return false;
    }
    return true;
}

// With an open list, true means the fill was recorded, not that it has run. The closing transition
// may stay pending until a later flush. vkCmdFillBuffer is not allowed inside a render pass, so
// neither is this call.
bool Renderer::zeroNewBuffer(GpuBuffer& buffer) {
    if (listOpen) {
        // Buffers made while a frame is recorded are zeroed in that frame.
        transition(buffer, GpuState::CopyDest);
        flushBarriers();
        device.fn->vkCmdFillBuffer(commandList, buffer.resource, 0, VK_WHOLE_SIZE, 0);
        transition(buffer, GpuState::Common);
        return true;
    }
    return runImmediate([&](VkCommandBuffer commands) {
        transition(buffer, GpuState::CopyDest);
        flushBarriers();
        device.fn->vkCmdFillBuffer(commands, buffer.resource, 0, VK_WHOLE_SIZE, 0);
        transition(buffer, GpuState::Common);
    });
}

bool Renderer::clearNewTexture(GpuTexture& texture, uint32_t initialState) {
    if (listOpen) {
        // Targets rebuilt while a frame is recorded are cleared in that frame.
        transition(texture, GpuState::CopyDest);
        flushBarriers();
        const VkClearColorValue zero{};
        // The range covers one mip level and every array layer, so a layered texture is cleared by
        // this single call.
        device.fn->vkCmdClearColorImage(commandList, texture.resource, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                                        &zero, 1, &kWholeImage);
        transition(texture, initialState);
        return true;
    }
    return runImmediate([&](VkCommandBuffer commands) {
        transition(texture, GpuState::CopyDest);
        flushBarriers();
        const VkClearColorValue zero{};
        device.fn->vkCmdClearColorImage(commands, texture.resource, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                                        &zero, 1, &kWholeImage);
        transition(texture, initialState);
    });
}

GpuBuffer Renderer::createBuffer(uint64_t size, BufferUse) {
    // Every buffer allows storage access; the use only documents the intent.
    GpuBuffer buffer;
    if (createGpuBuffer(device, size, GpuHeap::Default, GpuState::Common, buffer) != VK_SUCCESS) {
        return GpuBuffer{};
    }
    if (!zeroNewBuffer(buffer)) {
        destroyGpuBuffer(device, buffer);
        return GpuBuffer{};
    }
    return buffer;
}

// Calling it again for the same buffer rewrites the view in the slot it already has. The slot is
// taken before the resource is checked, so a buffer can hold a slot even when this returns false;
// destroyBuffer gives it back.
bool Renderer::createStructuredSrv(GpuBuffer& buffer, uint32_t stride, uint32_t count) {
    if (buffer.srvSlot == kNoSlot) {
        buffer.srvSlot = allocViewSlot();
    }
    if (buffer.srvSlot == kNoSlot || buffer.resource == VK_NULL_HANDLE) {
        return false;
    }
    // Widened before multiplying: a stride of 64 with 100,000,000 elements is 6.4 billion bytes,
    // more than 32 bits hold.
    stagingViews[buffer.srvSlot] = bufferView(buffer, static_cast<uint64_t>(stride) * count);
    return true;
}

bool Renderer::createStructuredUav(GpuBuffer& buffer, uint32_t stride, uint32_t count) {
    if (buffer.uavSlot == kNoSlot) {
        buffer.uavSlot = allocViewSlot();
    }
    if (buffer.uavSlot == kNoSlot || buffer.resource == VK_NULL_HANDLE) {
        return false;
    }
    stagingViews[buffer.uavSlot] = bufferView(buffer, static_cast<uint64_t>(stride) * count);
    return true;
}

bool Renderer::createRawUav(GpuBuffer& buffer) {
    // Views the buffer as 4-byte words, rounded down: 1002 bytes give 250 words, and the last two
    // bytes stay outside the view.
    return createStructuredUav(buffer, 4, static_cast<uint32_t>(buffer.byteSize / 4));
}

GpuTexture Renderer::createTexture(int32_t width, int32_t height, VkFormat format, TextureUse use,
                                   uint32_t layers) {
    GpuTexture texture;
    if (createGpuTexture(device, width, height, format, use, texture, layers) != VK_SUCCESS) {
        return GpuTexture{};
    }
    const bool renderTarget = hasUse(use, TextureUse::RenderTarget);
    const bool unordered = hasUse(use, TextureUse::UnorderedAccess);
    texture.srvSlot = allocViewSlot();
    texture.uavSlot = unordered ? allocViewSlot() : kNoSlot;
    texture.rtvSlot = renderTarget ? allocRtvSlot() : kNoSlot;
    // Only the slots that the use asks for have to exist. This is tested before the clear, so a
    // texture that lacks a slot is destroyed without any command having been recorded for it.
    const bool slotsTaken = texture.srvSlot != kNoSlot && (!unordered || texture.uavSlot != kNoSlot) &&
                            (!renderTarget || texture.rtvSlot != kNoSlot);
    // A new image is undefined: clear it once, as a new target is expected
    // to start out black.
    if (!slotsTaken || !clearNewTexture(texture, renderTarget ? GpuState::RenderTarget : GpuState::Common)) {
        destroyTexture(texture);
        return GpuTexture{};
    }
    stagingViews[texture.srvSlot] = imageView(texture);
    if (unordered) {
        stagingViews[texture.uavSlot] = imageView(texture);
    }
    if (renderTarget) {
        rtvViews[texture.rtvSlot] = texture.view;
    }
    return texture;
}

void Renderer::destroyBuffer(GpuBuffer& buffer) {
    freeViewSlot(buffer.srvSlot);
    freeViewSlot(buffer.uavSlot);
    destroyGpuBuffer(device, buffer);
}

// Also cleans up after a createTexture that stopped halfway, so any of the three slots may be
// kNoSlot here.
void Renderer::destroyTexture(GpuTexture& texture) {
    freeViewSlot(texture.srvSlot);
    freeViewSlot(texture.uavSlot);
    freeRtvSlot(texture.rtvSlot);
    destroyGpuTexture(device, texture);
}

// Overwrites the buffer from its start; bytes past size keep their contents. The limit matches the
// 256-byte minimum: a buffer with a byteSize of 100 takes 256 bytes but refuses 257. Afterwards
// the buffer is in the compute-readable state.
bool Renderer::uploadBufferNow(GpuBuffer& buffer, const void* data, uint64_t size) {
    if (buffer.resource == VK_NULL_HANDLE || size > std::max<uint64_t>(buffer.byteSize, 256)) {
        return false;
    }
    GpuBuffer staging;
    if (createGpuBuffer(device, size, GpuHeap::Upload, GpuState::GenericRead, staging) != VK_SUCCESS) {
        return false;
    }
    std::memcpy(staging.mapped, data, size);
    const bool done = runImmediate([&](VkCommandBuffer commands) {
        transition(buffer, GpuState::CopyDest);
        flushBarriers();
        const VkBufferCopy region{0, 0, size};
        device.fn->vkCmdCopyBuffer(commands, staging.resource, buffer.resource, 1, &region);
        transition(buffer, GpuState::NonPixelShaderResource);
    });
    // Freed on failure too: runImmediate does not return while a submitted copy could still be
    // reading the staging memory.
    destroyGpuBuffer(device, staging);
    return done;
}

// Accepts only a 256 by 256 texture with one byte per texel. The caller must supply 65,536
// readable bytes, as no size is passed to check against.
bool Renderer::uploadTexture256Now(GpuTexture& texture, const void* data) {
    constexpr uint32_t kRows = 256;
    constexpr uint32_t kRowBytes = 256;
    if (texture.resource == VK_NULL_HANDLE || texture.width != 256 || texture.height != 256 ||
        texture.format != VK_FORMAT_R8_UNORM) {
        return false;
    }
    // Tightly packed rows: Vulkan copies from any row length.
    GpuBuffer staging;
    if (createGpuBuffer(device, kRows * kRowBytes, GpuHeap::Upload, GpuState::GenericRead, staging) !=
        VK_SUCCESS) {
        return false;
    }
    std::memcpy(staging.mapped, data, kRows * kRowBytes);
    const bool done = runImmediate([&](VkCommandBuffer commands) {
        transition(texture, GpuState::CopyDest);
        flushBarriers();
        // The zeroed row length and image height tell Vulkan that the rows follow each other
        // without padding, as the memcpy left them.
        VkBufferImageCopy region{};
        region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
        region.imageExtent = {static_cast<uint32_t>(texture.width), static_cast<uint32_t>(texture.height), 1};
        device.fn->vkCmdCopyBufferToImage(commands, staging.resource, texture.resource,
                                          VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &region);
        transition(texture, GpuState::PixelShaderResource | GpuState::NonPixelShaderResource);
    });
    destroyGpuBuffer(device, staging);
    return done;
}

} // namespace vl
