// The renderer's outputs: creation of window and off-screen outputs, their
// size-dependent targets, the resize path, and what the end of a frame does
// with each output (copies into the swap chain and for readback, present).

#include "render/renderer.h"

#include "core/log.h"
#include "gpu/result_text.h"
#include "gpu/states.h"
#include "gpu/swapchain.h"
#include "gpu/timeline.h"

#include <algorithm>

namespace vl {
namespace {

// Mip 0, layer 0, one layer of the colour aspect. Both the readback copy and the blit into the
// swap chain use it, so the source and destination subresources match.
constexpr VkImageSubresourceLayers kColourLayer = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};

// Half-float pixels take 8 bytes, and every other format is counted as 4. A picture format with
// another pixel size would need its own case here, because the row pitch and the readback buffer
// size are both derived from this value.
uint32_t bytesPerPixel(VkFormat format) {
    return format == VK_FORMAT_R16G16B16A16_SFLOAT ? 8u : 4u;
}

// Describes the picture as tightly packed rows starting at offset 0. A half-float picture 1920
// wide gets a row pitch of 1920 * 8 = 15360 bytes. No padding is added, which fits the copy in
// copyForReadback: it leaves bufferRowLength at 0, and Vulkan reads that as tightly packed.
ReadbackFootprint footprintOf(const GpuTexture& texture) {
    ReadbackFootprint footprint;
    footprint.offset = 0;
    footprint.width = static_cast<uint32_t>(texture.width);
    footprint.height = static_cast<uint32_t>(texture.height);
    footprint.rowPitch = footprint.width * bytesPerPixel(texture.format);
    footprint.format = texture.format;
    return footprint;
}

// The cast comes before the multiplication so the product is computed in 64 bits. A pitch of
// 131072 bytes times 32768 rows is 2^32, which would wrap to 0 in 32 bits.
uint64_t footprintBytes(const ReadbackFootprint& footprint) {
    return footprint.offset + static_cast<uint64_t>(footprint.rowPitch) * footprint.height;
}

// Where this frame's picture of an output is.
GpuTexture& pictureOf(RenderOutput& output) {
    return output.pictureInSwapChain ? output.backBuffers[output.swapChain.imageIndex]
                                     : output.offscreenTarget;
}

} // namespace

// Makes the readback buffer large enough for the picture and records the layout the copy will
// have. Returns false only when a new buffer was needed and could not be created.
bool Renderer::createReadback(RenderOutput& output, const GpuTexture& picture) {
    output.readbackFootprint = footprintOf(picture);
    const uint64_t total = footprintBytes(output.readbackFootprint);
    // A buffer that is already big enough is kept, so it grows but does not shrink. After going
    // from 1920x1080 to 1280x720 at 4 bytes per pixel, the 8294400-byte buffer stays while the
    // footprint describes 3686400 bytes. Code that reads the data must therefore go by the
    // footprint, not by byteSize.
    if (output.readback.resource != VK_NULL_HANDLE && output.readback.byteSize >= total) {
        return true;
    }
    destroyGpuBuffer(device, output.readback);
    // At least 256 bytes are allocated: a 1x1 picture at 4 bytes per pixel still gets a 256-byte
    // buffer.
    return createGpuBuffer(device, std::max<uint64_t>(total, 256), GpuHeap::Readback, GpuState::CopyDest,
                           output.readback) == VK_SUCCESS;
}

// Derives the mode from the current sync setting and from what the chain reports as offered. The
// result can change while the chain lives, and acquireSwapChainImage compares it with the chain's
// mode to decide on a rebuild.
VkPresentModeKHR Renderer::presentModeFor(const RenderOutput& output) const {
    return choosePresentMode(presentSync, output.tearing, output.swapChain.immediateOffered,
                             output.swapChain.mailboxOffered);
}

// Puts the output into the first slot that is no longer valid, or appends it. The returned index
// is the handle that resizeOutput takes, so live outputs are never moved to another position.
int Renderer::storeOutput(RenderOutput&& output) {
    for (size_t i = 0; i < outputs.size(); ++i) {
        if (!outputs[i].valid) {
            // Frees whatever the dead slot still holds before the move overwrites its handles.
            destroyOutput(outputs[i]);
            outputs[i] = std::move(output);
            return static_cast<int>(i);
        }
    }
    outputs.push_back(std::move(output));
    return static_cast<int>(outputs.size() - 1);
}

