// Outputs and the overlay textures on a real device (lavapipe), with the
// validation layer where it is installed: every test ends with zero
// validation messages. Window outputs exist only in the Windows build.

#include "render/renderer.h"

#include "core/log.h"
#include "core/tests/test_folder.h"
#include "core/text.h"
#include "gpu/states.h"
#include "render/noise_texture.h"
#include "render/tests/test_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace vl {
namespace {

class OutputDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        openLogFile(folder.file(L"log.txt"));
        RendererDesc desc;
        ASSERT_TRUE(selectAdapter(L"", false, desc.adapter) || selectAdapter(L"", true, desc.adapter));
        desc.debugLayer = true;
        renderer = std::make_unique<Renderer>();
        std::wstring error;
        ASSERT_TRUE(renderer->initialize(desc, &error)) << toNarrow(error);
        instance = renderer->instance;
#ifndef _WIN32
        ASSERT_TRUE(instance->validation); // natively the layer is installed
#endif
    }

    void TearDown() override {
        renderer.reset();
        if (instance != nullptr) {
            EXPECT_EQ(instance->validationMessages.load(), 0u) << test::readRaw(folder.file(L"log.txt"));
        }
        closeLogFile();
    }

    // Records a clear of `texture` into the open frame.
    void clearInFrame(GpuTexture& texture, float r, float g, float b) {
        Renderer& rr = *renderer;
        rr.transition(texture, GpuState::CopyDest);
        rr.flushBarriers();
        VkClearColorValue colour{};
        colour.float32[0] = r;
        colour.float32[1] = g;
        colour.float32[2] = b;
        colour.float32[3] = 1.0f;
        const VkImageSubresourceRange range{VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
        rr.device.fn->vkCmdClearColorImage(rr.commandList, texture.resource, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                                           &colour, 1, &range);
    }

    // One frame in which output `index` shows a plain colour, captured.
    void drawPlainFrame(int index, float r, float g, float b, bool capture) {
        ASSERT_TRUE(renderer->beginFrame());
        RenderOutput& output = renderer->outputs[static_cast<size_t>(index)];
        clearInFrame(output.offscreenTarget, r, g, b);
        output.drawn = true;
        if (capture) {
            output.captureRequested = true;
            renderer->pendingScreenshotOutput = index;
        }
        ASSERT_TRUE(renderer->endFrame());
    }

    std::vector<uint8_t> readTexture(GpuTexture& texture, uint64_t bytes) {
        Renderer& r = *renderer;
        GpuBuffer readback;
        EXPECT_EQ(createGpuBuffer(r.device, bytes, GpuHeap::Readback, GpuState::CopyDest, readback), VK_SUCCESS);
        const uint32_t before = texture.state;
        EXPECT_TRUE(r.runImmediate([&](VkCommandBuffer commands) {
            r.transition(texture, GpuState::CopySource);
            r.flushBarriers();
            VkBufferImageCopy region{};
            region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
            region.imageExtent = {static_cast<uint32_t>(texture.width), static_cast<uint32_t>(texture.height), 1};
            r.device.fn->vkCmdCopyImageToBuffer(commands, texture.resource, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                                                readback.resource, 1, &region);
            r.transition(texture, before);
            recordHostReadBarrier(r.device, commands);
        }));
        std::vector<uint8_t> bytesRead(bytes);
        std::memcpy(bytesRead.data(), readback.mapped, bytes);
        destroyGpuBuffer(r.device, readback);
        return bytesRead;
    }

    test::TestFolder folder;
    std::unique_ptr<Renderer> renderer;
    std::shared_ptr<GpuInstance> instance;
};

TEST_F(OutputDeviceTest, NoiseTextureHoldsTheNoiseTexels) {
    GpuTexture& noise = renderer->noiseTexture;
    ASSERT_NE(noise.resource, VK_NULL_HANDLE);
    EXPECT_EQ(noise.width, 256);
    EXPECT_EQ(noise.height, 256);
    EXPECT_EQ(noise.state, GpuState::PixelShaderResource | GpuState::NonPixelShaderResource);
    EXPECT_NE(noise.srvSlot, kNoSlot);
    EXPECT_EQ(readTexture(noise, 65536), makeNoiseTexels());
}

