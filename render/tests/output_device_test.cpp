// Outputs and the overlay textures on a real device (lavapipe), with the
// validation layer where it is installed: every test ends with zero
// validation messages. Window outputs exist only in the Windows build.

#include "render/renderer.h"

#include "core/log.h"
#include "core/tests/test_folder.h"
#include "core/text.h"
#include "gpu/states.h"
#include "render/noise_texture.h"
#include "render/screenshot.h"
#include "render/tests/output_fixture.h"
#include "render/tests/test_window.h"
#include "show/half_float.h"
#include "show/particle_records.h"
#include "show/sim_constants.h"
#include "show/spark_emitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace vl {
namespace {

float srgbEncoded(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    return v <= 0.0031308f ? 12.92f * v : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
}

float aces(float c) {
    const float x = 0.6f * c;
    return std::clamp(x * (2.51f * x + 0.03f) / (x * (2.43f * x + 0.59f) + 0.14f), 0.0f, 1.0f);
}

using test::fixedExposure;
using test::plainView;
using test::ViewRecord;

class OutputDeviceTest : public test::OutputDeviceFixture {
  protected:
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
        rr.device.fn->vkCmdClearColorImage(rr.commandList, texture.resource,
                                           VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, &colour, 1, &range);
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

    void checkSparkPicture(bool splat, int height);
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
    EXPECT_EQ(coverage(0, 0), 0);               // space
    EXPECT_GT(coverage(1, 2), 10);              // "A"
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
    EXPECT_EQ(output.bloomDown[2].format, r.bloomFormat);
    EXPECT_EQ(r.bloomFormat, kPackedBloomFormat); // the software device draws packed floats
    for (int i = 0; i < kBloomLevels; ++i) {
        EXPECT_NE(output.bloomDown[i].resource, VK_NULL_HANDLE);
        EXPECT_NE(output.bloomUp[i].rtvSlot, kNoSlot);
        EXPECT_NE(output.bloomUpFramebuffers[i], VK_NULL_HANDLE);
    }
    // The fold: two layers of the scene's size, drawn at once.
    EXPECT_EQ(output.fold.width, 32);
    EXPECT_EQ(output.fold.height, 24);
    EXPECT_EQ(output.fold.layers, 2u);
    EXPECT_NE(output.fold.srvSlot, kNoSlot);
    EXPECT_NE(output.foldLayerViews[1], VK_NULL_HANDLE);
    EXPECT_NE(output.foldFramebuffer, VK_NULL_HANDLE);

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
    EXPECT_EQ(output.fold.width, 64);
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
    EXPECT_EQ(pixels,
              (std::vector<uint8_t>{0, 89, 255, 255, 0, 89, 255, 255, 0, 89, 255, 255, 0, 89, 255, 255}));

