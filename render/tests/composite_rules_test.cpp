// What a frame's composite and sky background are specialised for, read
// from the view record, and when a drawn sky background still stands for
// the frame's sky. No device needed.

#include "render/composite_switches.h"
#include "render/output_frame.h"
#include "render/sky_background.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace vl {
namespace {

// A zero-filled byte image of the view constants, addressed by byte offset as the code under test
// reads it. Copying with memcpy keeps the bit pattern of floats and integers alike and needs no
// alignment. Offsets are not checked, so a caller must leave room for four bytes below
// kViewConstantsBytes.
struct ViewRecord {
    uint8_t bytes[kViewConstantsBytes] = {};
    void set(uint32_t offset, float value) { std::memcpy(bytes + offset, &value, 4); }
    void setInt(uint32_t offset, int32_t value) { std::memcpy(bytes + offset, &value, 4); }
    float get(uint32_t offset) const { return viewRecordFloat(bytes, offset); }
};

// The default 1920 x 1080 view of the panorama layout under the real sky.
ViewRecord skyView() {
    ViewRecord view;
    // Written to offsets 12 to 36 in steps of 4, so 1483.6 lands at 28 and the size in pixels at
    // 32 and 36. The numbers agree with each other: 960 / 1483.6 is 0.647 and 540 / 1483.6 is
    // 0.364. The top of the view is 0.2912 + 0.3640 = 0.6552, which the turning test relies on.
    const float window[7] = {0.0f, 0.6470f, 0.2912f, 0.3640f, 1483.6f, 1920.0f, 1080.0f};
    for (int i = 0; i < 7; ++i) {
        view.set(12 + 4 * i, window[i]);
    }
    view.set(92, 1.0f);  // stars
    view.set(112, 1.0f); // horizon
    view.set(152, 2.0f); // tree line
    view.set(1476, 0.06f);
    view.set(1484, 3.0f);
    for (int row = 0; row < 3; ++row) {
        // Rows are 16 bytes apart, so this hits the diagonal at 1488, 1508 and 1528; the other
        // elements stay zero from the initialiser.
        view.set(1488 + 16 * row + 4 * row, 1.0f); // the identity frame
    }
    // The fourth word of a row is not part of the frame. Rows 0 and 2 carry these two flags there,
    // which is why code that rewrites the frame must stop at the third column.
    view.set(1488 + 12, 1.0f); // the Milky Way switch
    view.set(1488 + 44, 1.0f); // a real sky
    return view;
}

TEST(CompositeSwitches, FollowTheViewRecord) {
    struct Case {
        const char* name;
        uint32_t offset;
        float value;
        bool isInt;
        // A pointer to member lets one table check different switches with the same loop.
        int CompositeSwitches::*field;
        int32_t expected;
    };
    using S = CompositeSwitches;
    const Case cases[] = {
        {"ACES", 160, 1, true, &S::toneMapper, 1},
        {"neutral", 160, 2, true, &S::toneMapper, 2},
        {"unknown curve is filmic", 160, 7, true, &S::toneMapper, 0},
        {"negative curve is filmic", 160, -1, true, &S::toneMapper, 0},
        {"HDR", 188, 1.0f, false, &S::hdr, 1},
        {"HDR only at exactly 1", 188, 0.5f, false, &S::hdr, 0},
        {"water", 120, 0.6f, false, &S::water, 1},
        {"lens ghosts", 1480, 1.0f, false, &S::lensGhosts, 1},
        {"no ground", 152, 0.0f, false, &S::ground, 0},
        {"hills", 152, 1.0f, false, &S::ground, 1},
        {"rounded down to the tree line", 152, 2.4f, false, &S::ground, 2},
        {"city", 152, 3.0f, false, &S::ground, 3},
        {"another kind", 152, 5.0f, false, &S::ground, 4},
        {"rounded toward zero", 152, -0.7f, false, &S::ground, 0},
        {"negative kind", 152, -2.0f, false, &S::ground, 4},
        {"no horizon, no background", 112, 0.0f, false, &S::background, 0},
        {"no real sky: twinkling stars", 1488 + 44, 0.0f, false, &S::background, 2},
        {"no lights", 1472, 0, true, &S::directLights, 0},
        {"one light", 1472, 1, true, &S::directLights, 1},
        {"two lights", 1472, 2, true, &S::directLights, 2},
        {"three lights take four", 1472, 3, true, &S::directLights, 4},
        {"five lights take eight", 1472, 5, true, &S::directLights, 8},
        {"at most eight", 1472, 12, true, &S::directLights, 8},
        {"a negative count is none", 1472, -3, true, &S::directLights, 0},
    };
    for (const Case& c : cases) {
        ViewRecord view = skyView();
        // The table holds integers as floats, so they are converted back before storing. Writing
        // 1.0f into an integer field would be read as 1065353216.
        if (c.isInt) {
            view.setInt(c.offset, static_cast<int32_t>(c.value));
        } else {
            view.set(c.offset, c.value);
        }
        // Each case starts from a fresh skyView with one offset changed, so a wrong result points
        // at that field alone.
        EXPECT_EQ(compositeSwitches(view.bytes).*c.field, c.expected) << c.name;
    }
    const CompositeSwitches plain = compositeSwitches(skyView().bytes);
    // The defaults seen together: ground 2 for the tree line, background 1 for the real sky, and
    // zero for what skyView leaves unset.
    EXPECT_EQ(plain, (CompositeSwitches{0, 0, 0, 2, 0, 1, 0}));
    EXPECT_EQ(skyModeOf(skyView().bytes), SkyMode::MilkyWay);
    ViewRecord noMilkyWay = skyView();
    noMilkyWay.set(1488 + 12, 0.0f);
    // Stars and the real-sky flag are still set here, so the Milky Way switch by itself decides
    // between the two modes.
    EXPECT_EQ(skyModeOf(noMilkyWay.bytes), SkyMode::GlowOnly);
    ViewRecord noStars = skyView();
    noStars.set(92, 0.0f);
    noStars.set(1488 + 44, 0.0f);
    // Clearing the real-sky flag alone gives twinkling stars, as the table above shows; with the
    // stars off too, the glow is what remains.
    EXPECT_EQ(skyModeOf(noStars.bytes), SkyMode::GlowOnly);
    // Converting a NaN to an integer is undefined in C++, so it needs an answer of its own and
    // must not reach a cast.
    EXPECT_EQ(groundKindOf(std::numeric_limits<float>::quiet_NaN()), GroundKind::Other);
}

TEST(CompositeSwitches, DirectLightsBeyondTheCountAreZeroed) {
    for (const int32_t count : {3, 0, 8, 12, -1}) {
        ViewRecord view;
        // These 256 bytes are two arrays of eight lights with 16 bytes a light, from 1216 and from
        // 1344. The count follows directly at 1472. Filling both with ones makes any zero
        // afterwards the work of the call.
        for (uint32_t offset = 1216; offset < 1472; offset += 4) {
            view.set(offset, 1.0f);
        }
        view.setInt(1472, count);
        clearUnusedDirectLights(view.bytes);
        // With a count of 3, lights 0 to 2 keep their ones and zeros begin at 1264 and 1392. A
        // count of 12 keeps eight, and -1 keeps none.
        const int32_t kept = std::clamp(count, 0, 8);
        for (int32_t i = 0; i < 8; ++i) {
            for (uint32_t k = 0; k < 4; ++k) {
                const float expected = i < kept ? 1.0f : 0.0f;
                EXPECT_EQ(view.get(1216 + 16 * i + 4 * k), expected) << "count " << count << " light " << i;
                EXPECT_EQ(view.get(1344 + 16 * i + 4 * k), expected) << "count " << count << " light " << i;
            }
        }
        // The count is left as written even when it is out of range, so readers of the record
        // still have to clamp it.
        EXPECT_EQ(viewRecordInt(view.bytes, 1472), count);
    }
}

// The galactic frame of `view` turned by `angle` about the vertical axis.
ViewRecord turned(ViewRecord view, double angle) {
    const float c = static_cast<float>(std::cos(angle));
    const float s = static_cast<float>(std::sin(angle));
    // The frame is replaced and not multiplied, so angles do not add up over repeated calls. The
    // record came in by value, so the caller's stays as it was, and the fourth word of each row
    // keeps its flag.
    const float rows[3][3] = {{c, 0.0f, s}, {0.0f, 1.0f, 0.0f}, {-s, 0.0f, c}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            view.set(1488 + 16 * row + 4 * column, rows[row][column]);
        }
    }
    return view;
}

