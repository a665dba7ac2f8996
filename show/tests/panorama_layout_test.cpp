/*
 * Checks how desktop rectangles in pixels become view rectangles around a reference monitor. Most
 * tests build a layout through manual, which fixes the zoom and takes the vertical field of view
 * in degrees; the physical-size tests call buildPanoramaLayout directly. The results are compared
 * with hand-computed scales, centres and outer bounds, and one test drives panoramaSpan on a
 * geometry filled in by hand.
 */
#include "show/panorama_layout.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

// A pixel size of 0 mm stands for an unknown physical size, which is what the fallback test relies
// on.
ViewPlacement screen(int32_t x, int32_t y, int32_t w, int32_t h, bool primary = false, float mm = 0.0f) {
    return {x, y, w, h, primary, mm};
}

PanoramaLayout manual(const std::vector<ViewPlacement>& placements, float fov,
                      LayoutArrangement arrangement = LayoutArrangement::Panorama) {
    return buildPanoramaLayout(placements, fov, arrangement, LayoutAngles::Manual, 1.0f);
}

TEST(PanoramaLayout, SingleViewFigures) {
    const PanoramaLayout layout = manual({screen(0, 0, 1920, 1080, true)}, 40.0f);
    ASSERT_EQ(layout.views.size(), 1u);
    const PanoramaView& v = layout.views[0];
    // The scale is 540 / tan(20 degrees) = 540 / 0.36397 = 1483.6 pixels per unit. Half the width
    // is then 960 / 1483.6 = 0.6470 and half the height 0.3640. The centre sits 0.8 half heights
    // up, at 0.2912, so the top is 0.2912 + 0.3640 = 0.6552 and the bottom -0.0728.
    EXPECT_NEAR(v.pixelsPerUnit, 1483.6f, 0.1f);
    EXPECT_NEAR(v.halfWidth, 0.6470f, 1e-4f);
    EXPECT_NEAR(v.halfHeight, 0.3640f, 1e-4f);
    EXPECT_NEAR(v.centreY, 0.2912f, 1e-4f);
    EXPECT_FLOAT_EQ(v.centreX, 0.0f);
    EXPECT_NEAR(layout.left, -0.6470f, 1e-4f);
    EXPECT_NEAR(layout.right, 0.6470f, 1e-4f);
    EXPECT_NEAR(layout.top, 0.6552f, 1e-4f);
    EXPECT_NEAR(layout.bottom, -0.0728f, 1e-4f);
    EXPECT_FALSE(layout.physical);
    EXPECT_FLOAT_EQ(layout.aux, 1.7f);
}

TEST(PanoramaLayout, VeryWideScreenIsClampedToTheWidestAngle) {
    struct Case {
        float fov;
        float pixelsPerUnit;
        float halfWidth;
    };
    // At 60 degrees the height alone would give 720 / tan(30 degrees) = 1247.1 pixels per unit.
    // The half width is held at 1.4 instead, which raises the scale to 2560 / 1.4 = 1828.6. At 40
    // degrees 2560 / 1978.2 = 1.294 stays below the limit.
    const Case cases[] = {
        {60.0f, 5120.0f / 2.8f, 1.4f},  // 2560 / 1247.1 = 2.05 > 1.4
        {40.0f, 1978.2f, 1.294f},       // not clamped
    };
    for (const Case& c : cases) {
        const PanoramaLayout layout = manual({screen(0, 0, 5120, 1440, true)}, c.fov);
        EXPECT_NEAR(layout.views[0].pixelsPerUnit, c.pixelsPerUnit, 0.2f) << c.fov;
        EXPECT_NEAR(layout.views[0].halfWidth, c.halfWidth, 1e-3f) << c.fov;
    }
}