TEST_F(OutputDeviceTest, FontAtlasHoldsTheGlyphsWhereThereIsARasterizer) {
    Renderer& r = *renderer;
#ifdef _WIN32
    ASSERT_NE(r.fontAtlas.resource, VK_NULL_HANDLE);
    EXPECT_GT(r.fontCellWidth, 0);
    EXPECT_GT(r.fontCellHeight, 0);
    EXPECT_EQ(r.fontAtlasWidth, 16 * r.fontCellWidth);
    EXPECT_EQ(r.fontAtlasHeight, 6 * r.fontCellHeight);
    EXPECT_EQ(r.fontAtlas.width, r.fontAtlasWidth);
    const std::vector<uint8_t> atlas =
        readTexture(r.fontAtlas, static_cast<uint64_t>(r.fontAtlasWidth) * r.fontAtlasHeight);
    auto coverage = [&](int column, int row) {
        int covered = 0;
        for (int y = 0; y < r.fontCellHeight; ++y) {
            for (int x = 0; x < r.fontCellWidth; ++x) {
                const size_t at = static_cast<size_t>(row * r.fontCellHeight + y) * r.fontAtlasWidth +
                                  static_cast<size_t>(column * r.fontCellWidth + x);
                covered += atlas[at] > 127 ? 1 : 0;
            }
        }
        return covered;
    };
    EXPECT_EQ(coverage(0, 0), 0);  // space
    EXPECT_GT(coverage(1, 2), 10); // "A"
    EXPECT_GT(coverage(8, 3), coverage(14, 0)); // "X" covers more than "."
    EXPECT_GT(coverage(15, 5), 0);              // the degree sign
#else
    // No rasterizer in this build: the atlas is absent and the cell size
    // keeps its defaults, so the overlay draw is skipped.
    EXPECT_EQ(r.fontAtlas.resource, VK_NULL_HANDLE);
    EXPECT_EQ(r.fontCellWidth, 8);
    EXPECT_EQ(r.fontCellHeight, 16);
    EXPECT_EQ(r.fontAtlasWidth, 0);
    EXPECT_EQ(r.fontAtlasHeight, 0);
#endif
}

TEST_F(OutputDeviceTest, OffscreenOutputBuildsItsTargetsOnceAndReturnsTheirSlots) {
    Renderer& r = *renderer;
    const size_t freeViews = r.freeViewSlots.size();
    const size_t freeRtvs = r.freeRtvSlots.size();
    const int index = r.createOffscreenOutput(0, 48, false);
    ASSERT_EQ(index, 0);
    RenderOutput& output = r.outputs[0];
    EXPECT_TRUE(output.valid);
    EXPECT_FALSE(output.hasWindow);
    EXPECT_EQ(output.width, 1);
    EXPECT_EQ(output.height, 48);
    EXPECT_EQ(output.format, kSdrOutputFormat);
    EXPECT_NE(output.readback.resource, VK_NULL_HANDLE);
    EXPECT_EQ(output.readbackFootprint.rowPitch, 4u);

    r.resizeOutput(index, 64, 48);
    r.ensureOutputTargets(output, 0.5f, 0.25f);
    EXPECT_EQ(output.sceneTarget.width, 32);
    EXPECT_EQ(output.sceneTarget.height, 24);
    EXPECT_EQ(output.smokeTarget.width, 16);
    EXPECT_EQ(output.smokeTarget.height, 12);
    EXPECT_EQ(output.persistence[1].width, 32);
    EXPECT_NE(output.persistence[0].uavSlot, kNoSlot);
    EXPECT_EQ(output.bloomDown[0].width, 32);
    EXPECT_EQ(output.bloomUp[5].width, 1);
    EXPECT_EQ(output.bloomUp[5].height, 1);
    EXPECT_EQ(output.bloomDown[2].format, kBloomFormat);
    for (int i = 0; i < kBloomLevels; ++i) {
        EXPECT_NE(output.bloomDown[i].resource, VK_NULL_HANDLE);
        EXPECT_NE(output.bloomUp[i].uavSlot, kNoSlot);
    }

    // The same scales keep the targets; another scale rebuilds them.
    const VkImage scene = output.sceneTarget.resource;
    const uint32_t sceneSlot = output.sceneTarget.srvSlot;
    r.ensureOutputTargets(output, 0.5f, 0.25f);
    EXPECT_EQ(output.sceneTarget.resource, scene);
    EXPECT_EQ(output.sceneTarget.srvSlot, sceneSlot);
    output.historyValid = true;
    output.persistenceIndex = 1;
    r.ensureOutputTargets(output, 1.0f, 0.25f);
    EXPECT_EQ(output.sceneTarget.width, 64);
    EXPECT_FALSE(output.historyValid);
    EXPECT_EQ(output.persistenceIndex, 1);

    // A resize to the same size does nothing; another size drops the targets.
    const VkImage picture = output.offscreenTarget.resource;
    r.resizeOutput(index, 64, 48);
    EXPECT_EQ(output.offscreenTarget.resource, picture);
    EXPECT_NE(output.sceneTarget.resource, VK_NULL_HANDLE);
    r.resizeOutput(index, 80, 40);
    EXPECT_EQ(output.sceneTarget.resource, VK_NULL_HANDLE);
    EXPECT_EQ(output.renderScale, 0.0f);
    EXPECT_EQ(output.offscreenTarget.width, 80);
    EXPECT_EQ(output.readbackFootprint.width, 80u);

    // Every slot of the size-dependent targets went back to the free lists:
    // only the picture target's remain taken.
    r.releaseOutputTargets(output);
    EXPECT_EQ(r.freeViewSlots.size(), freeViews - 1);
    EXPECT_EQ(r.freeRtvSlots.size(), freeRtvs - 1);
}

