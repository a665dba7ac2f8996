// How the device rounds the sums of additive blending into half-float
// targets. The spark splat adds sparks up itself and rounds every sum the
// same way, so that its picture is the one the device's blending gives: the
// software device rounds toward zero, and in a spot where thousands of
// faint sparks meet that keeps the picture visibly darker than exact sums.

#include "render/renderer.h"

#include "gpu/barriers.h"
#include "gpu/states.h"
#include "show/half_float.h"

#include <cstring>

namespace vl {
namespace {

// A round dot at the centre of a 1 x 1 target that adds `light` to it.
struct ProbeSpark {
    float tailX = 0.5f, tailY = 0.5f;
    float directionX = 1.0f, directionY = 0.0f;
    float length = 0.0f;
    float halfWidth = 2.0f;
    float falloff = 0.0f; // lights the whole quad alike
    float rgb[3];
};
static_assert(sizeof(ProbeSpark) == kPreparedSparkBytes);

} // namespace

bool Renderer::probeHalfFloatBlending() {
    GpuBuffer* b = particleBuffers;
    // 1 + 0.75 of a half-float step at 1: to nearest gives the next step, toward zero 1.
    const float step = 1.0f / 1024.0f;
    const ProbeSpark sparks[2] = {{.rgb = {1.0f, 1.0f, 1.0f}}, {.rgb = {0.75f * step, 0.75f * step, 0.75f * step}}};
    const uint32_t order[2] = {0, 1};
    const uint32_t draw[4] = {2 * 6, 1, 0, 0};
    const uint32_t noDraw[4] = {0, 1, 0, 0};
    GpuTexture target = createTexture(1, 1, kSceneFormat, TextureUse::RenderTarget);
    VkFramebuffer framebuffer = VK_NULL_HANDLE;
    GpuBuffer view;
    GpuBuffer readback;
    bool probed = target.resource != VK_NULL_HANDLE &&
                  createColourFramebuffer(device, drawFn, pipelines[kPipelineSparks].renderPass, target.view, 1, 1,
                                          framebuffer) == VK_SUCCESS &&
                  createGpuBuffer(device, kViewConstantsBytes, GpuHeap::Upload, GpuState::GenericRead, view) ==
                      VK_SUCCESS &&
                  createGpuBuffer(device, 8, GpuHeap::Readback, GpuState::CopyDest, readback) == VK_SUCCESS &&
                  uploadBufferNow(b[kPreparedSparks], sparks, sizeof sparks) &&
                  uploadBufferNow(b[kLargeSparks], order, sizeof order) &&
                  uploadBufferNow(b[kLargeSparkArguments], draw, sizeof draw);
    if (probed) {
        std::memset(view.mapped, 0, kViewConstantsBytes);
        const float size = 1.0f; // the target's width and height, at bytes 32 and 36
        std::memcpy(static_cast<uint8_t*>(view.mapped) + 32, &size, 4);
        std::memcpy(static_cast<uint8_t*>(view.mapped) + 36, &size, 4);
        UploadAllocation constants;
        constants.cpu = view.mapped;
        constants.buffer = view.resource;
        constants.size = kViewConstantsBytes;
        probed = runImmediate([&](VkCommandBuffer commands) {
            transition(b[kPreparedSparks], GpuState::NonPixelShaderResource);
            transition(b[kLargeSparks], GpuState::NonPixelShaderResource);
            transition(b[kLargeSparkArguments], GpuState::IndirectArgument);
            transition(target, GpuState::RenderTarget);
            beginTargetPass(framebuffer, pipelines[kPipelineSparks], target, true);
            drawLargeSparks(constants, true);
            endTargetPass();
            transition(target, GpuState::CopySource);
            flushBarriers();
            VkBufferImageCopy region{};
            region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
            region.imageExtent = {1, 1, 1};
            device.fn->vkCmdCopyImageToBuffer(commands, target.resource, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                                              readback.resource, 1, &region);
            recordHostReadBarrier(device, commands);
        });
    }
    if (probed) {
        uint16_t red = 0;
        std::memcpy(&red, readback.mapped, sizeof red);
        halfFloatBlendTruncates = halfToFloat(red) == 1.0f;
    }
    uploadBufferNow(b[kLargeSparkArguments], noDraw, sizeof noDraw);
    destroyGpuBuffer(device, readback);
    destroyGpuBuffer(device, view);
    destroyFramebuffer(device, drawFn, framebuffer);
    destroyTexture(target);
    return probed;
}

} // namespace vl
