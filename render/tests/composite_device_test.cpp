// The composite in its specialised forms against its general form (which
// reads every switch from the view record at run time), and the sky
// background kept while the sky turns by less than its tolerance.

#include "render/composite_switches.h"
#include "render/tests/output_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace vl {
namespace {

using test::fixedExposure;
using test::plainView;
using test::pointSprite;
using test::SpriteRecord;
using test::ViewRecord;

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// The galactic frame turned by `tilt` about x and `turn` about y, with the
// Milky Way switch and the real-sky flag set.
void setGalacticFrame(ViewRecord& view, double tilt, double turn) {
    const double ct = std::cos(tilt), st = std::sin(tilt), cy = std::cos(turn), sy = std::sin(turn);
    const double rows[3][3] = {{cy, st * sy, -ct * sy}, {0.0, ct, st}, {sy, -st * cy, ct * cy}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            view.set(1488 + 16 * row + 4 * column, static_cast<float>(rows[row][column]));
        }
    }
    view.set(1488 + 12, 1.0f);
    view.set(1488 + 44, 1.0f);
}

// A night sky over a tree line with flashes lighting it, bloom and grain:
// something in every part of the composite.
ViewRecord nightView(bool hdr) {
    const float ambient[3] = {0.02f, 0.015f, 0.01f};
    ViewRecord view = plainView(kWidth, kHeight, hdr, 0, ambient);
    view.set(20, 0.1f); // the horizon a little below the middle
    view.set(76, 12.5f);
    view.set(92, 1.0f);  // stars
    view.set(112, 1.0f); // horizon glow
    view.set(148, 3.0f); // scenario hash
    view.set(152, 2.0f); // tree line
    view.set(176, 30.0f);
    view.set(184, 0.5f); // grain
    view.set(180, 0.4f); // vignette
    view.set(test::kBloomStrengthOffset, 0.045f);
    setGalacticFrame(view, 0.6, 0.3);
    const float lights[3][8] = {{0.2f, 0.3f, 0.93f, 0.004f, 1.0f, 0.8f, 0.6f, 0.002f},
                                {-0.5f, 0.1f, 0.86f, 0.002f, 0.6f, 0.7f, 1.0f, 0.01f},
                                {0.0f, 0.6f, 0.8f, 0.001f, 1.0f, 1.0f, 1.0f, 0.0004f}};
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 4; ++k) {
            view.set(1216 + 16 * i + 4 * k, lights[i][k]);
            view.set(1344 + 16 * i + 4 * k, lights[i][4 + k]);
        }
    }
    view.setInt(1472, 3);
    return view;
}

class CompositeDeviceTest : public test::OutputDeviceFixture {
  protected:
    // The specialised form of this view's composite, built by the last frame.
    ProgramVariant* compositeForm(const ViewRecord& view, bool hdr) {
        const VariantProgram program = hdr ? VariantProgram::CompositeHdr : VariantProgram::CompositeSdr;
        const std::array<int32_t, kCompositeSwitchCount> values = compositeSwitches(view.bytes).values();
        for (ProgramVariant& variant : renderer->programVariants) {
            if (variant.program == program &&
                std::equal(values.begin(), values.end(), variant.values.begin(), variant.values.end())) {
                return &variant;
            }
        }
        return nullptr;
    }
};

TEST_F(CompositeDeviceTest, SpecialisedFormsDrawWhatTheGeneralFormDraws) {
    Renderer& r = *renderer;
    struct Case {
        const char* name;
        bool hdr;
        void (*change)(ViewRecord&);
    };
    const Case cases[] = {
        {"tree line, filmic", false, [](ViewRecord&) {}},
        {"hills, ACES", false, [](ViewRecord& v) { v.set(152, 1.0f), v.setInt(160, 1); }},
        {"city, neutral", false, [](ViewRecord& v) { v.set(152, 3.0f), v.setInt(160, 2); }},
        {"another ground over water", false, [](ViewRecord& v) { v.set(152, 5.0f), v.set(120, 1.0f); }},
        {"no ground, lens ghosts", false, [](ViewRecord& v) { v.set(152, 0.0f), v.set(1480, 1.0f); }},
        {"procedural stars over water", false,
         [](ViewRecord& v) { v.set(1488 + 44, 0.0f), v.set(120, 1.0f); }},
        {"no background, a city", false, [](ViewRecord& v) { v.set(112, 0.0f), v.set(152, 3.0f); }},
        {"one light", false, [](ViewRecord& v) { v.setInt(1472, 1); }},
        {"no light, no Milky Way", false, [](ViewRecord& v) { v.setInt(1472, 0), v.set(1488 + 12, 0.0f); }},
        {"HDR over water with a city", true, [](ViewRecord& v) { v.set(152, 3.0f), v.set(120, 1.0f); }},
    };
    const SpriteRecord stars[] = {pointSprite(-0.3f, 0.4f, 2.0f, kHeight, 40.0f),
                                  pointSprite(0.5f, 0.1f, 1.0f, kHeight, 200.0f),
                                  pointSprite(0.1f, 0.8f, 3.0f, kHeight, 5.0f)};
    const int sdr = r.createOffscreenOutput(kWidth, kHeight, false);
    const int hdr = r.createOffscreenOutput(kWidth, kHeight, true);
    ASSERT_GE(sdr, 0);
    ASSERT_GE(hdr, 0);
    for (const Case& c : cases) {
        ViewRecord view = nightView(c.hdr);
        c.change(view);
        const int index = c.hdr ? hdr : sdr;
        const std::vector<uint8_t> specialised =
            drawAndRead(index, view, fixedExposure(), nullptr, 0, stars, 3);
        ProgramVariant* form = compositeForm(view, c.hdr);
        ASSERT_NE(form, nullptr) << c.name;
        ASSERT_FALSE(form->failed) << c.name;
        form->failed = true; // as if the driver had rejected it: the general form draws
        const std::vector<uint8_t> general = drawAndRead(index, view, fixedExposure(), nullptr, 0, stars, 3);
        ASSERT_EQ(specialised.size(), general.size());
        int largest = 0;
        int lit = 0;
        for (size_t i = 0; i < general.size(); i += 4) {
            for (size_t k = 0; k < 3; ++k) {
                largest = std::max(largest, std::abs(specialised[i + k] - general[i + k]));
            }
            lit += general[i] + general[i + 1] + general[i + 2] > 3 ? 1 : 0;
        }
        EXPECT_LE(largest, 1) << c.name;
        EXPECT_GT(lit, kWidth * kHeight / 10) << c.name << ": too little to compare";
    }
}