// Returns the output's index, or -1 on failure with everything created so far released. Sizes
// below 1 are raised to 1, so a window with no client area still gets valid targets.
int Renderer::createWindowOutput(void* window, int32_t width, int32_t height, bool hdr, bool allowTearing) {
    RenderOutput output;
    output.valid = true;
    output.hasWindow = true;
    output.hdr = hdr;
    output.tearing = allowTearing;
    output.window = window;
    output.width = std::max(width, 1);
    output.height = std::max(height, 1);
    output.format = outputFormat(hdr);

    SwapChainRequest request;
    request.width = static_cast<uint32_t>(output.width);
    request.height = static_cast<uint32_t>(output.height);
    request.halfFloat = hdr;
    // No chain exists yet to say which modes are offered, so both are passed as false. If
    // presentModeFor later gives another mode, the first acquisition rebuilds the chain with it.
    request.presentMode = choosePresentMode(presentSync, allowTearing, false, false);
    const VkResult result = createGpuSwapChain(device, window, request, output.swapChain);
    if (result != VK_SUCCESS) {
        logMessage(L"renderer: swap chain creation failed: %ls", vulkanResultText(result).c_str());
        return -1;
    }
    if (hdr && output.swapChain.format.format != VK_FORMAT_R16G16B16A16_SFLOAT) {
        // Half-float pictures copied into an 8-bit chain would lose their
        // encoding: the output draws SDR, which the engine reads from `hdr`.
        output.hdr = false;
        output.format = outputFormat(false);
    }
    // Must come after the HDR fallback above, because the picture target, its composite pipeline
    // and the test for drawing straight into the chain all depend on output.format.
    makePictureTarget(output);
    if (output.offscreenTarget.resource == VK_NULL_HANDLE || !acquireBackBuffers(output)) {
        logMessage(L"renderer: swap chain creation failed: the output's colour target could not be created");
        destroyOutput(output);
        return -1;
    }
    return storeOutput(std::move(output));
}

// An off-screen output has no chain, so its picture stays in offscreenTarget. Its readback buffer
// is allocated up front and failure there fails the creation, whereas a window output gets one at
// its first capture.
int Renderer::createOffscreenOutput(int32_t width, int32_t height, bool hdr) {
    RenderOutput output;
    output.valid = true;
    output.hdr = hdr;
    output.width = std::max(width, 1);
    output.height = std::max(height, 1);
    output.format = outputFormat(hdr);
    makePictureTarget(output);
    if (output.offscreenTarget.resource == VK_NULL_HANDLE ||
        !createReadback(output, output.offscreenTarget)) {
        destroyOutput(output);
        return -1;
    }
    outputs.push_back(std::move(output));
    return static_cast<int>(outputs.size() - 1);
}

// Recreates the target the composite draws into, at the output's current size and format. Failure
// is reported only through a null offscreenTarget.resource, which callers test. The framebuffer
// goes first because it refers to the texture's view.
void Renderer::makePictureTarget(RenderOutput& output) {
    destroyFramebuffer(device, drawFn, output.pictureFramebuffer);
    destroyTexture(output.offscreenTarget);
    output.offscreenTarget =
        createTexture(output.width, output.height, output.format, TextureUse::RenderTarget);
    if (output.offscreenTarget.resource == VK_NULL_HANDLE) {
        return;
    }
    // The framebuffer needs a render pass of the same colour format, so the choice of composite
    // pipeline follows the format and not the hdr flag.
    const bool halfFloat = output.format == kHalfFloatTargetFormat;
    const GpuProgram& composite = pipelines[halfFloat ? kPipelineCompositeHdr : kPipelineCompositeSdr];
    createColourFramebuffer(device, drawFn, composite.renderPass, output.offscreenTarget.view, output.width,
                            output.height, output.pictureFramebuffer);
}