TEST(PanoramaLayout, FieldOfViewAndZoomAreClamped) {
    const std::vector<ViewPlacement> one = {screen(0, 0, 1920, 1080, true)};
    // Exact equality is right here: a value outside 10 to 80 degrees is replaced by the limit, so
    // both calls compute with the same number.
    EXPECT_EQ(manual(one, 5.0f).views[0].pixelsPerUnit, manual(one, 10.0f).views[0].pixelsPerUnit);
    EXPECT_EQ(manual(one, 100.0f).views[0].pixelsPerUnit, manual(one, 80.0f).views[0].pixelsPerUnit);

    const std::vector<ViewPlacement> sized = {screen(0, 0, 1920, 1080, true, 0.25f)};
    const auto physical = [&](float zoom) {
        return buildPanoramaLayout(sized, 30.0f, LayoutArrangement::Panorama, LayoutAngles::PhysicalSize, zoom)
            .views[0].pixelsPerUnit;
    };
    // Zoom is held between 1 and 2. Within that range it divides the scale, so at zoom 2 a pixel
    // covers twice the view units.
    EXPECT_EQ(physical(0.5f), physical(1.0f));
    EXPECT_EQ(physical(3.0f), physical(2.0f));
    EXPECT_NEAR(physical(2.0f) * 2.0f, physical(1.0f), 1e-2f);
}

TEST(PanoramaLayout, PhysicalSizeGivesTrueAngles) {
    // 0.25 mm pixels: 1 / (0.0010036009 x 0.25) pixels per view unit.
    const PanoramaLayout layout = buildPanoramaLayout({screen(0, 0, 1920, 1080, true, 0.25f)}, 30.0f,
                                                      LayoutArrangement::Panorama, LayoutAngles::PhysicalSize, 1.0f);
    EXPECT_TRUE(layout.physical);
    EXPECT_NEAR(layout.views[0].pixelsPerUnit, 3985.65f, 0.1f);

    // A small screen still shows 12 degrees vertically.
    const PanoramaLayout tiny = buildPanoramaLayout({screen(0, 0, 400, 300, true, 0.1f)}, 30.0f,
                                                    LayoutArrangement::Panorama, LayoutAngles::PhysicalSize, 1.0f);
    // The screen is 30 mm high, and its true half extent would be 15 x 0.0010036 = 0.015. The
    // minimum of 12 degrees replaces it with tan(6 degrees) = 0.1051.
    EXPECT_NEAR(tiny.views[0].halfHeight, 0.10510424f, 1e-5f);
}

TEST(PanoramaLayout, MissingPhysicalSizeFallsBackToTheManualAngleForAllViews) {
    const std::vector<ViewPlacement> placements = {screen(0, 0, 1920, 1080, true, 0.25f), screen(1920, 0, 1920, 1080)};
    const PanoramaLayout layout = buildPanoramaLayout(placements, 40.0f, LayoutArrangement::Panorama,
                                                      LayoutAngles::PhysicalSize, 1.0f);
    // One monitor without a size is enough to drop the physical mode for both, since mixing the
    // two kinds of scale would break the common picture.
    EXPECT_FALSE(layout.physical);
    EXPECT_NEAR(layout.views[0].pixelsPerUnit, 1483.6f, 0.1f);
    EXPECT_NEAR(layout.views[1].pixelsPerUnit, 1483.6f, 0.1f);
}

TEST(PanoramaLayout, SideBySideMonitorsTouch) {
    struct Case {
        LayoutAngles angles;
        float mm;
    };
    for (const Case c : {Case{LayoutAngles::Manual, 0.0f}, Case{LayoutAngles::PhysicalSize, 0.25f}}) {
        const std::vector<ViewPlacement> placements = {screen(0, 0, 1920, 1080, true, c.mm),
                                                       screen(1920, 0, 1920, 1080, false, c.mm)};
        const PanoramaLayout layout =
            buildPanoramaLayout(placements, 40.0f, LayoutArrangement::Panorama, c.angles, 1.0f);
        const PanoramaView& a = layout.views[0];
        const PanoramaView& b = layout.views[1];
        EXPECT_FLOAT_EQ(a.centreX, 0.0f);
        // The second centre lies half of each equal screen away, so two half widths in total, and
        // the right edge one more half width beyond it. This holds for both angle modes.
        EXPECT_NEAR(b.centreX, 2.0f * a.halfWidth, 1e-5f);
        EXPECT_NEAR(b.centreY, a.centreY, 1e-6f);
        EXPECT_NEAR(layout.left, -a.halfWidth, 1e-5f);
        EXPECT_NEAR(layout.right, 3.0f * a.halfWidth, 1e-5f);
    }
}