TEST_F(CompositeDeviceTest, SkyBackgroundIsKeptUntilTheSkyTurnsAQuarterPixelThenRedrawnOverFrames) {
    Renderer& r = *renderer;
    const int index = r.createOffscreenOutput(kWidth, kHeight, false);
    ASSERT_GE(index, 0);
    ViewRecord view = nightView(false);
    // A radian of azimuth is 32 pixels here; the top of the view has E = 0.6.
    const double pixelsPerRadian = std::sqrt(2.0) * 32.0 * (1.0 + 0.6 * 0.6);
    const SkyBackgroundTargets& sky = r.outputs[static_cast<size_t>(index)].skyBackground;
    const std::vector<uint8_t> first = drawAndRead(index, view, fixedExposure());
    ASSERT_TRUE(sky.valid);
    const int32_t shown = sky.shown;
    const float drawnRow = sky.shownInputs.galactic[0];

    setGalacticFrame(view, 0.6, 0.3 + 0.1 / pixelsPerRadian); // a tenth of a pixel
    drawAndRead(index, view, fixedExposure());
    EXPECT_EQ(sky.shownInputs.galactic[0], drawnRow) << "kept";
    EXPECT_EQ(sky.redrawFrame, -1);

    // Half a pixel: drawn anew into the other texture over the next frames,
    // while the one drawn first is shown.
    const double turned = 0.3 + 0.5 / pixelsPerRadian;
    setGalacticFrame(view, 0.6, turned);
    for (int frame = 1; frame < kSkyBackgroundRedrawFrames; ++frame) {
        const std::vector<uint8_t> during = drawAndRead(index, view, fixedExposure());
        EXPECT_EQ(sky.shown, shown) << frame;
        EXPECT_EQ(sky.redrawFrame, frame);
        EXPECT_EQ(during, first) << "the same background on frame " << frame;
    }
    drawAndRead(index, view, fixedExposure());
    EXPECT_EQ(sky.shown, 1 - shown);
    EXPECT_EQ(sky.redrawFrame, -1);
    EXPECT_FLOAT_EQ(sky.shownInputs.galactic[0], static_cast<float>(std::cos(turned)));

    // Any other change draws all of it at once.
    view.set(152, 1.0f);
    drawAndRead(index, view, fixedExposure());
    EXPECT_EQ(sky.shown, shown);
    EXPECT_EQ(sky.shownInputs.ground, GroundKind::Hills);
}

// The procedural star field twinkles over the horizon glow of a sky without
// stars: the two skies agree wherever no star shines, at the scene's full
// size and at half of it (the fold drawn in its two forms), and the stars
// only add light.
TEST_F(CompositeDeviceTest, ProceduralStarsShineOverTheGlowOfASkyWithoutStars) {
    Renderer& r = *renderer;
    const int index = r.createOffscreenOutput(kWidth, kHeight, false);
    ASSERT_GE(index, 0);
    for (const float renderScale : {1.0f, 0.5f}) {
        OutputParams params = fixedExposure();
        params.renderScale = renderScale;
        ViewRecord view = nightView(false);
        view.set(1488 + 44, 0.0f); // not the real sky: procedural stars
        view.set(20, 0.3f);        // the horizon low, for much glow
        const std::vector<uint8_t> stars = drawAndRead(index, view, params);
        view.set(92, 0.0f); // no stars: the glow alone
        const std::vector<uint8_t> glow = drawAndRead(index, view, params);
        ASSERT_EQ(stars.size(), glow.size());
        int darker = 0;
        int starlit = 0;
        int glowing = 0;
        for (size_t i = 0; i < glow.size(); i += 4) {
            bool brighter = false;
            for (size_t k = 0; k < 3; ++k) {
                darker += stars[i + k] + 1 < glow[i + k] ? 1 : 0;
                brighter = brighter || stars[i + k] > glow[i + k] + 1;
            }
            starlit += brighter ? 1 : 0;
            glowing += glow[i + 2] > 2 ? 1 : 0;
        }
        EXPECT_EQ(darker, 0) << renderScale;
        EXPECT_GT(starlit, 0) << renderScale;
        EXPECT_LT(starlit, kWidth * kHeight / 5) << renderScale;
        EXPECT_GT(glowing, kWidth * kHeight / 4) << renderScale << ": too little glow to compare";
    }
}

} // namespace
} // namespace vl