// Wraps the chain's images as textures and, where possible, gives each a view and framebuffer so
// the composite can skip the copy. Returns true whenever the chain has images, even if none can be
// drawn into: those are filled by copyIntoSwapChain instead. Call it after every rebuild, since
// the wrappers hold the chain's image handles.
bool Renderer::acquireBackBuffers(RenderOutput& output) {
    releaseBackBuffers(output);
    const GpuSwapChain& chain = output.swapChain;
    output.backBuffers.assign(chain.images.size(), GpuTexture{});
    // The composite draws straight into images of its own format.
    const bool drawable =
        chain.format.format == output.format && (chain.usage & VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT) != 0;
    const GpuProgram& composite =
        pipelines[output.format == kHalfFloatTargetFormat ? kPipelineCompositeHdr : kPipelineCompositeSdr];
    for (size_t i = 0; i < chain.images.size(); ++i) {
        GpuTexture& buffer = output.backBuffers[i];
        buffer.resource = chain.images[i];
        buffer.state = GpuState::Acquired; // each acquisition discards the old picture
        buffer.width = static_cast<int32_t>(chain.width);
        buffer.height = static_cast<int32_t>(chain.height);
        buffer.format = chain.format.format;
        if (drawable &&
            createGpuImageView(device, buffer.resource, buffer.format, buffer.view) != VK_SUCCESS) {
            buffer.view = VK_NULL_HANDLE;
        }
    }
    // All images get a framebuffer or none does. With three images and a failed view on the
    // second, the flag turns false there, the third is not attempted, and the first one's
    // framebuffer is destroyed below. An empty backBufferFramebuffers list thus means the copy
    // path.
    bool framebuffers = drawable && composite.renderPass != VK_NULL_HANDLE;
    for (const GpuTexture& buffer : output.backBuffers) {
        VkFramebuffer framebuffer = VK_NULL_HANDLE;
        framebuffers = framebuffers && buffer.view != VK_NULL_HANDLE &&
                       createColourFramebuffer(device, drawFn, composite.renderPass, buffer.view,
                                               buffer.width, buffer.height, framebuffer) == VK_SUCCESS;
        output.backBufferFramebuffers.push_back(framebuffer);
    }
    if (!framebuffers) {
        // Then every frame is copied in; no half of the images is drawn into.
        for (VkFramebuffer& framebuffer : output.backBufferFramebuffers) {
            destroyFramebuffer(device, drawFn, framebuffer);
        }
        output.backBufferFramebuffers.clear();
    }
    return !chain.images.empty();
}

// Destroys framebuffers before the views they refer to. It has to run before the chain is rebuilt
// or destroyed, while the images behind the views still exist. Calling it on an output without
// back buffers does nothing.
void Renderer::releaseBackBuffers(RenderOutput& output) {
    for (VkFramebuffer& framebuffer : output.backBufferFramebuffers) {
        destroyFramebuffer(device, drawFn, framebuffer);
    }
    output.backBufferFramebuffers.clear();
    for (GpuTexture& buffer : output.backBuffers) {
        if (buffer.view != VK_NULL_HANDLE) {
            device.fn->vkDestroyImageView(device.device, buffer.view, nullptr);
        }
    }
    output.backBuffers.clear(); // the chain owns the images
}

// Releases the targets that ensureOutputTargets creates, but not the picture target, readback
// buffer or chain. It does not wait for the GPU itself: ensureOutputTargets and resizeOutput call
// waitIdle first.
void Renderer::releaseOutputTargets(RenderOutput& output) {
    destroyFramebuffer(device, drawFn, output.sceneFramebuffer);
    destroyFramebuffer(device, drawFn, output.smokeFramebuffer);
    destroyTexture(output.sceneTarget);
    for (GpuTexture& texture : output.persistence) {
        destroyTexture(texture);
    }
    destroyTexture(output.smokeTarget);
    destroyBuffer(output.sparkTiles);
    destroyBuffer(output.smokeTiles);
    for (int i = 0; i < kBloomLevels; ++i) {
        destroyFramebuffer(device, drawFn, output.bloomDownFramebuffers[i]);
        destroyFramebuffer(device, drawFn, output.bloomUpFramebuffers[i]);
        destroyTexture(output.bloomDown[i]);
        destroyTexture(output.bloomUp[i]);
    }
    destroyFramebuffer(device, drawFn, output.foldFramebuffer);
    for (VkImageView& view : output.foldLayerViews) {
        if (view != VK_NULL_HANDLE) {
            device.fn->vkDestroyImageView(device.device, view, nullptr);
        }
        view = VK_NULL_HANDLE;
    }
    destroyTexture(output.fold);
    for (GpuTexture& texture : output.skyBackground.textures) {
        destroyTexture(texture);
    }
    destroyBuffer(output.skyBackground.skyline);
    // Resets the rest of the background's state, so it has to follow the destruction of the
    // textures and the buffer, whose handles it would otherwise drop.
    output.skyBackground = SkyBackgroundTargets{};
    // A cleared scale no longer matches the one in use, so the next ensureOutputTargets builds
    // everything again. The history is marked invalid because the persistence textures that held
    // it are gone.
    output.renderScale = 0.0f;
    output.historyValid = false;
}

