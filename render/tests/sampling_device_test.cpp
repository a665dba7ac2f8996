// Pictures that show how the passes sample their sources: the bloom clamps
// at the picture's edges, the half-resolution scene is filtered when it is
// scaled up, and the bloom of a point spreads evenly in every direction.
// HDR outputs are read back as half floats, so the values are linear.

#include "render/tests/output_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vl {
namespace {

using test::fixedExposure;
using test::plainView;
using test::pointSprite;
using test::SpriteRecord;
using test::ViewRecord;

constexpr float kNoAmbient[3] = {0.0f, 0.0f, 0.0f};

// The green channel of an HDR output's picture.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<float> rgb;
    float green(int x, int y) const { return rgb[(static_cast<size_t>(y) * width + x) * 3 + 1]; }
    float rowMaximum(int y) const {
        float largest = 0.0f;
        for (int x = 0; x < width; ++x) {
            largest = std::max(largest, green(x, y));
        }
        return largest;
    }
};

class SamplingDeviceTest : public test::OutputDeviceFixture {
  protected:
    // A frame of `sprites` on a new HDR output of width x height with the
    // bloom at `bloomStrength`, read back linear.
    Picture drawSprites(int width, int height, const std::vector<SpriteRecord>& sprites, float bloomStrength,
                        float renderScale = 1.0f) {
        const int index = renderer->createOffscreenOutput(width, height, true);
        EXPECT_GE(index, 0);
        ViewRecord view = plainView(width, height, true, 0, kNoAmbient);
        view.set(test::kBloomStrengthOffset, bloomStrength);
        OutputParams params = fixedExposure();
        params.renderScale = renderScale;
        drawAndRead(index, view, params, nullptr, 0, sprites.data(), static_cast<uint32_t>(sprites.size()));
        return read(index);
    }

    void expectRadiallyEvenBloom(float renderScale);

    Picture read(int index) {
        GpuTexture& target = renderer->outputs[static_cast<size_t>(index)].offscreenTarget;
        return {target.width, target.height, readHalfFloatRgb(target)};
    }
};

// Bloom taps beyond the top edge read the top row again; wrapping to the
// bottom would put a glow on the ground under bursts at the top.
TEST_F(SamplingDeviceTest, BloomOfASpotAtTheTopEdgeLeavesTheBottomRowsDark) {
    constexpr int kSize = 128;
    const float rowOne = 1.0f - 2.0f * 1.5f / kSize; // the centre of pixel row 1
    const Picture picture =
        drawSprites(kSize, kSize, {pointSprite(0.0f, rowOne, 1.0f, kSize, 2000.0f)}, 1.0f);
    const float nearSpot = picture.green(kSize / 2, 6);
    ASSERT_GT(nearSpot, 0.01f); // the glow around the spot
    // Only the widest levels reach the bottom, ever more faintly.
    for (int y = kSize - 8; y < kSize; ++y) {
        EXPECT_LT(picture.rowMaximum(y), nearSpot * 0.01f) << "row " << y;
        EXPECT_LE(picture.rowMaximum(y), picture.rowMaximum(y - 1)) << "row " << y;
    }
}

// The scene target at half the output's size, holding a ramp along x: the
// composite's filtering makes neighbouring output pixels differ by about
// half a ramp step, where unfiltered 2 x 2 blocks would step by a whole one.
TEST_F(SamplingDeviceTest, HalfResolutionSceneIsScaledUpSmoothly) {
    Renderer& r = *renderer;
    constexpr int kWidth = 64, kHeight = 32;
    constexpr float kStep = 0.05f;
    const int index = r.createOffscreenOutput(kWidth, kHeight, true);
    ASSERT_GE(index, 0);
    const ViewRecord view = plainView(kWidth, kHeight, true, 0, kNoAmbient);
    OutputParams params = fixedExposure();
    params.renderScale = 0.5f;
    drawAndRead(index, view, params); // builds the targets

    // The ramp enters as the afterglow's history, which the composite reads
    // in place of the (empty) scene.
    RenderOutput& output = r.outputs[static_cast<size_t>(index)];
    GpuTexture& history = output.persistence[output.persistenceIndex];
    ASSERT_EQ(history.width, kWidth / 2);
    std::vector<float> ramp(static_cast<size_t>(history.width) * history.height * 3);
    for (size_t i = 0; i < ramp.size(); ++i) {
        ramp[i] = kStep * static_cast<float>((i / 3) % static_cast<size_t>(history.width));
    }
    writeHalfFloatRgb(history, ramp);
    output.historyValid = true;
    params.persistence = 1.0f;
    drawAndRead(index, view, params);

    const Picture picture = read(index);
    const float step = kStep * 100.0f * 0.0125f; // a ramp step in scRGB (100 nits of SDR white)
    float largest = 0.0f;
    for (int x = 2; x < kWidth - 2; ++x) {
        largest =
            std::max(largest, std::fabs(picture.green(x + 1, kHeight / 2) - picture.green(x, kHeight / 2)));
    }
    EXPECT_GT(largest, 0.3f * step);
    EXPECT_LT(largest, 0.75f * step);
}

