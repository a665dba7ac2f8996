/*
 * Runs a renderer under the validation layer for a test, builds its inputs and fetches its results
 * as plain vectors. The log opens before the renderer starts and closes after it stops, because
 * stopping checks the message count and prints the log if it is not zero. Frames go through
 * drawAndRead, while buffer and texture contents go through readBack, which owns a temporary
 * buffer and lets its caller record the copy into it. The half-float helpers convert between three
 * floats and four halves per texel. Each copy first saves the resource's state and afterwards asks
 * for it back.
 */
#include "render/tests/output_fixture.h"

#include "core/log.h"
#include "core/text.h"
#include "gpu/states.h"
#include "show/half_float.h"

namespace vl::test {

ViewRecord plainView(int width, int height, bool hdr, int toneMapper, const float ambient[3]) {
    ViewRecord view;
    view.set(4, 1.7f);
    view.set(16, 1.0f); // half width (radians)
    view.set(24, 0.5f); // half height (tangent)
    // With this half width of 1, half the pixel width at offset 28 is also the number of pixels
    // per unit: 960 for a 1920-pixel view.
    view.set(28, static_cast<float>(width) / 2.0f);
    view.set(32, static_cast<float>(width));
    view.set(36, static_cast<float>(height));
    view.set(40, 1.0f / static_cast<float>(width));
    view.set(44, 1.0f / static_cast<float>(height));
    view.set(48, 5000000.0f);
    view.set(52, 0.025f);
    view.set(56, 1.1f);
    view.set(60, 1.0f / 9000.0f);
    view.set(108, 0.15f);
    for (int c = 0; c < 3; ++c) {
        // The three channels lie next to each other, at offsets 128, 132 and 136.
        view.set(128 + 4 * c, ambient[c]);
    }
    view.setInt(160, toneMapper);
    view.set(164, 100.0f);
    view.set(168, 1000.0f);
    view.set(172, 1.0f); // saturation unchanged
    view.set(188, hdr ? 1.0f : 0.0f);
    view.set(1476, 0.06f);
    view.set(1484, hdr ? 1.0f : 3.0f);
    return view;
}

OutputParams fixedExposure() {
    OutputParams params;
    params.autoExposure = false; // exposure 1
    params.dt = 1.0f / 60.0f;
    return params;
}

// The factor 2 fits a vertical range of two units: 4 pixels in a view 16 pixels high give a size
// of 0.5.
SpriteRecord pointSprite(float x, float y, float pixels, int viewHeight, float brightness) {
    return {x,           y,          pixels * 2.0f / static_cast<float>(viewHeight),
            0,           1.0f,       1.0f,
            1.0f,        brightness, {0, 0, 0, 0},
            {0, 0, 0, 0}};
}

void OutputDeviceFixture::SetUp() {
    openLogFile(folder.file(L"log.txt"));
    startRenderer(true, RendererDesc{}.sparkCapacity);
}

void OutputDeviceFixture::TearDown() {
    stopRenderer();
    closeLogFile();
}

void OutputDeviceFixture::restartRenderer(bool allowWaveOps, uint32_t sparkCapacity) {
    stopRenderer();
    startRenderer(allowWaveOps, sparkCapacity);
}

// Must return void, since a failed ASSERT leaves only this function, with a plain return.
void OutputDeviceFixture::startRenderer(bool allowWaveOps, uint32_t sparkCapacity) {
    RendererDesc desc;
    // The second call, which asks for the software device, runs only when the first finds no
    // adapter.
    ASSERT_TRUE(selectAdapter(L"", false, desc.adapter) || selectAdapter(L"", true, desc.adapter));
    desc.debugLayer = true;
    desc.allowWaveOps = allowWaveOps;
    desc.sparkCapacity = sparkCapacity;
    renderer = std::make_unique<Renderer>();
    std::wstring error;
    ASSERT_TRUE(renderer->initialize(desc, &error)) << toNarrow(error);
    // This second reference keeps the instance, and with it the message counter, alive after the
    // renderer is gone.
    instance = renderer->instance;
#ifndef _WIN32
    ASSERT_TRUE(instance->validation); // natively the layer is installed
    ASSERT_TRUE(instance->synchronizationValidation);
#endif
}

void OutputDeviceFixture::stopRenderer() {
    // The renderer goes first so that messages raised by its destruction are counted too.
    renderer.reset();
    // The instance is still null when startRenderer stopped at a failed ASSERT before storing it.
    if (instance != nullptr) {
        EXPECT_EQ(instance->validationMessages.load(), 0u) << readRaw(folder.file(L"log.txt"));
    }
    instance.reset();
}

std::vector<uint8_t> OutputDeviceFixture::drawAndRead(int index, const ViewRecord& view,
                                                      const OutputParams& params, const void* quads,
                                                      uint32_t quadCount, const void* sprites,
                                                      uint32_t spriteCount) {
    Renderer& r = *renderer;
    // EXPECT rather than ASSERT here, because a function that returns a value cannot use ASSERT.
    EXPECT_TRUE(r.beginFrame());
    r.renderOutput(index, view.bytes, params, quads, quadCount, sprites, spriteCount);
    EXPECT_TRUE(r.outputs[static_cast<size_t>(index)].drawn);
    // The request is made between the draw and endFrame, and names the output twice: by its own
    // flag and by the index in the renderer.
    r.outputs[static_cast<size_t>(index)].captureRequested = true;
    r.pendingScreenshotOutput = index;
    EXPECT_TRUE(r.endFrame());
    std::vector<uint8_t> pixels;
    uint32_t width = 0, height = 0;
    EXPECT_TRUE(r.readScreenshot(pixels, width, height));
    return pixels;
}

std::vector<uint8_t> OutputDeviceFixture::readBack(uint64_t bytes,
                                                   const std::function<void(VkBuffer readback)>& copy) {
    Renderer& r = *renderer;
    GpuBuffer readback;
    EXPECT_EQ(createGpuBuffer(r.device, bytes, GpuHeap::Readback, GpuState::CopyDest, readback), VK_SUCCESS);
    EXPECT_TRUE(r.runImmediate([&](VkCommandBuffer commands) {
        copy(readback.resource);
        // Makes the copied bytes visible to the CPU, which reads them through the mapped pointer
        // below.
        recordHostReadBarrier(r.device, commands);
    }));
    // The bytes move into a vector because the mapping ends with the readback buffer.
    std::vector<uint8_t> bytesRead(bytes);
    std::memcpy(bytesRead.data(), readback.mapped, bytes);
    destroyGpuBuffer(r.device, readback);
    return bytesRead;
}

std::vector<uint8_t> OutputDeviceFixture::readBuffer(GpuBuffer& buffer, uint64_t bytes) {
    Renderer& r = *renderer;
    // Read before the first transition, which changes the tracked state.
    const uint32_t before = buffer.state;
    return readBack(bytes, [&](VkBuffer readback) {
        r.transition(buffer, GpuState::CopySource);
        // transition only queues a barrier; without this flush the copy would be recorded ahead of
        // it.
        r.flushBarriers();
        const VkBufferCopy region{0, 0, bytes};
        r.device.fn->vkCmdCopyBuffer(r.commandList, buffer.resource, readback, 1, &region);
        r.transition(buffer, before);
    });
}

std::vector<uint8_t> OutputDeviceFixture::readTexture(GpuTexture& texture, uint64_t bytes) {
    Renderer& r = *renderer;
    const uint32_t before = texture.state;
    return readBack(bytes, [&](VkBuffer readback) {
        r.transition(texture, GpuState::CopySource);
        r.flushBarriers();
        // A zero row length and image height mean tightly packed rows, so the bytes follow each
        // other without padding.
        VkBufferImageCopy region{};
        region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
        region.imageExtent = {static_cast<uint32_t>(texture.width), static_cast<uint32_t>(texture.height), 1};
        r.device.fn->vkCmdCopyImageToBuffer(r.commandList, texture.resource,
                                            VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, readback, 1, &region);
        r.transition(texture, before);
    });
}

std::vector<float> OutputDeviceFixture::readHalfFloatRgb(GpuTexture& texture) {
    const size_t texels = static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height);
    // Four 16-bit channels make 8 bytes a texel: 16 x 8 texels are read as 1024 bytes and returned
    // as 384 floats.
    const std::vector<uint8_t> bytes = readTexture(texture, texels * 8);
    std::vector<float> rgb(texels * 3);
    for (size_t i = 0; i < texels; ++i) {
        uint16_t half[4];
        std::memcpy(half, bytes.data() + i * 8, sizeof half);
        for (int c = 0; c < 3; ++c) {
            rgb[i * 3 + static_cast<size_t>(c)] = halfToFloat(half[c]);
        }
    }
    return rgb;
}