// Holds one float per column of the output, not of the scaled scene: a width of 1920 gives 7680
// bytes. If either the buffer or one of its two views fails, the whole buffer is destroyed, so it
// is never left half usable.
void Renderer::createSkylineBuffer(RenderOutput& output) {
    // Written by every redraw before the background reads it, so not zeroed
    // (which cannot wait while a frame is being recorded).
    GpuBuffer& skyline = output.skyBackground.skyline;
    const uint32_t columns = static_cast<uint32_t>(output.width);
    if (createGpuBuffer(device, uint64_t{columns} * sizeof(float), GpuHeap::Default, GpuState::Common,
                        skyline) != VK_SUCCESS ||
        !createStructuredSrv(skyline, sizeof(float), columns) ||
        !createStructuredUav(skyline, sizeof(float), columns)) {
        destroyBuffer(skyline);
    }
}

// Creates a two-layer texture with one view per layer and a single framebuffer over both views, so
// one pass can write both layers. Without the texture or the program there is no framebuffer.
void Renderer::createFold(RenderOutput& output, int32_t width, int32_t height) {
    output.fold = createTexture(width, height, kSceneFormat, TextureUse::RenderTarget, 2);
    if (output.fold.resource == VK_NULL_HANDLE) {
        return;
    }
    for (uint32_t layer = 0; layer < 2; ++layer) {
        createGpuLayerView(device, output.fold.resource, kSceneFormat, layer, output.foldLayerViews[layer]);
    }
    const GpuProgram* program =
        variantProgram(VariantProgram::BloomFold, {}); // every form's pass is compatible
    if (program != nullptr) {
        createColourFramebuffer(device, drawFn, program->renderPass, output.foldLayerViews, output.fold.width,
                                output.fold.height, output.foldFramebuffer);
    }
}