    // A frame marks are cleared when the next frame begins.
    ASSERT_TRUE(r.beginFrame());
    EXPECT_FALSE(r.outputs[1].drawn);
    EXPECT_FALSE(r.outputs[1].captureRequested);
    ASSERT_TRUE(r.endFrame());
}

TEST_F(OutputDeviceTest, CompositeMapsAKnownSceneToTheDisplay) {
    Renderer& r = *renderer;
    struct Case {
        bool hdr;
        int toneMapper;
        float ambient[3];
    };
    // The sky shows 0.02 x ambient: (0.8, 0.4, 0.08) for the first cases.
    const Case cases[] = {
        {true, 0, {40.0f, 20.0f, 4.0f}}, {false, 1, {40.0f, 20.0f, 4.0f}}, {false, 0, {0.0f, 0.0f, 0.0f}}};
    for (const Case& c : cases) {
        const int index = r.createOffscreenOutput(16, 8, c.hdr);
        ASSERT_GE(index, 0);
        float ambient[3] = {c.ambient[0], c.ambient[1], c.ambient[2]};
        const std::vector<uint8_t> pixels =
            drawAndRead(index, plainView(16, 8, c.hdr, c.toneMapper, ambient), fixedExposure());
        ASSERT_EQ(pixels.size(), 16u * 8u * 4u);
        int expected[3];
        for (int k = 0; k < 3; ++k) {
            const float sky = 0.02f * c.ambient[k];
            if (c.hdr) {
                // 100 nits of SDR white, scRGB 1.0 = 80 nits, read back as sRGB of 200 nits.
                expected[k] = scrgbToSrgbByte(sky * 100.0f * 0.0125f);
            } else if (c.toneMapper == 1) {
                expected[k] = static_cast<int>(std::lround(255.0f * srgbEncoded(aces(sky))));
            } else {
                expected[k] = 0; // black stays black apart from the grain
            }
        }
        for (size_t i = 0; i < pixels.size(); i += 4) {
            // B, G, R; the grain moves an 8-bit pixel by at most half a step.
            ASSERT_NEAR(pixels[i + 2], expected[0], 1) << "case hdr " << c.hdr << " tone " << c.toneMapper;
            ASSERT_NEAR(pixels[i + 1], expected[1], 1);
            ASSERT_NEAR(pixels[i + 0], expected[2], 1);
        }
    }
}

// One frame in several is timed on the software device: it writes every
// point of the frame, the frames between write none, and the intervals are
// those of the last timed frame delivered.
TEST_F(OutputDeviceTest, OneFrameInSeveralIsTimed) {
    Renderer& r = *renderer;
    EXPECT_EQ(r.timedFrameInterval, kSoftwareTimedFrameInterval); // the tests' device is the software one
    r.timedFrameInterval = 3;
    const int index = r.createOffscreenOutput(16, 8, false);
    ASSERT_GE(index, 0);
    const float ambient[3] = {1.0f, 1.0f, 1.0f};
    const ViewRecord view = plainView(16, 8, false, 0, ambient);
    for (int frame = 0; frame < 8; ++frame) {
        const uint64_t number = r.frameCounter;
        drawAndRead(index, view, fixedExposure());
        const int slot = static_cast<int>(number & 1);
        const bool timed = number % 3 == 0;
        EXPECT_EQ(r.frameTimed[slot], timed) << "frame " << number;
        EXPECT_EQ(r.timestampCount[slot], timed ? 7u : 0u) << "frame " << number; // no simulation: no point 1
        for (const int point : {0, 2, 3, 4, 5, 6, 7}) {
            EXPECT_EQ(r.timestampIndex[slot][point] >= 0, timed) << "frame " << number << ", point " << point;
        }
        if (number >= 2 && (number - 2) % 3 != 0) {
            // The frame delivered now was not timed; the last timed one stands.
            EXPECT_GT(r.timestampInterval(0, 7), 0.0) << "frame " << number;
        }
    }
    EXPECT_GT(r.timestampInterval(5, 6), 0.0);
    EXPECT_GT(r.timestampInterval(0, 6), r.timestampInterval(0, 2));
}

TEST_F(OutputDeviceTest, HdrPicturesKeepColoursUpToTheKneeAndApproachThePeak) {
    Renderer& r = *renderer;
    const int index = r.createOffscreenOutput(4, 4, true);
    ASSERT_EQ(index, 0);
    // Grey skies of n nits (0.02 x ambient x 100 nits of SDR white), peak 1000 nits.
    struct Case {
        float nits;
        float expected; // scRGB
        float tolerance;
    };
    const Case cases[] = {
        {300.0f, 3.75f, 0.01f},
        {600.0f, 7.5f, 0.01f}, // exactly at 0.6 x peak: unchanged
        {2000.0f, (600.0f + 400.0f * 1400.0f / 1800.0f) * 0.0125f, 0.02f},
        {1.0e6f, 12.5f, 0.02f}, // below the peak, approaching it
    };
    for (const Case& c : cases) {
        float ambient[3];
        for (float& a : ambient) {
            a = c.nits / (0.02f * 100.0f);
        }
        drawAndRead(index, plainView(4, 4, true, 0, ambient), fixedExposure());
        const std::vector<uint8_t> texels = readTexture(r.outputs[0].offscreenTarget, 4 * 4 * 8);
        uint16_t half[4];
        std::memcpy(half, texels.data() + (2 * 4 + 1) * 8, sizeof half);
        for (int k = 0; k < 3; ++k) {
            const float value = halfToFloat(half[k]);
            EXPECT_NEAR(value, c.expected, c.tolerance * c.expected) << c.nits << " nits";
            EXPECT_LT(value, 12.5f);
        }
    }
}

TEST_F(OutputDeviceTest, SkySpritesLandWhereTheirPositionSays) {
    Renderer& r = *renderer;
    const int index = r.createOffscreenOutput(32, 32, true);
    ASSERT_EQ(index, 0);
    float ambient[3] = {0.0f, 0.0f, 0.0f};
    // A star right of and above the centre: pixel (24, 8), a 2-pixel Gaussian.
    struct Sprite {
        float x, y, size;
        int32_t type;
        float r, g, b, brightness;
        float a[4], b4[4];
    } star{0.5f, 0.5f, 2.0f * 2.0f / 32.0f, 0, 1.0f, 1.0f, 1.0f, 1.0f, {0, 0, 0, 0}, {0, 0, 0, 0}};
    static_assert(sizeof(Sprite) == kSkySpriteBytes);
    const std::vector<uint8_t> pixels =
        drawAndRead(index, plainView(32, 32, true, 0, ambient), fixedExposure(), nullptr, 0, &star, 1);
    int brightest = 0;
    size_t at = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        if (pixels[i + 1] > brightest) {
            brightest = pixels[i + 1];
            at = i / 4;
        }
    }
    EXPECT_GT(brightest, 100);
    const int x = static_cast<int>(at % 32);
    const int y = static_cast<int>(at / 32);
    EXPECT_TRUE(x == 23 || x == 24) << x;
    EXPECT_TRUE(y == 7 || y == 8) << y;
    EXPECT_EQ(pixels[(31 * 32 + 0) * 4 + 1], 0); // far corner dark
    // Symmetric around the star's centre.
    EXPECT_NEAR(pixels[(8 * 32 + 21) * 4 + 1], pixels[(7 * 32 + 26) * 4 + 1], 2);
}