void OutputDeviceFixture::writeHalfFloatRgb(GpuTexture& texture, const std::vector<float>& rgb) {
    Renderer& r = *renderer;
    const size_t texels = static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height);
    ASSERT_EQ(rgb.size(), texels * 3);
    GpuBuffer staging;
    ASSERT_EQ(createGpuBuffer(r.device, texels * 8, GpuHeap::Upload, GpuState::GenericRead, staging),
              VK_SUCCESS);
    auto* out = static_cast<uint16_t*>(staging.mapped);
    for (size_t i = 0; i < texels; ++i) {
        for (int c = 0; c < 3; ++c) {
            // The source advances by three values a texel and the target by four, so texel 2 goes
            // from index 6 to index 8.
            out[i * 4 + static_cast<size_t>(c)] = floatToHalf(rgb[i * 3 + static_cast<size_t>(c)]);
        }
        out[i * 4 + 3] = 0;
    }
    const uint32_t before = texture.state;
    EXPECT_TRUE(r.runImmediate([&](VkCommandBuffer commands) {
        r.transition(texture, GpuState::CopyDest);
        r.flushBarriers();
        VkBufferImageCopy region{};
        region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
        region.imageExtent = {static_cast<uint32_t>(texture.width), static_cast<uint32_t>(texture.height), 1};
        r.device.fn->vkCmdCopyBufferToImage(commands, staging.resource, texture.resource,
                                            VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &region);
        r.transition(texture, before);
    }));
    // The staging buffer has to outlive the copy, so it is released only after runImmediate has
    // returned.
    destroyGpuBuffer(r.device, staging);
}

} // namespace vl::test