// Builds the scale-dependent targets on first use and whenever either scale changes; otherwise it
// returns at once. Since it waits for the whole GPU and recreates every target, a scale that
// changes each frame would stall each frame.
void Renderer::ensureOutputTargets(RenderOutput& output, float renderScale, float smokeScale) {
    // The null test makes a failed scene target be retried on the next call, even though the
    // scales were already stored.
    if (renderScale == output.renderScale && smokeScale == output.smokeScale &&
        output.sceneTarget.resource != VK_NULL_HANDLE) {
        return;
    }
    if (!waitIdle()) {
        return; // the old targets may still be in use; the device counts as lost
    }
    releaseOutputTargets(output);
    const OutputTargetSizes sizes = outputTargetSizes(output.width, output.height, renderScale, smokeScale);
    // The sparks are added into the scene target by compute passes as well.
    output.sceneTarget = createTexture(sizes.scene.width, sizes.scene.height, kSceneFormat,
                                       TextureUse::RenderTarget | TextureUse::UnorderedAccess);
    createSparkTiles(output);
    for (GpuTexture& texture : output.persistence) {
        texture =
            createTexture(sizes.scene.width, sizes.scene.height, kSceneFormat, TextureUse::UnorderedAccess);
    }
    // The puffs are added into the smoke target by compute passes as well.
    output.smokeTarget = createTexture(sizes.smoke.width, sizes.smoke.height, kSceneFormat,
                                       TextureUse::RenderTarget | TextureUse::UnorderedAccess);
    createSmokeTiles(output);
    const VkRenderPass bloomPass =
        pipelines[kPipelineBloomDown].renderPass; // every bloom pipeline's is compatible
    for (int i = 0; i < kBloomLevels; ++i) {
        const TargetSize level = sizes.bloom[i];
        // Drawn into when large, computed when small.
        const TextureUse use = TextureUse::RenderTarget | TextureUse::UnorderedAccess;
        output.bloomDown[i] = createTexture(level.width, level.height, bloomFormat, use);
        output.bloomUp[i] = createTexture(level.width, level.height, bloomFormat, use);
        for (GpuTexture* texture : {&output.bloomDown[i], &output.bloomUp[i]}) {
            VkFramebuffer& framebuffer = texture == &output.bloomDown[i] ? output.bloomDownFramebuffers[i]
                                                                         : output.bloomUpFramebuffers[i];
            if (texture->resource != VK_NULL_HANDLE) {
                createColourFramebuffer(device, drawFn, bloomPass, texture->view, level.width, level.height,
                                        framebuffer);
            }
        }
    }
    createFold(output, sizes.scene.width, sizes.scene.height);
    // The sky background is kept at full output size, whatever the render scale is.
    for (GpuTexture& texture : output.skyBackground.textures) {
        texture = createTexture(output.width, output.height, kSceneFormat, TextureUse::UnorderedAccess);
    }
    createSkylineBuffer(output);
    const VkRenderPass pass = pipelines[kPipelineSparks].renderPass; // the smoke's is compatible
    if (output.sceneTarget.resource != VK_NULL_HANDLE) {
        createColourFramebuffer(device, drawFn, pass, output.sceneTarget.view, output.sceneTarget.width,
                                output.sceneTarget.height, output.sceneFramebuffer);
    }
    if (output.smokeTarget.resource != VK_NULL_HANDLE) {
        createColourFramebuffer(device, drawFn, pass, output.smokeTarget.view, output.smokeTarget.width,
                                output.smokeTarget.height, output.smokeFramebuffer);
    }
    // Stored last, because releaseOutputTargets set renderScale to 0 on the way here.
    output.renderScale = renderScale;
    output.smokeScale = smokeScale;
}

// Ignores indices that are out of range or belong to a dead output, and sizes that, once raised to
// at least 1, equal the current ones. The scene targets are only released here; the next
// ensureOutputTargets call creates them at the new size.
void Renderer::resizeOutput(int index, int32_t width, int32_t height) {
    if (index < 0 || static_cast<size_t>(index) >= outputs.size() || !outputs[index].valid) {
        return;
    }
    RenderOutput& output = outputs[index];
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == output.width && height == output.height) {
        return;
    }
    if (!waitIdle()) {
        return; // nothing the GPU may still use is released
    }
    releaseOutputTargets(output);
    // Stored only after the wait succeeded. After a failed wait the old size remains, so a
    // repeated call with the same size is not taken for a no-op.
    output.width = width;
    output.height = height;
    // The picture target follows the output size; for a window output the
    // chain's images too.
    makePictureTarget(output);
    if (output.hasWindow) {
        // The views and framebuffers must go before the rebuild, which replaces the images they
        // refer to, and are made anew afterwards.
        releaseBackBuffers(output);
        checkResult(rebuildGpuSwapChain(device, output.swapChain, static_cast<uint32_t>(width),
                                        static_cast<uint32_t>(height), presentModeFor(output)),
                    L"ResizeBuffers");
        acquireBackBuffers(output);
    } else if (output.offscreenTarget.resource != VK_NULL_HANDLE) {
        // Refreshes the footprint for the new size, and replaces the buffer only if it has become
        // too small.
        createReadback(output, output.offscreenTarget);
    }
}

// Releases all that the output owns and resets it to a default RenderOutput, which also makes a
// second call harmless. Without a device there is nothing to destroy the handles with, so they are
// just cleared.
void Renderer::destroyOutput(RenderOutput& output) {
    if (device.device == VK_NULL_HANDLE) {
        output = RenderOutput{};
        return;
    }
    releaseOutputTargets(output);
    destroyGpuBuffer(device, output.readback);
    destroyFramebuffer(device, drawFn, output.pictureFramebuffer);
    destroyTexture(output.offscreenTarget);
    // The image views have to go before the chain, which owns the images.
    releaseBackBuffers(output);
    destroyGpuSwapChain(device, output.swapChain);
    output = RenderOutput{};
}