TEST_F(OutputDeviceTest, BloomSpreadsABrightStarAndExposureFollowsTheMeasuredMean) {
    Renderer& r = *renderer;
    const int index = r.createOffscreenOutput(32, 32, true);
    ASSERT_EQ(index, 0);
    float ambient[3] = {0.0f, 0.0f, 0.0f};
    struct Sprite {
        float x, y, size;
        int32_t type;
        float r, g, b, brightness;
        float a[4], b4[4];
    } star{0.0f, 0.0f, 2.0f * 2.0f / 32.0f, 0, 1.0f, 1.0f, 1.0f, 40.0f, {0, 0, 0, 0}, {0, 0, 0, 0}};
    ViewRecord view = plainView(32, 32, true, 0, ambient);
    OutputParams params = fixedExposure();
    auto away = [&](const std::vector<uint8_t>& pixels) { return pixels[(16 * 32 + 24) * 4 + 1]; };
    const uint8_t withoutBloom = away(drawAndRead(index, view, params, nullptr, 0, &star, 1));
    view.set(96, 0.5f); // bloom strength
    const uint8_t withBloom = away(drawAndRead(index, view, params, nullptr, 0, &star, 1));
    EXPECT_EQ(withoutBloom, 0);
    EXPECT_GT(withBloom, 10);

    // Automatic exposure darkens toward key / mean, quickly (0.12 s) when darkening.
    GpuBuffer& state = r.particleBuffers[kExposureState];
    auto readState = [&](float out[3]) {
        GpuBuffer readback;
        ASSERT_EQ(createGpuBuffer(r.device, 64, GpuHeap::Readback, GpuState::CopyDest, readback), VK_SUCCESS);
        ASSERT_TRUE(r.runImmediate([&](VkCommandBuffer commands) {
            r.transition(state, GpuState::CopySource);
            r.flushBarriers();
            const VkBufferCopy region{0, 0, 64};
            r.device.fn->vkCmdCopyBuffer(commands, state.resource, readback.resource, 1, &region);
            r.transition(state, GpuState::PixelShaderResource);
            recordHostReadBarrier(r.device, commands);
        }));
        std::memcpy(out, readback.mapped, 12);
        destroyGpuBuffer(r.device, readback);
    };
    float before[3];
    readState(before);
    EXPECT_EQ(before[0], 1.0f); // fixed exposure
    params.autoExposure = true;
    drawAndRead(index, view, params, nullptr, 0, &star, 1);
    float after[3];
    readState(after);
    const float mean = after[1];
    ASSERT_GT(mean, 0.06f);
    EXPECT_GE(after[2], mean);
    const float target = std::max(0.06f / mean, 0.35f);
    const float expected = 1.0f + (target - 1.0f) * (1.0f - std::exp2(-params.dt / 0.12f * 1.442695f));
    EXPECT_NEAR(after[0], expected, 1e-4f);
    EXPECT_LT(after[0], 1.0f);
}

TEST_F(OutputDeviceTest, ScalesAreClampedAndAfterglowStartsWithoutHistory) {
    Renderer& r = *renderer;
    const int index = r.createOffscreenOutput(64, 32, false);
    ASSERT_EQ(index, 0);
    float ambient[3] = {0.0f, 0.0f, 0.0f};
    const ViewRecord view = plainView(64, 32, false, 0, ambient);
    OutputParams params = fixedExposure();
    params.renderScale = 1.5f;
    params.smokeScale = 0.05f;
    params.persistence = 0.0005f; // off
    drawAndRead(index, view, params);
    RenderOutput& output = r.outputs[0];
    EXPECT_EQ(output.sceneTarget.width, 64);
    EXPECT_EQ(output.smokeTarget.width, 8);
    EXPECT_EQ(output.smokeTarget.height, 4);
    EXPECT_FALSE(output.historyValid);
    const int before = output.persistenceIndex;
    params.persistence = 0.9f;
    drawAndRead(index, view, params);
    EXPECT_TRUE(output.historyValid);
    EXPECT_EQ(output.persistenceIndex, 1 - before);
}

