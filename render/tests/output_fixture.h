#pragma once
// What the output device tests share: a renderer on the first device with
// the validation layer (zero messages at the end of every test), view
// records built by byte offset, sky sprites, and frames drawn and read back.

#include "core/tests/test_folder.h"
#include "render/renderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace vl::test {

// The view record the drawing reads, by byte offset.
struct ViewRecord {
    uint8_t bytes[kViewConstantsBytes] = {};
    void set(uint32_t offset, float value) { std::memcpy(bytes + offset, &value, 4); }
    void setInt(uint32_t offset, int32_t value) { std::memcpy(bytes + offset, &value, 4); }
};

// A view looking at the horizon, without background, lights, bloom,
// vignette or grain: every pixel shows 0.02 x the flash ambient.
ViewRecord plainView(int width, int height, bool hdr, int toneMapper, const float ambient[3]);
inline constexpr uint32_t kBloomStrengthOffset = 96;

// Exposure fixed at 1.
OutputParams fixedExposure();

// One sky sprite as the sky draw reads it.
struct SpriteRecord {
    float x, y, size; // normalised view coordinates, y up; size = pixels x 2 / view height
    int32_t type;     // 0 point
    float r, g, b, brightness;
    float a[4], b4[4];
};
static_assert(sizeof(SpriteRecord) == kSkySpriteBytes);
// A white point of `pixels` size at (x, y).
SpriteRecord pointSprite(float x, float y, float pixels, int viewHeight, float brightness);

class OutputDeviceFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Replaces the renderer (its validation messages checked) by one made
    // with these creation parameters.
    void restartRenderer(bool allowWaveOps, uint32_t sparkCapacity = RendererDesc{}.sparkCapacity);

    // One frame that draws output `index` and reads its picture back as BGRA.
    std::vector<uint8_t> drawAndRead(int index, const ViewRecord& view, const OutputParams& params,
                                     const void* quads = nullptr, uint32_t quadCount = 0,
                                     const void* sprites = nullptr, uint32_t spriteCount = 0);
    // The first `bytes` bytes of `buffer`, between frames.
    std::vector<uint8_t> readBuffer(GpuBuffer& buffer, uint64_t bytes);
    // The texels of `texture` (`bytes` of them), between frames.
    std::vector<uint8_t> readTexture(GpuTexture& texture, uint64_t bytes);
    // The red, green and blue of a half-float texture, texel by texel.
    std::vector<float> readHalfFloatRgb(GpuTexture& texture);
    // Replaces the texels of a half-float texture (alpha 0), between frames.
    void writeHalfFloatRgb(GpuTexture& texture, const std::vector<float>& rgb);

    TestFolder folder;
    std::unique_ptr<Renderer> renderer;
    std::shared_ptr<GpuInstance> instance;

  private:
    void startRenderer(bool allowWaveOps, uint32_t sparkCapacity);
    void stopRenderer();
    // `bytes` bytes that `copy` records into the readback buffer, between frames.
    std::vector<uint8_t> readBack(uint64_t bytes, const std::function<void(VkBuffer readback)>& copy);
};

} // namespace vl::test
