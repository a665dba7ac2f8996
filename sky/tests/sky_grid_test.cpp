#include "sky/sky_grid.h"

#include "sky/night_sky.h"
#include "sky/sky_overlay.h"
#include "sky/tests/sky_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace vl {
namespace {

using test::screenView;

constexpr float kCellWidth = 8.0f, kCellHeight = 16.0f;

TEST(SkyGrid, LabelTexts) {
    struct Case {
        bool meridian;
        float value;
        std::string text;
    };
    const Case cases[] = {
        {true, 0, "0h"},     {true, 45, "3h"},       {true, 345, "23h"},
        {false, 0, "0\x7f"}, {false, 30, "+30\x7f"}, {false, -80, "-80\x7f"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gridLabelText({kEdgeLeft, 0, true, c.meridian, c.value}), c.text) << c.value;
}

// One side's marks in order: every mark gets its tick, a major mark a label
// only when it keeps its distance from the last label and fits.
TEST(SkyGrid, EdgeLabelsAreThinnedButTicksStay) {
    const PanoramaView view = screenView(1920, 1080); // line width unit 0.75
    struct Case {
        EdgeMark mark;
        bool labelled;
    };
    const Case cases[] = {
        {{kEdgeLeft, 5, true, false, 20}, false}, // too near the top to hold its text
        {{kEdgeLeft, 40, true, false, 30}, true},
        {{kEdgeLeft, 55, true, false, 40}, false},  // 15 px after the last label: under 1.2 cells
        {{kEdgeLeft, 60, false, false, 45}, false}, // minor: a short tick only
        {{kEdgeLeft, 60, true, false, 50}, true},   // 20 px after the last label
        {{kEdgeRight, 50, true, true, 90}, true},   // each side keeps its own distance
        {{kEdgeTop, 10, true, true, 180}, false},   // "12h" would reach past the left edge
        {{kEdgeTop, 500, true, true, 195}, true},
        {{kEdgeTop, 530, true, true, 210}, false},  // under 2 cells plus the text's width
        {{kEdgeTop, 1910, true, true, 225}, false}, // would reach past the right edge
    };
    OverlayLists lists;
    float last[3] = {-1e30f, -1e30f, -1e30f};
    for (const Case& c : cases) {
        const size_t texts = lists.texts.size();
        addGridLabel(view, c.mark, kCellWidth, kCellHeight, last[c.mark.side], lists);
        EXPECT_EQ(lists.texts.size() - texts, c.labelled ? 1u : 0u)
            << c.mark.side << " at " << c.mark.position;
    }
    ASSERT_EQ(lists.rects.size(), std::size(cases));
    const float major = 14.0f * 0.75f, minor = 7.0f * 0.75f;
    const OverlayRect& left = lists.rects[1];
    EXPECT_FLOAT_EQ(left.x0, 0.0f);
    EXPECT_FLOAT_EQ(left.x1, major);
    EXPECT_FLOAT_EQ(left.y0, 39.0f);
    EXPECT_FLOAT_EQ(left.y1, 41.0f);
    const OverlayRect& shortTick = lists.rects[3];
    EXPECT_FLOAT_EQ(shortTick.x1, minor);
    EXPECT_NEAR(shortTick.y1 - shortTick.y0, 1.4f, 1e-5f);
    const OverlayRect& right = lists.rects[5];
    EXPECT_FLOAT_EQ(right.x0, 1920.0f - major);
    EXPECT_FLOAT_EQ(right.x1, 1920.0f);
    const OverlayRect& top = lists.rects[7];
    EXPECT_FLOAT_EQ(top.y0, 0.0f);
    EXPECT_FLOAT_EQ(top.y1, major);
    EXPECT_FLOAT_EQ(top.x0, 499.0f);

    ASSERT_EQ(lists.texts.size(), 4u);
    EXPECT_EQ(lists.texts[0].text, "+30\x7f");
    EXPECT_FLOAT_EQ(lists.texts[0].x, major + 4.0f);
    EXPECT_FLOAT_EQ(lists.texts[0].y, 40.0f);
    EXPECT_EQ(lists.texts[0].alignment, kAlignLeft);
    EXPECT_EQ(lists.texts[2].text, "6h");
    EXPECT_FLOAT_EQ(lists.texts[2].x, 1920.0f - major - 4.0f);
    EXPECT_EQ(lists.texts[2].alignment, kAlignRight);
    EXPECT_EQ(lists.texts[3].text, "13h");
    EXPECT_FLOAT_EQ(lists.texts[3].x, 500.0f);
    EXPECT_FLOAT_EQ(lists.texts[3].y, major + 4.0f + kCellHeight / 2.0f);
    EXPECT_EQ(lists.texts[3].alignment, kAlignCentre);
}

// At latitude 0 with sidereal time 0 the celestial equator rises straight up
// from the east point, and the 6h meridian runs along the horizon.
NightSky equatorialSky() {
    NightSky sky = test::emptySky(90.0);
    sky.equatorialToHorizon = horizonFrameMatrix(0.0, 0.0);
    return sky;
}

TEST(SkyGrid, TheEquatorStandsWhereTheFrameSays) {
    const PanoramaView view = screenView();
    NightSky sky = equatorialSky();
    sky.options.grid = true;
    std::vector<SkySprite> sprites;
    buildSkyOverlay(sky, view, sprites, nullptr, kCellWidth, kCellHeight);
    std::map<float, int> byBrightness;
    for (const SkySprite& s : sprites) {
        ASSERT_EQ(s.type, kSkyLine);
        ++byBrightness[s.brightness];
        if (s.brightness == 0.045f) { // the equator: straight up the middle
            EXPECT_NEAR(s.position[0], 0.0f, 1e-4f);
            EXPECT_NEAR(s.a[0], 0.0f, 1e-4f);
        }
    }
    EXPECT_GT(byBrightness[0.045f], 3);
    EXPECT_GT(byBrightness[0.03f], 3);
    EXPECT_GT(byBrightness[0.013f], 3);
    EXPECT_EQ(byBrightness.size(), 3u);
}

TEST(SkyGrid, GridLinesAndEdgeCoordinatesAreSwitchedApart) {
    const PanoramaView view = screenView();
    struct Case {
        bool grid, edges, lists;
        bool lines, marks;
    };
    const Case cases[] = {
        {true, false, true, true, false},
        {false, true, true, false, true},
        {false, true, false, false, false}, // no text wanted: nothing to do
        {true, true, true, true, true},
    };
    for (const Case& c : cases) {
        NightSky sky = equatorialSky();
        sky.options.grid = c.grid;
        sky.options.edgeCoordinates = c.edges;
        OverlayLists lists;
        std::vector<SkySprite> sprites;
        buildSkyOverlay(sky, view, sprites, c.lists ? &lists : nullptr, kCellWidth, kCellHeight);
        EXPECT_EQ(!sprites.empty(), c.lines) << c.grid << c.edges << c.lists;
        EXPECT_EQ(!lists.rects.empty(), c.marks) << c.grid << c.edges << c.lists;
    }
}

TEST(SkyGrid, EdgeMarksStayAboveTheHorizonAndLabelsKeepTheirDistance) {
    // A real evening sky, with many grid lines leaving the screen.
    NightSky sky = test::emptySky(200.0);
    sky.options.latitude = 35.0;
    sky.options.longitude = 139.7;
    sky.options.edgeCoordinates = true;
    sky.update(1705291200.0);
    const PanoramaView view = screenView(1920, 1080, 60.0f);
    OverlayLists lists;
    std::vector<SkySprite> sprites;
    buildSkyOverlay(sky, view, sprites, &lists, kCellWidth, kCellHeight);
    ASSERT_GT(lists.rects.size(), 10u);
    ASSERT_GT(lists.texts.size(), 3u);
    const float limit = horizonRow(view) - 4.0f;
    for (const OverlayRect& r : lists.rects) {
        const bool side = r.x0 == 0.0f || r.x1 == 1920.0f;
        if (side) {
            EXPECT_LT((r.y0 + r.y1) / 2, limit);
        }
    }
    std::map<int32_t, std::vector<float>> bySide;
    for (const OverlayTextRun& t : lists.texts)
        bySide[t.alignment].push_back(t.alignment == kAlignCentre ? t.x : t.y);
    for (auto& [side, positions] : bySide) {
        std::sort(positions.begin(), positions.end());
        for (size_t i = 1; i < positions.size(); ++i)
            EXPECT_GE(positions[i] - positions[i - 1],
                      side == kAlignCentre ? 2 * kCellWidth : 1.2f * kCellHeight);
    }
}

TEST(SkyGrid, ALineBreaksBelowTheHorizonAndAtTheZenith) {
    // A view that reaches almost to the zenith: y is the tangent of the altitude.
    PanoramaView view = screenView(1000, 1000);
    view.halfWidth = 3.2f;
    view.centreY = 40.0f;
    view.halfHeight = 45.0f;
    // At latitude 60.5 the zenith lies half a degree from the point (0h, +60) of
    // the 0h meridian; without the break the meridians near it would fan out.
    const Matrix3 frame = horizonFrameMatrix(0.0, 60.5);
    std::vector<SkySprite> sprites;
    std::vector<EdgeMark> marks;
    for (int ra = 0; ra < 360; ra += 5)
        addGridLine(frame, view, 0.0, {true, ra, false, false}, &sprites, &marks);
    ASSERT_FALSE(sprites.empty());
    for (const SkySprite& s : sprites) {
        // Neither end within 0.8 degrees of the zenith, nor under the horizon.
        for (const float y : {s.position[1], s.a[1]}) {
            const double altitude = std::atan(view.centreY + y * view.halfHeight) / test::kDeg;
            EXPECT_LT(altitude, 89.25);
            EXPECT_GT(altitude, -1.2);
        }
    }
}

TEST(SkyGrid, CircleValuesOutsideTheirRangeAreTakenAsTheSameCircle) {
    const PanoramaView view = screenView();
    const Matrix3 frame = horizonFrameMatrix(30.0, 50.0);
    const auto line = [&](const GridCircle& circle) {
        std::vector<SkySprite> sprites;
        addGridLine(frame, view, 180.0, circle, &sprites, nullptr);
        return sprites;
    };
    const auto same = [](const std::vector<SkySprite>& a, const std::vector<SkySprite>& b) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](const SkySprite& x, const SkySprite& y) {
                   return x.position[0] == y.position[0] && x.position[1] == y.position[1] &&
                          x.a[0] == y.a[0];
               });
    };
    EXPECT_FALSE(line({true, 45, false, false}).empty());
    EXPECT_TRUE(same(line({true, 45, false, false}), line({true, 765, false, false})));
    EXPECT_TRUE(same(line({true, 45, false, false}), line({true, -315, false, false})));
    EXPECT_TRUE(same(line({false, 90, false, false}), line({false, 200, false, false})));
}

} // namespace
} // namespace vl