// A flash spark (kind 3) of burst slot 0 at `position`, just born.
Particle flashSpark(float x, float y, float z, float vx) {
    Particle p{};
    p.position[0] = x;
    p.position[1] = y;
    p.position[2] = z;
    p.velocity[0] = vx;
    p.lifetime = 1.0f;
    p.flags = 3u << 16;
    p.carryAndBrightness = packHalf2(0.0f, 1.0f);
    p.effectAndSize = packHalf2(10000.0f, 1.0f);
    return p;
}

struct LitArea {
    int count = 0;
    int minX = 1 << 20, maxX = -1, minY = 1 << 20, maxY = -1;
};

LitArea litArea(const std::vector<uint8_t>& pixels, int width, int threshold) {
    LitArea area;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        if (pixels[i + 1] > threshold) {
            const int x = static_cast<int>(i / 4) % width;
            const int y = static_cast<int>(i / 4) / width;
            area.count += 1;
            area.minX = std::min(area.minX, x);
            area.maxX = std::max(area.maxX, x);
            area.minY = std::min(area.minY, y);
            area.maxY = std::max(area.maxY, y);
        }
    }
    return area;
}

TEST_F(OutputDeviceTest, SparksAreDotsOrStreaksWhereTheyAreSeen) {
    Renderer& r = *renderer;
    Burst burst{};
    burst.size = 0.5f;
    burst.flashBrightness = 0.01f;
    ASSERT_TRUE(r.uploadBufferNow(r.particleBuffers[kBurstTable], &burst, sizeof burst));
    const int index = r.createOffscreenOutput(64, 32, true);
    ASSERT_EQ(index, 0);
    float ambient[3] = {0.0f, 0.0f, 0.0f};
    ViewRecord view = plainView(64, 32, true, 0, ambient);
    view.set(104, 1.0f); // motion streaks at 100

    // 20 m right and 10 m up at 100 m: azimuth 0.197, pixel (38.3, 12.8).
    struct Case {
        Particle spark;
        bool visible;
        bool streak;
    };
    const Case cases[] = {
        {flashSpark(20.0f, 11.7f, 100.0f, 0.0f), true, false},
        {flashSpark(20.0f, 11.7f, 100.0f, 2000.0f), true, true}, // moving right: a streak ending at the spark
        {flashSpark(0.0f, 1.7f, -100.0f, 0.0f), false, false},   // behind the view
        {flashSpark(0.5f, 6.0f, 0.5f, 0.0f), false, false},      // within a metre horizontally
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(r.beginFrame());
        EmissionLists work;
        SimConstants constants{};
        r.simulate(work, constants);
        r.uploadCpuParticles(&c.spark, 1, nullptr, 0);
        r.renderOutput(index, view.bytes, fixedExposure(), nullptr, 0, nullptr, 0);
        r.outputs[0].captureRequested = true;
        r.pendingScreenshotOutput = index;
        ASSERT_TRUE(r.endFrame());
        std::vector<uint8_t> pixels;
        uint32_t width = 0, height = 0;
        ASSERT_TRUE(r.readScreenshot(pixels, width, height));
        const LitArea lit = litArea(pixels, 64, 8);
        if (!c.visible) {
            EXPECT_EQ(lit.count, 0);
            continue;
        }
        ASSERT_GT(lit.count, 0);
        EXPECT_LE(lit.maxX, 40);
        EXPECT_GE(lit.maxX, 37);
        EXPECT_LE(lit.minY, 13);
        EXPECT_GE(lit.maxY, 12);
        const int wide = lit.maxX - lit.minX + 1;
        const int tall = lit.maxY - lit.minY + 1;
        if (c.streak) {
            EXPECT_GT(wide, 3 * tall); // drawn back from the spark along its motion
        } else {
            EXPECT_LE(std::abs(wide - tall), 1);
        }
    }
}

// The scene a set of flash sparks (just born, burst slot 0) gives on the
// plain view, by the drawing's formulas: each spark a quad around its
// streak, lit by a Gaussian of the distance from the streak where a pixel's
// centre lies inside the quad.
struct SceneModel {
    int width = 0, height = 0;
    float flashBrightness = 0.0f, burstSize = 0.0f, streakSeconds = 0.0f;

    float project(const float world[3], float& y) const {
        const float d[3] = {world[0], world[1] - 1.7f, world[2]};
        const float h = std::sqrt(d[0] * d[0] + d[2] * d[2]);
        const float a = std::atan2(d[0], d[2]); // view centre 0, half width 1
        y = (0.5f - 0.5f * (d[1] / std::max(h, 0.001f)) / 0.5f) * static_cast<float>(height);
        return (0.5f + 0.5f * a) * static_cast<float>(width);
    }

