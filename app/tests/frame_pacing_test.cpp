#include "app/frame_pacing.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

struct PacingCase {
    int32_t profile, frameRate;
    bool vsync;
    int32_t refresh;
    int32_t fps, interval, syncInterval;
    double targetMs;
};

TEST(FramePacing, TargetsIntervalsAndTheProfilesThatOverrideTheChoice) {
    const PacingCase cases[] = {
        {0, 0, true, 60, 60, 1, 1, 1000.0 / 60},   // automatic: the display's rate
        {0, 3, true, 144, 60, 2, 2, 2000.0 / 144}, // 144 Hz at 60: every second refresh, 13.89 ms
        {0, 5, true, 60, 144, 1, 1, 1000.0 / 60},  // faster than the display: interval 1
        {0, 4, true, 60, 120, 1, 1, 1000.0 / 60},
        {0, 4, false, 60, 120, 1, 0, 1000.0 / 60},  // no vertical sync: present at once, same target
        {0, 2, true, 75, 30, 3, 3, 3000.0 / 75},    // 2.5 refreshes round half away from zero to 3
        {0, 8, true, 144, 0, 0, 0, 1000.0 / 144},   // unlimited
        {0, 8, true, 30, 0, 0, 0, 1000.0 / 60},     // unlimited on a slow display aims at 60
        {3, 3, true, 60, 0, 0, 0, 1000.0 / 60},     // maximum hardware performance: uncapped
        {4, 8, true, 120, 30, 4, 4, 4000.0 / 120},  // power saver: 30 whatever the choice
        {0, 99, true, 120, 60, 2, 2, 2000.0 / 120}, // unknown choice: 60
    };
    for (const PacingCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "profile " << c.profile << " choice " << c.frameRate << " refresh " << c.refresh);
        const FramePacing pacing = framePacing(c.profile, c.frameRate, c.vsync, c.refresh);
        EXPECT_EQ(pacing.frameRate, c.fps);
        EXPECT_EQ(pacing.interval, c.interval);
        EXPECT_EQ(pacing.syncInterval, c.syncInterval);
        EXPECT_NEAR(pacing.targetFrameMs, c.targetMs, 1e-9);
    }
}

// The watch window and the saver present alike: vertical sync off never
// waits for the display, whatever the frame-rate interval.
TEST(FramePacing, PresentModeFollowsThePresentIntervalNotTheRefreshInterval) {
    struct Case {
        int32_t frameRate;
        bool vsync;
        int32_t refresh;
        bool presentSync, tearing;
    };
    const Case cases[] = {
        {3, true, 60, true, false},   // 60 fps with sync: interval 1
        {3, false, 60, false, true},  // 60 fps without sync: interval 1 but present at once
        {3, false, 144, false, true}, // every second refresh, no sync
        {3, true, 144, true, false},  {8, true, 60, false, true}, // unlimited
    };
    for (const Case& c : cases) {
        const PresentMode mode = presentModeFor(framePacing(0, c.frameRate, c.vsync, c.refresh));
        EXPECT_EQ(mode.presentSync, c.presentSync) << c.frameRate << " " << c.vsync << " " << c.refresh;
        EXPECT_EQ(mode.tearingAllowed, c.tearing) << c.frameRate << " " << c.vsync << " " << c.refresh;
    }
}

} // namespace
} // namespace vl
