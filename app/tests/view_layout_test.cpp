/*
 * Checks how engine views and the angle settings become a panorama layout, and how a zoom factor
 * is taken from that layout. Views are built by hand with a size and, for the true-size mode, a
 * physical scale. The expected numbers follow from plain trigonometry.
 */
#include "app/view_layout.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

EngineView viewOf(int32_t width, int32_t height) {
    EngineView view;
    view.width = width;
    view.height = height;
    view.primary = true;
    return view;
}

TEST(ViewLayout, LayoutOfTheViewsWithTheSettingsAngles) {
    Settings settings;
    settings.FovMode = 1; // manual
    settings.Fov = 40;
    const PanoramaLayout layout = layoutForViews({viewOf(1920, 1080)}, settings);
    ASSERT_EQ(layout.views.size(), 1u);
    // Half the height over the tangent of half the angle: 540 / tan(20 degrees) = 1483.6. Half the
    // width is then 960 / 1483.6 = 0.647.
    EXPECT_NEAR(layout.views[0].pixelsPerUnit, 1483.6f, 0.1f);
    EXPECT_NEAR(layout.views[0].halfWidth, 0.6470f, 1e-4f);
    EXPECT_FALSE(layout.physical);

    // True size is asked for but the view has no physical size: manual angles.
    settings.FovMode = 0;
    EXPECT_FALSE(layoutForViews({viewOf(1920, 1080)}, settings).physical);
    EngineView sized = viewOf(1920, 1080);
    sized.mmPerPixel = 0.25f;
    EXPECT_TRUE(layoutForViews({sized}, settings).physical);
}

TEST(ViewLayout, ZoomIsTheFocalLengthOverThirtyDegrees) {
    // A layout without views gives the neutral zoom.
    EXPECT_EQ(viewZoomFor(PanoramaLayout{}), 1.0f);
    struct Case {
        float pixelsPerUnit;
        int32_t height;
        float zoom;
    };
    // 1.8660254 is 0.5 / tan(15 degrees), the focal length in screen heights for a 30 degree view.
    // The third case works out as 0.05 and the fourth as 53.6, so both are limited.
    const Case cases[] = {
        {1000 * 1.8660254f, 1000, 1.0f},
        {2000 * 1.8660254f, 1000, 2.0f},
        {100, 1000, 0.5f},    // below 0.5
        {100000, 1000, 4.0f}, // above 4
    };
    for (const Case& c : cases) {
        PanoramaLayout layout;
        PanoramaView view;
        view.pixelsPerUnit = c.pixelsPerUnit;
        view.height = c.height;
        layout.views = {view};
        EXPECT_NEAR(viewZoomFor(layout), c.zoom, 1e-5f);
    }
}

} // namespace
} // namespace vl