    // Adds the spark to `rgb` and counts it in `touches` for the pixels it lights.
    void add(const Particle& p, std::vector<float>& rgb, std::vector<int>& touches) const {
        const float d[3] = {p.position[0], p.position[1] - 1.7f, p.position[2]};
        const float q = std::max(d[0] * d[0] + d[1] * d[1] + d[2] * d[2], 1.0f);
        const float extinction = std::exp(-std::sqrt(q) / 9000.0f);
        const float tailWorld[3] = {p.position[0] - p.velocity[0] * streakSeconds,
                                    p.position[1] - p.velocity[1] * streakSeconds,
                                    p.position[2] - p.velocity[2] * streakSeconds};
        float hy = 0.0f, ty = 0.0f;
        const float hx = project(p.position, hy);
        float tx = project(tailWorld, ty);
        float len = std::hypot(hx - tx, hy - ty);
        const float wx = len > 0.001f ? (hx - tx) / len : 1.0f;
        const float wy = len > 0.001f ? (hy - ty) / len : 0.0f;
        const float ppu = static_cast<float>(width) / 2.0f;
        const float sigma = std::max(0.5f * std::max(2.0f * burstSize * ppu / std::sqrt(q), 1.1f), 0.55f);
        const float m = 2.8f * sigma + 0.5f;
        const float spread = sigma * 2.5066283f;
        const float weight = flashBrightness / (spread * (spread + len)) * extinction * 5000000.0f / q;
        const float colour[3] = {weight, 0.95f * weight, 0.88f * weight};
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const float rx = static_cast<float>(x) + 0.5f - tx;
                const float ry = static_cast<float>(y) + 0.5f - ty;
                const float along = rx * wx + ry * wy;
                const float across = -rx * wy + ry * wx;
                if (along < -m || along > len + m || std::abs(across) > m) {
                    continue;
                }
                const float beyond = along - std::clamp(along, 0.0f, len);
                const float g = std::exp(-0.5f / (sigma * sigma) * (beyond * beyond + across * across));
                touches[static_cast<size_t>(y * width + x)] += 1;
                for (int c = 0; c < 3; ++c) {
                    rgb[static_cast<size_t>(y * width + x) * 3 + c] += colour[c] * g;
                }
            }
        }
    }

    // A spark 100 m away whose streak runs from pixel (tx, ty) to (x, y).
    Particle sparkAt(float x, float y, float tx, float ty) const {
        auto world = [&](float px, float py, float out[3]) {
            const float a = 2.0f * px / static_cast<float>(width) - 1.0f;
            const float tanE = (0.5f - py / static_cast<float>(height)) * 2.0f * 0.5f;
            out[0] = 100.0f * std::sin(a);
            out[1] = 1.7f + 100.0f * tanE;
            out[2] = 100.0f * std::cos(a);
        };
        float head[3], tail[3];
        world(x, y, head);
        world(tx, ty, tail);
        Particle p = flashSpark(head[0], head[1], head[2], 0.0f);
        for (int i = 0; i < 3; ++i) {
            p.velocity[i] = (head[i] - tail[i]) / streakSeconds;
        }
        return p;
    }
};

// Output 0 of the model's size, with the burst table holding the model's burst.
void startSparkScene(Renderer& r, const SceneModel& model) {
    Burst burst{};
    burst.size = model.burstSize;
    burst.flashBrightness = model.flashBrightness;
    ASSERT_TRUE(r.uploadBufferNow(r.particleBuffers[kBurstTable], &burst, sizeof burst));
    ASSERT_EQ(r.createOffscreenOutput(model.width, model.height, true), 0);
}

// Small sparks, added by tiles, and large ones, drawn, both give each pixel
// what the spark's quad gives it: at tile corners, across the target's
// edges, along streaks of every slant and in a crowded tile, with the wave
// programs and with the plain ones; so do all of them drawn, as a frame
// with few sparks draws them. The taller target has more tiles than the
// splat has bands, so that each band holds several.
TEST_F(OutputDeviceTest, SparkPicturesFollowTheirQuadsWhetherSplattedOrDrawn) {
    for (const bool wave : {true, false}) {
        for (const bool splat : {true, false}) {
            for (const int height : {32, 80}) {
                SCOPED_TRACE(wave ? "wave programs" : "plain programs");
                SCOPED_TRACE(splat ? "splat" : "drawing");
                SCOPED_TRACE(height);
                restartRenderer(wave);
                checkSparkPicture(splat, height);
            }
        }
    }
}

