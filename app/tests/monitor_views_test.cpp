/*
 * Checks how the monitors of a desktop become the engine's views. The tests build small lists of
 * monitors, facts and displays by hand, so they need no real screen. They follow the steps in
 * order: sort the monitors, decide which of them get a view, then fill a view from the pixel
 * rectangle, the physical size and the display's HDR facts.
 */
#include "app/monitor_views.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

void* handle(uintptr_t value) {
    return reinterpret_cast<void*>(value);
}

TEST(MonitorViews, PrimaryFirstOthersInSystemOrder) {
    std::vector<DisplayMonitor> monitors = {
        {handle(2), {1920, 0, 3840, 1080}, false}, // B
        {handle(1), {0, 0, 1920, 1080}, true},     // A
        {handle(3), {-1280, 0, 0, 1024}, false},   // C
        {handle(4), {0, -900, 1600, 0}, false},    // D
    };
    // Only the primary may move. The rest keep their input order B, C, D, although C lies further
    // left than B, so a sort by position or an unstable one would break this.
    sortPrimaryFirst(monitors);
    ASSERT_EQ(monitors.size(), 4u);
    EXPECT_EQ(monitors[0].monitor, handle(1));
    EXPECT_EQ(monitors[1].monitor, handle(2));
    EXPECT_EQ(monitors[2].monitor, handle(3));
    EXPECT_EQ(monitors[3].monitor, handle(4));
}

TEST(MonitorViews, OnlyThePrimaryGetsAViewWithPrimaryOnly) {
    EXPECT_TRUE(monitorGetsView(0, false));
    EXPECT_TRUE(monitorGetsView(1, false));
    // With setting 2 the flag for the primary decides; with 0 and 1 a monitor that is not primary
    // gets a view too.
    EXPECT_TRUE(monitorGetsView(2, true));
    EXPECT_FALSE(monitorGetsView(2, false));
}

TEST(MonitorViews, PlaceSizeAndPhysicalScale) {
    MonitorFacts facts;
    facts.known = true;
    facts.monitorPixelWidth = 2560;
    facts.physicalKnown = true;
    facts.physicalWidthMm = 600;
    const EngineView view =
        engineViewFromFacts(handle(9), handle(1), {2560, -200, 5120, 1240}, false, facts, {});
    EXPECT_EQ(view.window, handle(9));
    EXPECT_EQ(view.x, 2560);
    EXPECT_EQ(view.y, -200);
    // The rectangle holds edges, not sizes: 5120 - 2560 = 2560 wide and 1240 - (-200) = 1440 high.
    EXPECT_EQ(view.width, 2560);
    EXPECT_EQ(view.height, 1440);
    EXPECT_FALSE(view.primary);
    // 600 mm over 2560 pixels is 0.234375 mm per pixel.
    EXPECT_FLOAT_EQ(view.mmPerPixel, 0.234375f);

    MonitorFacts unknownSize = facts;
    unknownSize.physicalKnown = false;
    // The width of 600 mm is still set here; the cleared flag alone must give 0, which stands for
    // an unknown scale.
    EXPECT_EQ(engineViewFromFacts(nullptr, handle(1), {0, 0, 100, 100}, true, unknownSize, {}).mmPerPixel,
              0.0f);
    EXPECT_EQ(engineViewFromFacts(nullptr, nullptr, {0, 0, 100, 100}, true, MonitorFacts{}, {}).mmPerPixel,
              0.0f);
    MonitorFacts noPixels = facts;
    noPixels.monitorPixelWidth = 0;
    // A width of 0 pixels must give the unknown scale 0, not a division by zero.
    EXPECT_EQ(engineViewFromFacts(nullptr, handle(1), {0, 0, 100, 100}, true, noPixels, {}).mmPerPixel, 0.0f);
}

TEST(MonitorViews, HdrFactsFromTheMatchingDisplayElseTheFirstElseDefaults) {
    DisplayInfo first;
    first.monitor = handle(1);
    first.hdr = false;
    // 120 differs from the default of 80, so the cases can tell a fallback to the first record
    // from a fallback to the defaults.
    first.sdrWhiteNits = 120;
    first.maxLuminance = 0; // not reported
    DisplayInfo second;
    second.monitor = handle(2);
    second.hdr = true;
    second.sdrWhiteNits = 200;
    second.maxLuminance = 1500;
    const std::vector<DisplayInfo> displays = {first, second};

    struct Case {
        void* monitor;
        const std::vector<DisplayInfo>* list;
        bool hdr;
        float white, peak;
    };
    const std::vector<DisplayInfo> none;
    const Case cases[] = {
        {handle(2), &displays, true, 200, 1500},
        {handle(1), &displays, false, 120, 1000}, // a peak of 0 reads as 1000
        {handle(7), &displays, false, 120, 1000}, // no match: the first record
        {handle(2), &none, false, 80, 1000},
    };
    for (const Case& c : cases) {
        const EngineView view =
            engineViewFromFacts(nullptr, c.monitor, {0, 0, 10, 10}, true, MonitorFacts{}, *c.list);
        EXPECT_EQ(view.hdr, c.hdr);
        EXPECT_FLOAT_EQ(view.sdrWhiteNits, c.white);
        EXPECT_FLOAT_EQ(view.maxNits, c.peak);
    }
}

} // namespace
} // namespace vl
