// The smoke splat against the drawing of the same puffs: small puffs added
// by tiles and large ones drawn give the picture that drawing every puff
// gives, and the same puffs give the same picture frame after frame.

#include "render/tests/output_fixture.h"

#include "show/half_float.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace vl {
namespace {

using test::fixedExposure;
using test::plainView;
using test::ViewRecord;

class SmokeSplatTest : public test::OutputDeviceFixture {
  protected:
    static constexpr int kWidth = 256; // 32 x 9 tiles: more tiles than the splat has bands
    static constexpr int kHeight = 72;

    // A puff 20 m away whose disc has its centre at pixel (x, y) and a
    // radius of `pixels`, of opacity about `opacity`.
    static SmokeParticle puffAt(float x, float y, float pixels, float opacity, uint32_t seed) {
        const float a = 2.0f * x / kWidth - 1.0f; // half width 1 radian
        const float tanE = 0.5f - y / kHeight;    // half height 0.5
        const float distance = 20.0f;
        SmokeParticle p{};
        p.position[0] = distance * std::sin(a);
        p.position[1] = 1.7f + distance * tanE;
        p.position[2] = distance * std::cos(a);
        p.age = 1.0f;
        p.lifetime = 30.0f;
        p.size = pixels * distance * std::sqrt(1.0f + tanE * tanE) / (kWidth / 2.0f);
        p.density = opacity / p.size; // the opacity grows with the radius
        p.seed = seed;
        return p;
    }

    // Small puffs at tile corners and across the target's edges, a crowd
    // in a few tiles, and puffs too large for the tiles, in between the
    // small ones and on top of them.
    static std::vector<SmokeParticle> puffs() {
        std::vector<SmokeParticle> list = {
            puffAt(16.0f, 16.0f, 3.0f, 0.2f, 1),   // on a corner of four tiles
            puffAt(1.0f, 30.0f, 6.0f, 0.3f, 2),    // across the left edge
            puffAt(254.5f, 70.0f, 5.0f, 0.3f, 3),  // across the bottom right corner
            puffAt(120.0f, 36.0f, 40.0f, 0.1f, 4), // large
            puffAt(40.0f, 40.0f, 9.5f, 0.4f, 5),
        };
        for (uint32_t i = 0; i < 300; ++i) {
            const float x = 180.0f + 0.13f * static_cast<float>(i % 20);
            const float y = 30.0f + 0.21f * static_cast<float>(i / 20);
            list.push_back(puffAt(x, y, 2.0f + 0.03f * static_cast<float>(i), 0.01f, 100 + i));
        }
        list.push_back(puffAt(190.0f, 34.0f, 30.0f, 0.05f, 9)); // large, over the crowd
        return list;
    }

    // The smoke target's texels (colour and optical depth) after a frame
    // of `list`, added by tiles when `splat`.
    std::vector<float> smokeOf(const std::vector<SmokeParticle>& list, bool splat) {
        Renderer& r = *renderer;
        r.splatFromPuffs = splat ? 0 : UINT64_MAX;
        const float ambient[3] = {1.0f, 1.0f, 1.0f};
        const ViewRecord view = plainView(kWidth, kHeight, true, 0, ambient);
        OutputParams params = fixedExposure();
        params.smokeScale = 1.0f;
        params.smokeLighting = false; // the last frame's bloom would light the smoke
        EXPECT_TRUE(r.beginFrame());
        EmissionLists work;
        SimConstants constants{};
        r.simulate(work, constants);
        r.uploadCpuParticles(nullptr, 0, list.data(), list.size());
        r.renderOutput(0, view.bytes, params, nullptr, 0, nullptr, 0);
        EXPECT_TRUE(r.endFrame());
        r.waitIdle();
        GpuTexture& smoke = r.outputs[0].smokeTarget;
        EXPECT_EQ(smoke.width, kWidth);
        const size_t texels = static_cast<size_t>(smoke.width) * static_cast<size_t>(smoke.height);
        const std::vector<uint8_t> bytes = readTexture(smoke, texels * 8);
        std::vector<float> values(texels * 4);
        for (size_t i = 0; i < values.size(); ++i) {
            uint16_t half = 0;
            std::memcpy(&half, bytes.data() + i * 2, 2);
            values[i] = halfToFloat(half);
        }
        return values;
    }
};

// With the wave programs and with the plain ones. The splat adds the small
// puffs in the drawing's order and the large ones after them, so sums
// differ by the rounding of a few additions at most.
TEST_F(SmokeSplatTest, SplatGivesThePictureOfTheDrawing) {
    for (const bool wave : {true, false}) {
        SCOPED_TRACE(wave ? "wave programs" : "plain programs");
        restartRenderer(wave);
        ASSERT_EQ(renderer->createOffscreenOutput(kWidth, kHeight, true), 0);
        const std::vector<SmokeParticle> list = puffs();
        const std::vector<float> drawn = smokeOf(list, false);
        const std::vector<float> splatted = smokeOf(list, true);
        ASSERT_EQ(drawn.size(), splatted.size());
        uint32_t largeDraw[4] = {};
        std::memcpy(largeDraw, readBuffer(renderer->particleBuffers[kLargePuffArguments], 16).data(), 16);
        EXPECT_EQ(largeDraw[0], 2u * 6u); // only the two large puffs went to the drawing
        float worst = 0.0f;
        size_t worstAt = 0;
        float depth = 0.0f;
        for (size_t i = 0; i < drawn.size(); ++i) {
            const float error = std::abs(splatted[i] - drawn[i]) / (0.01f * drawn[i] + 0.0005f);
            if (error > worst) {
                worst = error;
                worstAt = i;
            }
            depth = std::max(depth, i % 4 == 3 ? drawn[i] : 0.0f);
        }
        EXPECT_LE(worst, 1.0f) << "pixel " << worstAt / 4 % kWidth << ", " << worstAt / 4 / kWidth << ": "
                               << splatted[worstAt] << " for " << drawn[worstAt];
        EXPECT_GT(depth, 0.5f);                               // the puffs are dense enough to be compared
        EXPECT_GT(drawn[(36 * kWidth + 120) * 4 + 3], 0.01f); // the large puff is there
    }
}

// A paused show's smoke stands still: the same puffs, splatted again, give
// the same texels bit for bit.
TEST_F(SmokeSplatTest, TheSamePuffsGiveTheSameSplat) {
    ASSERT_EQ(renderer->createOffscreenOutput(kWidth, kHeight, true), 0);
    const std::vector<SmokeParticle> list = puffs();
    const std::vector<float> first = smokeOf(list, true);
    for (int frame = 1; frame < 4; ++frame) {
        EXPECT_TRUE(smokeOf(list, true) == first) << "frame " << frame;
    }
}

} // namespace
} // namespace vl