void OutputDeviceTest::checkSparkPicture(bool splat, int height) {
    Renderer& r = *renderer;
    r.splatFromSparks = splat ? 0 : UINT64_MAX;
    SceneModel model;
    model.width = 64;
    model.height = height;
    model.flashBrightness = 0.01f;
    model.burstSize = 0.5f;
    model.streakSeconds = 0.025f;
    ASSERT_NO_FATAL_FAILURE(startSparkScene(r, model));
    const int index = 0;
    float ambient[3] = {0.0f, 0.0f, 0.0f};
    ViewRecord view = plainView(model.width, model.height, true, 0, ambient);
    view.set(104, 1.0f); // motion streaks at 100: 0.025 s

    const float bottom = static_cast<float>(height) - 0.3f;
    std::vector<Particle> sparks = {
        model.sparkAt(38.3f, 12.8f, 38.3f, 12.8f),   // a round dot
        model.sparkAt(16.0f, 8.0f, 16.0f, 8.0f),     // on a corner of four tiles
        model.sparkAt(0.4f, 20.5f, 0.4f, 20.5f),     // across the left edge
        model.sparkAt(63.8f, bottom, 63.8f, bottom), // across the bottom right corner
        model.sparkAt(27.0f, 25.0f, 24.0f, 22.0f),   // a short slanted streak
        model.sparkAt(58.0f, 6.0f, 20.0f, 3.0f),     // a long streak, too large for the tiles
        model.sparkAt(-6.0f, 29.0f, 12.0f, 30.0f),   // a streak leaving the target
    };
    // A cluster that lists more sparks in its tiles than a wave has lanes.
    for (int i = 0; i < 70; ++i) {
        const float x = 45.0f + 0.05f * static_cast<float>(i % 10);
        const float y = 22.0f + 0.07f * static_cast<float>(i / 10);
        sparks.push_back(model.sparkAt(x, y, x, y));
    }
    ASSERT_TRUE(r.beginFrame());
    EmissionLists work;
    SimConstants constants{};
    r.simulate(work, constants);
    r.uploadCpuParticles(sparks.data(), sparks.size(), nullptr, 0);
    r.renderOutput(index, view.bytes, fixedExposure(), nullptr, 0, nullptr, 0);
    ASSERT_TRUE(r.endFrame());
    r.waitIdle();

    GpuTexture& scene = r.outputs[0].sceneTarget;
    ASSERT_EQ(scene.width, model.width);
    const std::vector<uint8_t> texels =
        readTexture(scene, static_cast<uint64_t>(model.width) * model.height * 8);
    const std::vector<uint8_t> largeDraw = readBuffer(r.particleBuffers[kLargeSparkArguments], 16);
    uint32_t largeVertices = 0;
    std::memcpy(&largeVertices, largeDraw.data(), 4);
    const std::vector<uint8_t> prepared = readBuffer(r.particleBuffers[kPreparedSparkArguments], 16);
    uint32_t records = 0;
    std::memcpy(&records, prepared.data(), 4);
    EXPECT_EQ(records, sparks.size()); // every spark is seen, and only once
    if (splat) {
        EXPECT_GE(largeVertices, 6u); // the long streaks went to the drawing
        EXPECT_LE(largeVertices, 12u);
    } else {
        EXPECT_EQ(largeVertices, 6 * sparks.size());
    }

    std::vector<float> expected(static_cast<size_t>(model.width * model.height) * 3, 0.0f);
    std::vector<int> touches(static_cast<size_t>(model.width * model.height), 0);
    for (const Particle& spark : sparks) {
        model.add(spark, expected, touches);
    }
    float worst = 0.0f;
    int worstPixel = -1;
    for (int i = 0; i < model.width * model.height; ++i) {
        for (int c = 0; c < 3; ++c) {
            uint16_t half = 0;
            std::memcpy(&half, texels.data() + static_cast<size_t>(i) * 8 + static_cast<size_t>(c) * 2, 2);
            const float want = expected[static_cast<size_t>(i) * 3 + c];
            // Sparks are added one by one, each sum rounded to a half float
            // (by up to a step where the device rounds toward zero).
            const float rounding = static_cast<float>(touches[static_cast<size_t>(i)]) / 1024.0f;
            const float error = std::abs(halfToFloat(half) - want) / ((0.003f + rounding) * want + 0.0005f);
            if (error > worst) {
                worst = error;
                worstPixel = i;
            }
        }
    }
    EXPECT_LE(worst, 1.0f) << "pixel " << worstPixel % model.width << ", " << worstPixel / model.width;
    float total = 0.0f;
    for (float v : expected) {
        total += v;
    }
    EXPECT_GT(total, 1.0f); // the sparks are bright enough to be compared
}