// Returns true once the next frame's slot is free, and false on a timeout, on a wait error or when
// there is no fence.
bool Renderer::waitFrameLatency(uint32_t timeoutMs) {
    if (fence == VK_NULL_HANDLE) {
        return false;
    }
    // At most two frames in flight: the next frame's slot is free once the
    // frame that last used it is done.
    const uint64_t value = slotFenceValue[frameCounter & 1];
    return waitTimeline(device, fence, value, timeoutMs) == VK_SUCCESS;
}

// Resets the per-frame marks that finishOutputs reads. A mark left from an earlier frame would
// make it copy or present a picture that was not drawn this time.
void Renderer::clearOutputMarks() {
    for (RenderOutput& output : outputs) {
        output.drawn = false;
        output.captureRequested = false;
        output.pictureInSwapChain = false;
    }
}

// Records a copy of the picture into the readback buffer. The data is there only once the GPU has
// finished the frame. If no buffer can be had, the capture is skipped and the frame goes on.
void Renderer::copyForReadback(RenderOutput& output, GpuTexture& picture) {
    if (!createReadback(output, picture)) {
        return;
    }
    transition(picture, GpuState::CopySource);
    transition(output.readback, GpuState::CopyDest);
    // The queued barriers have to be recorded before the copy, which expects the image in the
    // transfer source layout.
    flushBarriers();
    VkBufferImageCopy region{};
    region.bufferOffset = output.readbackFootprint.offset;
    region.imageSubresource = kColourLayer;
    region.imageExtent = {output.readbackFootprint.width, output.readbackFootprint.height, 1};
    device.fn->vkCmdCopyImageToBuffer(commandList, picture.resource, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                                      output.readback.resource, 1, &region);
}

// Makes sure the chain holds an image for this frame and returns whether there is one to use. An
// image already held is kept, so calling it again in the same frame does not acquire a second one.
bool Renderer::acquireSwapChainImage(RenderOutput& output) {
    GpuSwapChain& chain = output.swapChain;
    if (chain.imageIndex == kNoSwapImage) {
        const VkPresentModeKHR mode = presentModeFor(output);
        // False when the GPU did not finish: nothing it may still use is released.
        const auto rebuild = [&](VkResult& result) {
            if (!waitIdle()) {
                return false;
            }
            releaseBackBuffers(output);
            result = rebuildGpuSwapChain(device, chain, static_cast<uint32_t>(output.width),
                                         static_cast<uint32_t>(output.height), mode);
            acquireBackBuffers(output);
            return true;
        };
        VkResult result = VK_SUCCESS;
        // Rebuilds ahead of acquiring when the chain was flagged for it, or when the sync setting
        // now calls for another present mode.
        if (chain.needsRebuild || chain.presentMode != mode) {
            if (!rebuild(result)) {
                return false;
            }
            checkResult(result, L"ResizeBuffers");
        }
        result = acquireGpuSwapChainImage(device, chain, frameSlot, kFrameWaitMs);
        // The surface can change between the check above and the acquisition. The chain is then
        // rebuilt and tried once more; if that fails too, the frame goes without an image instead
        // of looping.
        if (result == VK_ERROR_OUT_OF_DATE_KHR) {
            VkResult rebuilt = VK_SUCCESS;
            if (!rebuild(rebuilt)) {
                return false;
            }
            result = acquireGpuSwapChainImage(device, chain, frameSlot, kFrameWaitMs);
        }
        if (result == VK_ERROR_DEVICE_LOST) {
            checkResult(result, L"Present");
        }
    }
    // The range check also covers a rebuild that left no images, where backBuffers is empty.
    return chain.imageIndex != kNoSwapImage && chain.imageIndex < output.backBuffers.size();
}