TEST(PanoramaLayout, PrimaryMonitorIsTheReferenceAndHigherMonitorsSitHigher) {
    // The primary is the second placement, on the right; the left one sits 540 pixels higher.
    const std::vector<ViewPlacement> placements = {screen(-1920, -540, 1920, 1080), screen(0, 0, 1920, 1080, true)};
    const PanoramaLayout layout = manual(placements, 40.0f);
    const PanoramaView& left = layout.views[0];
    const PanoramaView& primary = layout.views[1];
    EXPECT_FLOAT_EQ(primary.centreX, 0.0f);
    EXPECT_NEAR(primary.centreY, 0.8f * primary.halfHeight, 1e-5f);
    EXPECT_NEAR(left.centreX, -2.0f * primary.halfWidth, 1e-5f);
    // Desktop y grows downwards and view y upwards, so a y of -540 means higher. 540 pixels are
    // half of a 1080 pixel screen, hence exactly one half height.
    EXPECT_NEAR(left.centreY - primary.centreY, primary.halfHeight, 1e-5f);
    // The lowest top belongs to the primary.
    EXPECT_NEAR(layout.top, primary.centreY + primary.halfHeight, 1e-5f);
}

TEST(PanoramaLayout, SeparateViewsEachShowTheWholePicture) {
    const std::vector<ViewPlacement> placements = {screen(0, 0, 1920, 1080, true), screen(1920, 0, 1280, 1024)};
    const PanoramaLayout layout = manual(placements, 40.0f, LayoutArrangement::SeparateViews);
    // Here a view's desktop position has no influence: both are centred horizontally and raised by
    // 0.8 of their own half height, and the second takes its scale from its own 1024 pixels.
    for (const PanoramaView& v : layout.views) {
        EXPECT_FLOAT_EQ(v.centreX, 0.0f);
        EXPECT_NEAR(v.centreY, 0.8f * v.halfHeight, 1e-6f);
    }
    EXPECT_NEAR(layout.views[1].pixelsPerUnit, 512.0f / 0.36397f, 0.2f);
}

TEST(PanoramaLayout, SpanCrossesGapsAtTheReferenceScale) {
    // Physical sizes differ, so each monitor's stretch of desktop counts at its own scale.
    PanoramaGeometry g;
    g.placements = {screen(0, 0, 1000, 1000, true), screen(1200, 0, 1000, 1000)};
    g.scales = {1000.0f, 500.0f};
    g.referenceScale = 1000.0f;
    g.centreX = 500.0f;
    g.centreY = 500.0f;
    // 500 px of the reference, a 200 px gap at the reference scale, 300 px of the second monitor.
    EXPECT_NEAR(panoramaSpan(g, 1500.0f), 0.5f + 0.2f + 0.6f, 1e-6f);
    // Leftwards the result is negative: 500 pixels to the edge of the reference monitor and 500
    // more outside any monitor, both at 1000 pixels per unit, make -1.0.
    EXPECT_NEAR(panoramaSpan(g, -500.0f), -1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(panoramaSpan(g, 500.0f), 0.0f);
}

TEST(PanoramaLayout, EmptyPlacementListGivesTheFreshLayout) {
    // Without placements there is no reference monitor to measure from, so the layout must come
    // back with its default bounds and no views.
    const PanoramaLayout layout = manual({}, 40.0f);
    EXPECT_TRUE(layout.views.empty());
    EXPECT_FLOAT_EQ(layout.left, -1.0f);
    EXPECT_FLOAT_EQ(layout.right, 1.0f);
    EXPECT_FLOAT_EQ(layout.top, 0.5f);
    EXPECT_FLOAT_EQ(layout.bottom, -0.05f);
    EXPECT_FLOAT_EQ(layout.aux, 1.7f);
}

} // namespace
} // namespace vl