// A point at the picture's centre: its glow is the same in the four axis
// directions and on the diagonals at the same distance, whether the finest
// up level is twice the coarser one (the scene at half size) or not.
TEST_F(SamplingDeviceTest, BloomOfAPointIsRadiallyEven) {
    for (const float renderScale : {1.0f, 0.5f}) {
        SCOPED_TRACE(renderScale);
        expectRadiallyEvenBloom(renderScale);
    }
}

void SamplingDeviceTest::expectRadiallyEvenBloom(float renderScale) {
    constexpr int kSize = 128;
    constexpr int kCentre = kSize / 2; // the point sits on the corner of four pixels
    const Picture picture =
        drawSprites(kSize, kSize, {pointSprite(0.0f, 0.0f, 1.0f, kSize, 2000.0f)}, 1.0f, renderScale);
    // The pixel whose centre lies at (dx, dy) + 0.5 from the point, for dx, dy >= 0, mirrored by the signs.
    auto glow = [&](int dx, int dy, int sx, int sy) {
        const int x = sx > 0 ? kCentre + dx : kCentre - 1 - dx;
        const int y = sy > 0 ? kCentre + dy : kCentre - 1 - dy;
        return picture.green(x, y);
    };
    for (const int k : {4, 8, 16, 28}) {
        // The axis directions: (k, 0) in the four mirror images and their transposes.
        std::vector<float> axis;
        for (const int sx : {-1, 1}) {
            for (const int sy : {-1, 1}) {
                axis.push_back(glow(k, 0, sx, sy));
                axis.push_back(glow(0, k, sx, sy));
            }
        }
        const auto [low, high] = std::minmax_element(axis.begin(), axis.end());
        ASSERT_GT(*low, 0.0f) << k;
        EXPECT_LT(*high / *low, 1.1f) << "axis at " << k;

        // A diagonal pixel at nearly the same distance, against the axis
        // value interpolated to its distance.
        const int d = static_cast<int>(std::lround((k + 0.5) / std::sqrt(2.0) - 0.5));
        const double radius = (d + 0.5) * std::sqrt(2.0);
        const int below = static_cast<int>(std::floor(radius - 0.5));
        const double t = radius - 0.5 - below;
        const double axisAtRadius = (1.0 - t) * glow(below, 0, 1, 1) + t * glow(below + 1, 0, 1, 1);
        for (const int sx : {-1, 1}) {
            for (const int sy : {-1, 1}) {
                EXPECT_NEAR(glow(d, d, sx, sy) / axisAtRadius, 1.0, 0.15) << "diagonal at " << k;
            }
        }
    }
}

// The small bloom levels are computed by groups, the large ones drawn; each
// way gives the same picture as drawing every level. The outputs cover a
// mix of drawn and computed levels, both forms of the first level's taps
// (a source as large as the level or twice as large) and up levels that are
// exactly twice the coarser one or not.
TEST_F(SamplingDeviceTest, ComputedBloomLevelsGiveTheDrawnPicture) {
    Renderer& r = *renderer;
    struct Case {
        int width;
        int height;
        float renderScale;
    };
    for (const Case c : {Case{1024, 576, 0.5f}, Case{256, 144, 1.0f}, Case{256, 144, 0.5f}}) {
        const int index = r.createOffscreenOutput(c.width, c.height, true);
        ASSERT_GE(index, 0);
        ViewRecord view = plainView(c.width, c.height, true, 0, kNoAmbient);
        view.set(test::kBloomStrengthOffset, 1.0f);
        OutputParams params = fixedExposure();
        params.renderScale = c.renderScale;
        const std::vector<SpriteRecord> sprites = {pointSprite(0.0f, 0.0f, 1.0f, c.height, 2000.0f),
                                                   pointSprite(-0.93f, 0.97f, 2.0f, c.height, 800.0f),
                                                   pointSprite(0.61f, -0.42f, 4.0f, c.height, 60.0f),
                                                   pointSprite(0.99f, -0.99f, 1.0f, c.height, 5000.0f)};
        std::vector<float> pictures[2];
        for (const bool computed : {false, true}) {
            r.computesSmallBloomLevels = computed;
            drawAndRead(index, view, params, nullptr, 0, sprites.data(),
                        static_cast<uint32_t>(sprites.size()));
            pictures[computed ? 1 : 0] = read(index).rgb;
        }
        r.computesSmallBloomLevels = true;
        ASSERT_EQ(pictures[0].size(), pictures[1].size());
        size_t differing = 0;
        float brightest = 0.0f;
        for (size_t i = 0; i < pictures[0].size(); ++i) {
            const float drawn = pictures[0][i];
            brightest = std::max(brightest, drawn);
            differing += std::fabs(pictures[1][i] - drawn) > 1e-4f + 1e-3f * std::fabs(drawn) ? 1 : 0;
        }
        EXPECT_GT(brightest, 0.0f);
        EXPECT_EQ(differing, 0u) << c.width << " x " << c.height << " at " << c.renderScale;
    }
}

} // namespace
} // namespace vl