TEST_F(OutputDeviceTest, CapturedPicturesReadBackAsBgra) {
    Renderer& r = *renderer;
    const int sdr = r.createOffscreenOutput(4, 3, false);
    const int hdr = r.createOffscreenOutput(2, 2, true);
    ASSERT_EQ(sdr, 0);
    ASSERT_EQ(hdr, 1);
    EXPECT_EQ(r.outputs[1].format, VK_FORMAT_R16G16B16A16_SFLOAT);

    std::vector<uint8_t> pixels;
    uint32_t width = 0, height = 0;
    EXPECT_FALSE(r.readScreenshot(pixels, width, height)); // nothing pending

    drawPlainFrame(sdr, 0.2f, 0.4f, 0.6f, true);
    ASSERT_TRUE(r.readScreenshot(pixels, width, height));
    EXPECT_EQ(width, 4u);
    EXPECT_EQ(height, 3u);
    ASSERT_EQ(pixels.size(), 48u);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        EXPECT_EQ(pixels[i + 0], 153);
        EXPECT_EQ(pixels[i + 1], 102);
        EXPECT_EQ(pixels[i + 2], 51);
        EXPECT_EQ(pixels[i + 3], 255);
    }
    EXPECT_EQ(r.pendingScreenshotOutput, -1);
    EXPECT_FALSE(r.readScreenshot(pixels, width, height)); // taken once

    // scRGB 2.5 (200 nits) is white, 0.25 is 89.
    drawPlainFrame(hdr, 2.5f, 0.25f, 0.0f, true);
    ASSERT_TRUE(r.readScreenshot(pixels, width, height));
    EXPECT_EQ(width, 2u);
    EXPECT_EQ(pixels, (std::vector<uint8_t>{0, 89, 255, 255, 0, 89, 255, 255, 0, 89, 255, 255, 0, 89, 255, 255}));

    // A frame marks are cleared when the next frame begins.
    ASSERT_TRUE(r.beginFrame());
    EXPECT_FALSE(r.outputs[1].drawn);
    EXPECT_FALSE(r.outputs[1].captureRequested);
    ASSERT_TRUE(r.endFrame());
}

#ifdef _WIN32
TEST_F(OutputDeviceTest, WindowOutputPresentsFramesAndFollowsResizes) {
    Renderer& r = *renderer;
    void* window = test::createTestWindow(160, 120);
    ASSERT_NE(window, nullptr);
    const int index = r.createWindowOutput(window, 160, 120, false, false);
    ASSERT_EQ(index, 0) << test::readRaw(folder.file(L"log.txt"));
    {
        RenderOutput& output = r.outputs[0];
        EXPECT_TRUE(output.hasWindow);
        EXPECT_GE(output.backBuffers.size(), 2u);
        EXPECT_EQ(output.offscreenTarget.format, kSdrOutputFormat);
    }
    for (int frame = 0; frame < 4; ++frame) {
        drawPlainFrame(index, frame == 3 ? 0.6f : 0.1f * frame, 0.5f, 0.25f, frame == 3);
        EXPECT_FALSE(r.deviceLost);
    }
    std::vector<uint8_t> pixels;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(r.readScreenshot(pixels, width, height));
    EXPECT_EQ(width, 160u);
    EXPECT_EQ(pixels[0], 64);  // blue 0.25
    EXPECT_EQ(pixels[1], 128); // green 0.5
    EXPECT_EQ(pixels[2], 153); // red 0.6

    // Presenting without sync rebuilds the chain once in another mode.
    r.presentSync = false;
    drawPlainFrame(index, 0.0f, 0.0f, 1.0f, false);
    EXPECT_NE(r.outputs[0].swapChain.presentMode, VK_PRESENT_MODE_FIFO_KHR);

    r.resizeOutput(index, 200, 100);
    EXPECT_EQ(r.outputs[0].offscreenTarget.width, 200);
    drawPlainFrame(index, 1.0f, 0.0f, 0.0f, false);
    drawPlainFrame(index, 0.0f, 1.0f, 0.0f, false);
    EXPECT_FALSE(r.deviceLost);
    renderer.reset(); // the outputs go before the window
    test::destroyTestWindow(window);
}
#else
TEST_F(OutputDeviceTest, WindowOutputFailsWithoutWindowSurfaces) {
    Renderer& r = *renderer;
    EXPECT_EQ(r.createWindowOutput(test::createTestWindow(64, 64), 64, 64, false, false), -1);
    EXPECT_TRUE(r.outputs.empty());
    closeLogFile();
    EXPECT_NE(test::readRaw(folder.file(L"log.txt")).find("renderer: swap chain creation failed: "),
              std::string::npos);
}
#endif

} // namespace
} // namespace vl