// Fills a chain image from the off-screen picture, for frames that were not composited straight
// into the chain.
void Renderer::copyIntoSwapChain(RenderOutput& output) {
    if (!acquireSwapChainImage(output)) {
        return; // nothing to present this frame
    }
    GpuTexture& image = output.backBuffers[output.swapChain.imageIndex];
    // Setting the state by hand drops the one left from the image's last use, so the barrier
    // starts from a fresh acquisition. That is allowed only because the blit covers the full image
    // and no old pixel is needed.
    image.state = GpuState::Acquired; // the whole image is written below
    transition(output.offscreenTarget, GpuState::CopySource);
    transition(image, GpuState::CopyDest);
    flushBarriers();
    // The first corner of both regions stays at zero, so the blit maps the whole picture to the
    // whole image.
    VkImageBlit blit{};
    blit.srcSubresource = kColourLayer;
    blit.srcOffsets[1] = {output.offscreenTarget.width, output.offscreenTarget.height, 1};
    blit.dstSubresource = kColourLayer;
    blit.dstOffsets[1] = {image.width, image.height, 1};
    // At equal sizes each pixel maps to exactly one pixel, so nearest gives an exact copy. A
    // 1280x720 picture in a 1920x1080 image is scaled by 1.5 and needs linear filtering.
    const bool sameSize =
        image.width == output.offscreenTarget.width && image.height == output.offscreenTarget.height;
    // Stretched to the window like a scaled swap chain; converted to its format.
    output.swapChain.fn.blit(
        commandList, output.offscreenTarget.resource, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, image.resource,
        VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &blit, sameSize ? VK_FILTER_NEAREST : VK_FILTER_LINEAR);
    transition(image, GpuState::Present);
}

// Records the last work of the frame for each valid output that was drawn. It has to run before
// submitFrame, since its copies and barriers go into the same command list.
void Renderer::finishOutputs() {
    for (RenderOutput& output : outputs) {
        if (!output.valid || !output.drawn) {
            continue;
        }
        GpuTexture& picture = pictureOf(output);
        if (picture.resource == VK_NULL_HANDLE) {
            continue;
        }
        // The capture comes first, while the picture can still be read. The move to the present
        // state has to be the last transition of a chain image in the frame.
        if (output.captureRequested) {
            copyForReadback(output, picture);
        }
        if (output.pictureInSwapChain) {
            transition(picture, GpuState::Present);
        } else if (output.hasWindow) {
            copyIntoSwapChain(output);
        }
    }
    // The transitions to the present state above are only queued, so they must be flushed before
    // the command list is submitted.
    flushBarriers();
}

// Submits the frame with one pair of semaphores per acquired chain image: the GPU waits until the
// image is available and signals when it is rendered. Off-screen outputs add none. The timeline is
// to reach fenceValue + 1 when the work is done; fenceValue itself is not advanced here.
VkResult Renderer::submitFrame() {
    VkSemaphore waits[kMaxFrameSemaphores];
    VkSemaphore signals[kMaxFrameSemaphores];
    size_t count = 0;
    for (const RenderOutput& output : outputs) {
        const GpuSwapChain& chain = output.swapChain;
        if (chain.imageIndex == kNoSwapImage || chain.acquiredSlot < 0 || count == kMaxFrameSemaphores) {
            continue;
        }
        // The waiting semaphore belongs to the slot used for the acquisition, the signalled one to
        // the image. Both arrays share one count, so entry i in each belongs to the same output.
        waits[count] = chain.acquired[chain.acquiredSlot];
        signals[count] = chain.rendered[chain.imageIndex];
        count += 1;
    }
    return submitFrameCommands(device, commandList, fence, fenceValue + 1, std::span(waits, count),
                               std::span(signals, count));
}

// Runs after submitFrame, which signals the semaphores for the rendered images. Window outputs
// that got no image this frame are passed over.
void Renderer::presentOutputs() {
    for (RenderOutput& output : outputs) {
        if (!output.valid || !output.hasWindow || output.swapChain.imageIndex == kNoSwapImage) {
            continue;
        }
        const VkResult result = presentGpuSwapChain(device, output.swapChain);
        if (result == VK_ERROR_DEVICE_LOST) {
            checkResult(result, L"Present"); // other failures are ignored
        }
    }
}

// Every slot goes through destroyOutput, dead ones included, since a slot that is not valid may
// still hold resources. Clearing the list makes all indices handed out earlier out of range.
void Renderer::destroyOutputs() {
    for (RenderOutput& output : outputs) {
        destroyOutput(output);
    }
    outputs.clear();
}

} // namespace vl
