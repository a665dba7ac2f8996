#include "ui/diagnostics/diagnostics_facts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vl {
namespace {

// True size: one view unit is about a metre away, so a screen of width w mm
// spans 2 atan(w / 2 x 0.0010036 x zoom) horizontally.
float trueSizeHorizontal(float widthMm, float zoom) {
    return 2.0f * std::atan(widthMm / 2.0f * 0.0010036009f * zoom) * 57.29578f;
}

TEST(ViewAngles, FollowTheFieldOfViewSettings) {
    MonitorPhysicalSize wide;
    wide.widthMm = 600.0f;
    wide.heightMm = 337.5f;
    struct Case {
        int32_t fovMode, zoomOut;
        bool sized;
        bool trueSize;
        float horizontal; // 0: not checked
    };
    const Case cases[] = {
        {0, 10, true, true, trueSizeHorizontal(600.0f, 1.0f)},
        {0, 20, true, true, trueSizeHorizontal(600.0f, 2.0f)},
        {0, 10, false, false, 0.0f}, // true size asked for but unknown: manual angles
        {1, 10, true, false, 0.0f},
    };
    for (const Case& c : cases) {
        Settings settings;
        settings.FovMode = c.fovMode;
        settings.ZoomOut = c.zoomOut;
        const ViewAngles angles = displayViewAngles(1920, 1080, c.sized ? &wide : nullptr, settings);
        EXPECT_EQ(angles.trueSize, c.trueSize) << c.fovMode << " " << c.zoomOut;
        if (c.horizontal > 0.0f) {
            EXPECT_NEAR(angles.horizontalDegrees, c.horizontal, 0.01f);
            // Same pixel pitch both ways: the vertical span keeps the screen's aspect.
            EXPECT_GT(angles.verticalDegrees, 0.5f * angles.horizontalDegrees);
            EXPECT_LT(angles.verticalDegrees, 0.6f * angles.horizontalDegrees);
        }
    }
}

TEST(ViewAngles, ManualAnglesGrowWithTheSetting) {
    Settings narrow;
    narrow.FovMode = 1;
    narrow.Fov = 20;
    Settings wide = narrow;
    wide.Fov = 60;
    const ViewAngles a = displayViewAngles(1920, 1080, nullptr, narrow);
    const ViewAngles b = displayViewAngles(1920, 1080, nullptr, wide);
    EXPECT_FALSE(a.trueSize);
    EXPECT_GT(b.verticalDegrees, 2.5f * a.verticalDegrees);
    EXPECT_GT(a.horizontalDegrees, a.verticalDegrees); // a landscape screen
}

TEST(ViewAngles, DisplayWithoutAreaStillGivesFiniteAngles) {
    const ViewAngles angles = displayViewAngles(0, 0, nullptr, Settings{});
    EXPECT_TRUE(std::isfinite(angles.horizontalDegrees));
    EXPECT_TRUE(std::isfinite(angles.verticalDegrees));
    EXPECT_GT(angles.verticalDegrees, 0.0f);
}

} // namespace
} // namespace vl