// Sparks and puffs drawn again give the same picture bit for bit, however
// many of them overlap: a paused show's picture stands still.
TEST_F(OutputDeviceTest, TheSameSparksAndSmokeGiveTheSamePicture) {
    Renderer& r = *renderer;
    SceneModel model;
    model.width = 64;
    model.height = 32;
    model.flashBrightness = 0.002f;
    model.burstSize = 0.5f;
    model.streakSeconds = 0.025f;
    ASSERT_NO_FATAL_FAILURE(startSparkScene(r, model));
    const int index = 0;
    const float ambient[3] = {1.0f, 1.0f, 1.0f};
    ViewRecord view = plainView(model.width, model.height, true, 0, ambient);
    view.set(104, 1.0f);
    std::vector<Particle> sparks;
    std::vector<SmokeParticle> puffs;
    for (int i = 0; i < 3000; ++i) { // fewer than make a frame add them by tiles
        const float x = 20.0f + 0.01f * static_cast<float>(i % 100);
        const float y = 10.0f + 0.1f * static_cast<float>(i / 100);
        sparks.push_back(model.sparkAt(x, y, x - 2.0f, y));
        SmokeParticle puff{};
        puff.position[0] = 0.002f * static_cast<float>(i % 50);
        puff.position[1] = 1.7f;
        puff.position[2] = 10.0f;
        puff.age = 1.0f;
        puff.lifetime = 30.0f;
        puff.size = 1.0f;
        puff.density = 0.01f;
        puff.seed = static_cast<uint32_t>(i);
        puffs.push_back(puff);
    }
    OutputParams params = fixedExposure();
    params.smokeLighting = false; // the last frame's bloom would light the smoke
    std::vector<float> first;
    std::vector<float> firstSmoke;
    for (int frame = 0; frame < 4; ++frame) {
        ASSERT_TRUE(r.beginFrame());
        EmissionLists work;
        SimConstants constants{};
        r.simulate(work, constants);
        r.uploadCpuParticles(sparks.data(), sparks.size(), puffs.data(), puffs.size());
        r.renderOutput(index, view.bytes, params, nullptr, 0, nullptr, 0);
        ASSERT_TRUE(r.endFrame());
        r.waitIdle();
        const std::vector<float> scene = readHalfFloatRgb(r.outputs[0].sceneTarget);
        const std::vector<float> smoke = readHalfFloatRgb(r.outputs[0].smokeTarget);
        if (frame == 0) {
            first = scene;
            firstSmoke = smoke;
            continue;
        }
        EXPECT_TRUE(scene == first) << "frame " << frame;
        EXPECT_TRUE(smoke == firstSmoke) << "frame " << frame;
    }
}

// The simulated sparks and the processor's together may be more than the
// records there are: the records fill up and the count stops there.
TEST_F(OutputDeviceTest, PreparedSparksStopAtTheirCapacity) {
    constexpr uint32_t kCapacity = 4096;
    for (const bool wave : {true, false}) {
        SCOPED_TRACE(wave ? "wave programs" : "plain programs");
        restartRenderer(wave, kCapacity);
        Renderer& r = *renderer;
        Burst burst{};
        burst.size = 0.5f;
        burst.flashBrightness = 0.01f;
        const int index = r.createOffscreenOutput(64, 32, true);
        ASSERT_EQ(index, 0);
        float ambient[3] = {0.0f, 0.0f, 0.0f};
        const ViewRecord view = plainView(64, 32, true, 0, ambient);

        EmissionLists work;
        work.uploads.push_back({0, burst});
        Emitter request{};
        request.position = {0.0f, 11.7f, 100.0f}; // in front of the view
        request.slotAndKind = uint32_t{kSparkFlash} << kSparkKindShift;
        request.direction = {0.0f, 1.0f, 0.0f};
        request.pattern = kPatternRandomSphere;
        request.speed = 1.0f;
        request.count = kCapacity - 96;
        request.seed = 5;
        work.sparkRequests.push_back(request);
        work.frameEmitters = request.count;
        const std::vector<Particle> cpuSparks(kCapacity, flashSpark(-5.0f, 6.7f, 100.0f, 0.0f));

        ASSERT_TRUE(r.beginFrame());
        SimConstants constants{};
        constants.dt = 1.0f / 60.0f;
        r.simulate(work, constants);
        r.uploadCpuParticles(cpuSparks.data(), cpuSparks.size(), nullptr, 0);
        r.renderOutput(index, view.bytes, fixedExposure(), nullptr, 0, nullptr, 0);
        ASSERT_TRUE(r.endFrame());
        r.waitIdle();
        const std::vector<uint8_t> arguments = readBuffer(r.particleBuffers[kPreparedSparkArguments], 16);
        uint32_t words[4] = {};
        std::memcpy(words, arguments.data(), sizeof words);
        EXPECT_EQ(words[0], kCapacity);
        EXPECT_EQ(words[1], kCapacity / 256); // the passes over the records cover exactly them
    }
}