TEST(SkyBackground, KeptUntilTheSkyTurnsAQuarterPixel) {
    const ViewRecord base = turned(skyView(), 0.0);
    const SkyBackgroundInputs drawn = skyBackgroundInputs(base.bytes);
    EXPECT_EQ(skyBackgroundChange(drawn, drawn), SkyBackgroundChange::None);
    // Turning by a small a: the frame moves by 2 sqrt(2) sin(a / 2), about
    // sqrt(2) a; a radian is 1483.6 pixels, and 1 + 0.6552^2 times that at
    // the top of the view.
    const double pixelsPerRadian = std::sqrt(2.0) * 1483.6 * (1.0 + 0.6552 * 0.6552);
    // Two turns below a quarter pixel and two above it, none near enough to the limit for the one
    // percent allowed to the estimate to change the outcome.
    for (const double pixels : {0.05, 0.2, 0.3, 3.0}) {
        const SkyBackgroundInputs now = skyBackgroundInputs(turned(base, pixels / pixelsPerRadian).bytes);
        EXPECT_NEAR(skyTurnPixels(drawn, now), pixels, 0.01 * pixels);
        EXPECT_EQ(skyBackgroundChange(drawn, now), pixels <= kSkyBackgroundTolerancePixels
                                                       ? SkyBackgroundChange::None
                                                       : SkyBackgroundChange::Turned)
            << pixels;
    }
    ViewRecord azimuth = base;
    // The azimuth sits in the fourth word of row 1. Moving it counts as a turn, which may be
    // redrawn over several frames, and not as a change that needs everything at once.
    azimuth.set(1488 + 28, 0.001f); // the view's azimuth: 1.48 pixels at the horizon
    EXPECT_EQ(skyBackgroundChange(drawn, skyBackgroundInputs(azimuth.bytes)), SkyBackgroundChange::Turned);
}

