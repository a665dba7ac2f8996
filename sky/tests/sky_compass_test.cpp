/*
 * Checks the tick rectangles and text labels that addCompassStrip produces for views of known
 * scale. compassView fixes the pixels per degree, and column 960 of the 1920 shows the azimuth the
 * view faces, so an expected x is 960 plus degrees from that azimuth times the scale. labelsAt
 * then finds a label's x by its text. Sizes depend on the view and on the text cell passed in,
 * which the tests hold at 8 by 16 pixels.
 */
#include "sky/sky_compass.h"

#include "sky/tests/sky_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace vl {
namespace {

constexpr float kCellWidth = 8.0f, kCellHeight = 16.0f;

// A 1920 x 1080 view whose strip shows `pixelsPerDegree` pixels per degree.
PanoramaView compassView(double pixelsPerDegree) {
    PanoramaView view = test::screenView(1920, 1080);
    // halfWidth is an angle in radians. At 30 pixels per degree, 960 pixels span 32 degrees, or
    // 0.5585.
    view.halfWidth = static_cast<float>(960.0 / (pixelsPerDegree / test::kDeg));
    return view;
}

// A text that occurs more than once keeps the x of its last run, so positions are meaningful only
// for labels that occur once.
std::map<std::string, float> labelsAt(const OverlayLists& lists) {
    std::map<std::string, float> at;
    for (const OverlayTextRun& t : lists.texts)
        at[t.text] = t.x;
    return at;
}

TEST(Compass, TickAndNumberStepsFollowTheScale) {
    struct Case {
        double pixelsPerDegree;
        float tickSpacing;
        std::vector<std::string> numbers; // expected among the labels
        std::vector<std::string> absent;
    };
    const std::string deg(1, kDegreeSign);
    // Spacing is step times scale: 2 degrees at 3.6 pixels give 7.2, while at 3.0 they would give
    // 6 and the step becomes 5 degrees, or 15 pixels. The first row has a tick at each degree.
    const Case cases[] = {
        {30.0, 30.0f, {"170" + deg, "190" + deg}, {"175" + deg}},
        {5.0, 10.0f, {"170" + deg, "190" + deg}, {"176" + deg}}, // 2-degree ticks, numbers every 10
        {3.6, 7.2f, {"150" + deg, "210" + deg}, {"170" + deg}},  // 2-degree ticks, numbers every 30
        {3.0, 15.0f, {"150" + deg, "210" + deg}, {"160" + deg}}, // 5-degree ticks, numbers every 30
    };
    for (const Case& c : cases) {
        OverlayLists lists;
        addCompassStrip(compassView(c.pixelsPerDegree), 180.0, kCellWidth, kCellHeight, lists);
        ASSERT_GE(lists.rects.size(), 3u);
        std::vector<float> xs;
        for (const OverlayRect& r : lists.rects)
            xs.push_back((r.x0 + r.x1) / 2);
        // Sorting makes the check independent of drawing order. Equal gaps then show that no tick
        // is missing or drawn twice.
        std::sort(xs.begin(), xs.end());
        for (size_t i = 1; i < xs.size(); ++i)
            EXPECT_NEAR(xs[i] - xs[i - 1], c.tickSpacing, 1e-2f) << c.pixelsPerDegree;
        const auto labels = labelsAt(lists);
        // The wind name stands at 180 degrees, the azimuth faced; at throws if it is missing.
        EXPECT_NEAR(labels.at("S"), 960.0f, 1e-3f);
        for (const std::string& n : c.numbers)
            EXPECT_TRUE(labels.count(n)) << n << " at " << c.pixelsPerDegree;
        for (const std::string& n : c.absent)
            EXPECT_FALSE(labels.count(n)) << n << " at " << c.pixelsPerDegree;
    }
}

TEST(Compass, WindNamesAndDegreesWrapAroundNorth) {
    OverlayLists lists;
    addCompassStrip(compassView(30.0), 0.0, kCellWidth, kCellHeight, lists);
    const auto labels = labelsAt(lists);
    EXPECT_NEAR(labels.at("N"), 960.0f, 1e-3f);
    // Ten degrees at 30 pixels are 300, so the labels lie at 960 - 300 and 960 + 300.
    EXPECT_NEAR(labels.at(std::string("350") + kDegreeSign), 660.0f, 1e-2f) << "azimuth -10 reads 350";
    EXPECT_NEAR(labels.at(std::string("10") + kDegreeSign), 1260.0f, 1e-2f);
    OverlayLists wide;
    // At 3 pixels per degree the view reaches 320 degrees to each side, more than a full turn. A
    // name could occur twice, so just its presence is checked.
    addCompassStrip(compassView(3.0), 45.0, kCellWidth, kCellHeight, wide);
    const auto all = labelsAt(wide);
    for (const char* name : {"N", "NE", "E"})
        EXPECT_TRUE(all.count(name)) << name;
}

TEST(Compass, TickShapesAndColours) {
    OverlayLists lists;
    const PanoramaView view = compassView(30.0);
    addCompassStrip(view, 180.0, kCellWidth, kCellHeight, lists);
    // k scales the tick lengths, so 22 becomes 16.5 pixels; the half widths in the table are used
    // without it.
    const float k = 0.75f, strip = 22.0f * k;
    // Facing south: the tick of 180 is at the centre; 30 pixels per degree.
    const auto tickAt = [&](double degree) {
        const float x = 960.0f + static_cast<float>(degree - 180.0) * 30.0f;
        for (const OverlayRect& r : lists.rects)
            if (std::abs((r.x0 + r.x1) / 2 - x) < 0.5f)
                return r;
        // ADD_FAILURE is used because an ASSERT cannot stand in a function that returns a value.
        // The empty rectangle lets the remaining cases run.
        ADD_FAILURE() << "no tick at " << degree;
        return OverlayRect{};
    };
    struct Case {
        double degree;
        float halfWidth, length;
        bool cardinal;
    };
    // Length shows rank: cardinal points 16.5 pixels, tens 12, fives 7.5 and other degrees 3.75.
    const Case cases[] = {{180, 1.0f, strip, true},
                          {190, 1.0f, 16 * k, false},
                          {185, 0.6f, 10 * k, false},
                          {181, 0.6f, 5 * k, false}};
    for (const Case& c : cases) {
        const OverlayRect r = tickAt(c.degree);
        EXPECT_NEAR(r.x1 - r.x0, 2 * c.halfWidth, 1e-4f) << c.degree;
        EXPECT_NEAR(r.y1 - r.y0, c.length, 1e-4f) << c.degree;
        EXPECT_FLOAT_EQ(r.colour.r, c.cardinal ? 1.0f : 0.78f) << c.degree;
    }
}

TEST(Compass, StripSitsBelowTheHorizonOrAtTheBottom) {
    struct Case {
        float centreOverHalf; // centreY / halfHeight
        float top;
    };
    // The block is 16 + 4 + 16.5 = 36.5 pixels high: ticks, gap and one line of text.
    const float strip = 22.0f * 0.75f, block = kCellHeight + 4.0f + strip;
    // A ratio of 0.8 puts the horizon at (1 + 0.8) / 2 = 0.9 of the height, row 972, and leaves
    // 108 pixels: top = 972 + 71.5 / 2 = 1007.75. At 0.95 only 27 remain, less than the block, so
    // it moves to 4 pixels above the bottom edge, top 1039.5.
    const Case cases[] = {
        {0.8f, 972.0f + (108.0f - block) / 2.0f}, // horizon at 0.9 of the height: centred below it
        {0.95f, 1080.0f - block - 4.0f},          // too little room below the horizon
        {1.5f, 1080.0f - block - 4.0f},           // horizon below the bottom edge
        {-1.5f, (1080.0f - block) / 2.0f},        // horizon above the top: centred on the view
    };
    for (const Case& c : cases) {
        PanoramaView view = compassView(30.0);
        view.centreY = c.centreOverHalf * view.halfHeight;
        OverlayLists lists;
        addCompassStrip(view, 180.0, kCellWidth, kCellHeight, lists);
        ASSERT_FALSE(lists.rects.empty());
        EXPECT_NEAR(lists.rects[0].y0, c.top, 1e-2f) << c.centreOverHalf;
        ASSERT_FALSE(lists.texts.empty());
        // A text's y is the middle of its line, hence half a cell below the gap under the ticks.
        EXPECT_NEAR(lists.texts[0].y, c.top + strip + kCellHeight / 2 + 4.0f, 1e-2f);
        EXPECT_EQ(lists.texts[0].alignment, kAlignCentre);
    }
}

TEST(Compass, ADegenerateViewDrawsNothing) {
    PanoramaView view = test::screenView();
    view.halfWidth = 0.0f;
    OverlayLists lists;
    addCompassStrip(view, 180.0, kCellWidth, kCellHeight, lists);
    EXPECT_TRUE(lists.rects.empty());
    // The lists are still empty from the first call, so the last check tells what the negative
    // width alone produced.
    view.halfWidth = -1.0f;
    addCompassStrip(view, 180.0, kCellWidth, kCellHeight, lists);
    EXPECT_TRUE(lists.rects.empty());
}

} // namespace
} // namespace vl