TEST_F(OutputDeviceTest, SmokePuffsShowTheAmbientLightWithoutLighting) {
    Renderer& r = *renderer;
    const int index = r.createOffscreenOutput(64, 32, true);
    ASSERT_EQ(index, 0);
    float ambient[3] = {1.0f, 1.0f, 1.0f};
    const ViewRecord view = plainView(64, 32, true, 0, ambient);
    SmokeParticle puff{};
    puff.position[1] = 1.7f;
    puff.position[2] = 10.0f; // straight ahead: the centre of the view
    puff.age = 1.0f;
    puff.lifetime = 30.0f;
    puff.size = 3.0f;
    puff.growth = 0.0f;
    puff.density = 0.5f;
    OutputParams params = fixedExposure();
    params.smokeLighting = false;
    ASSERT_TRUE(r.beginFrame());
    EmissionLists work;
    SimConstants constants{};
    r.simulate(work, constants);
    r.uploadCpuParticles(nullptr, 0, &puff, 1);
    r.renderOutput(index, view.bytes, params, nullptr, 0, nullptr, 0);
    r.outputs[0].captureRequested = true;
    r.pendingScreenshotOutput = index;
    ASSERT_TRUE(r.endFrame());
    std::vector<uint8_t> pixels;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(r.readScreenshot(pixels, width, height));
    auto green = [&](int x, int y) {
        return static_cast<int>(pixels[static_cast<size_t>(y * 64 + x) * 4 + 1]);
    };
    // The sky shows 0.02 x ambient, the puff up to half of it.
    const int sky = scrgbToSrgbByte(0.02f * 100.0f * 0.0125f);
    EXPECT_NEAR(green(2, 2), sky, 1);
    EXPECT_GT(green(32, 16), sky + 60);
    EXPECT_NEAR(green(63, 31), sky, 1);
}

#ifdef _WIN32
TEST_F(OutputDeviceTest, OverlayQuadsBlendOverThePicture) {
    Renderer& r = *renderer;
    const int index = r.createOffscreenOutput(24, 16, false);
    ASSERT_EQ(index, 0);
    float ambient[3] = {0.0f, 0.0f, 0.0f};
    const float quads[2][12] = {
        {4, 4, 12, 10, -1, 0, 0, 0, 0.0f, 1.0f, 0.0f, 1.0f}, // solid green
        {14, 2, 20, 8, -1, 0, 0, 0, 1.0f, 0.0f, 0.0f, 0.5f}, // half red
    };
    const std::vector<uint8_t> pixels =
        drawAndRead(index, plainView(24, 16, false, 0, ambient), fixedExposure(), quads, 2);
    auto pixel = [&](int x, int y) { return &pixels[static_cast<size_t>(y * 24 + x) * 4]; };
    EXPECT_EQ(pixel(8, 7)[1], 255);
    EXPECT_EQ(pixel(8, 7)[2], 0);
    EXPECT_NEAR(pixel(16, 5)[2], 128, 1);
    EXPECT_LE(pixel(1, 14)[1], 1);
    EXPECT_LE(pixel(12, 7)[1], 1); // the rectangle's right edge is exclusive
}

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

    // A whole output frame: composited straight into the acquired image,
    // which takes the composite's format and size, and captured from there.
    float ambient[3] = {40.0f, 20.0f, 4.0f};
    const int expected = static_cast<int>(std::lround(255.0f * srgbEncoded(aces(0.8f))));
    const std::vector<uint8_t> direct =
        drawAndRead(index, plainView(160, 120, false, 1, ambient), fixedExposure());
    EXPECT_EQ(r.outputs[0].pictureInSwapChain, r.outputs[0].swapChain.format.format == kSdrOutputFormat);
    ASSERT_EQ(direct.size(), 160u * 120u * 4u);
    EXPECT_NEAR(direct[(60 * 160 + 80) * 4 + 2], expected, 1);

    // Presenting without sync rebuilds the chain once in another mode.
    r.presentSync = false;
    drawPlainFrame(index, 0.0f, 0.0f, 1.0f, false);
    EXPECT_NE(r.outputs[0].swapChain.presentMode, VK_PRESENT_MODE_FIFO_KHR);

    r.resizeOutput(index, 200, 100);
    EXPECT_EQ(r.outputs[0].offscreenTarget.width, 200);
    drawPlainFrame(index, 1.0f, 0.0f, 0.0f, false);
    drawPlainFrame(index, 0.0f, 1.0f, 0.0f, false);
    EXPECT_FALSE(r.deviceLost);

    // The window kept its size, so the chain's images differ from the output:
    // the picture is drawn apart and stretched into them.
    const std::vector<uint8_t> picture =
        drawAndRead(index, plainView(200, 100, false, 1, ambient), fixedExposure());
    EXPECT_FALSE(r.outputs[0].pictureInSwapChain);
    ASSERT_EQ(picture.size(), 200u * 100u * 4u);
    EXPECT_NEAR(picture[(50 * 200 + 100) * 4 + 2], expected, 1);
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