TEST(SkyBackground, RedrawnWhenTheViewOrTheSwitchesChange) {
    const ViewRecord base = skyView();
    const SkyBackgroundInputs drawn = skyBackgroundInputs(base.bytes);
    struct Case {
        const char* name;
        uint32_t offset;
        float value;
    };
    const Case cases[] = {
        {"wider", 16, 0.7f},
        {"resized", 32, 1280.0f},
        {"zoomed", 28, 1500.0f},
        {"stars off", 92, 0.0f},
        {"horizon off", 112, 0.6f},
        {"denser stars", 176, 0.5f},
        {"HDR glow", 1484, 1.0f},
        {"another scenario", 148, 3.0f},
        {"hills", 152, 1.0f},
        {"lower skyline", 1476, 0.05f},
        {"Milky Way off", 1488 + 12, 0.0f},
        {"NaN frame", 1488, std::numeric_limits<float>::quiet_NaN()},
    };
    // One value differs from the drawn inputs in each case, and each must rule out both keeping
    // and spreading the redraw. The NaN case matters because comparisons with NaN are false: a
    // plain test for too large a turn would take the broken frame as unmoved.
    for (const Case& c : cases) {
        ViewRecord now = base;
        now.set(c.offset, c.value);
        EXPECT_EQ(skyBackgroundChange(drawn, skyBackgroundInputs(now.bytes)), SkyBackgroundChange::Changed)
            << c.name;
    }
    // Without the Milky Way nothing drawn follows the sky's turn.
    ViewRecord procedural = base;
    procedural.set(1488 + 44, 0.0f);
    const SkyBackgroundInputs proceduralDrawn = skyBackgroundInputs(procedural.bytes);
    // Half a radian is far beyond the tolerance, yet nothing is redrawn. The flag cleared above
    // survives the call, because turned() leaves the fourth words alone.
    EXPECT_EQ(skyBackgroundChange(proceduralDrawn, skyBackgroundInputs(turned(procedural, 0.5).bytes)),
              SkyBackgroundChange::None);
}

// A redraw spread over frames covers every row once, in whole groups of 8.
TEST(SkyBackground, RedrawBandsCoverEveryRowOnce) {
    // Heights below, at and just past a group of 8, besides common screen sizes; 65 is eight whole
    // groups and a single row.
    for (const int32_t height : {1080, 1, 7, 8, 65, 1440}) {
        int32_t next = 0;
        for (int32_t frame = 0; frame < kSkyBackgroundRedrawFrames; ++frame) {
            const RowBand band = skyBackgroundBand(height, frame);
            // A small image runs out of rows before it runs out of frames. Such a band has no
            // rows, so its start is not held to anything.
            if (band.count == 0) {
                continue;
            }
            // Starting where the last band ended excludes gaps and overlaps. As starts are also
            // multiples of 8, only the last band with rows can have a count that is not.
            EXPECT_EQ(band.first, next) << height << " frame " << frame;
            EXPECT_EQ(band.first % 8, 0);
            next = band.first + band.count;
        }
        EXPECT_EQ(next, height) << height;
        // Asking for one frame past the end gives an empty band, not rows beyond the image.
        EXPECT_EQ(skyBackgroundBand(height, kSkyBackgroundRedrawFrames).count, 0);
    }
    EXPECT_EQ(skyBackgroundBand(1080, 0).count, 136); // 17 groups of 8 rows a frame
}

} // namespace
} // namespace vl
