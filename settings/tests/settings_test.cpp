/*
 * Checks the plain settings record and the small helpers around it: defaults, the reset of the
 * per-type block, copying, the reading of region coordinates and the choice of frame rate. A
 * second group at the end checks the firework type table. The tests share no state; each builds
 * its own record or walks a table of cases.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

TEST(Settings, DefaultRecordHoldsEveryDefault) {
    const Settings s;
    EXPECT_EQ(s.Quality, 0);
    EXPECT_EQ(s.WorkerThreads, 8);
    EXPECT_EQ(s.GpuAcceleration, 1);
    EXPECT_EQ(s.Intensity, 60);
    EXPECT_EQ(s.WindDirection, 270);
    EXPECT_EQ(s.Ground, 2);
    EXPECT_EQ(s.Exposure, 0);
    EXPECT_EQ(s.ViewAzimuth, 180);
    EXPECT_EQ(s.LimitingMagnitude, 70);
    EXPECT_EQ(s.ZoomOut, 10);
    EXPECT_EQ(s.Fov, 30);
    EXPECT_EQ(s.Vignette, 15);
    EXPECT_EQ(s.Sound, 0);
    EXPECT_EQ(s.Volume, 70);
    EXPECT_EQ(s.MouseThreshold, 12);
    EXPECT_EQ(s.Logging, 0);
    EXPECT_TRUE(s.Adapter.empty());
    EXPECT_EQ(s.Latitude, defaultLatitude());
    EXPECT_EQ(s.Longitude, defaultLongitude());
    for (int t = 0; t < kFireworkTypeCount; ++t) {
        // Enabled comes first in the aggregate, followed by five percentages; the Waterfall alone
        // starts switched off.
        const TypeParameters expected{t == kWaterfallType ? 0 : 1, 100, 100, 100, 100, 100};
        EXPECT_EQ(s.types[static_cast<size_t>(t)], expected) << t;
    }
}

TEST(Settings, ResetThenDisablingTheWaterfallEqualsTheDefaultBlock) {
    Settings s;
    s.types[3].Weight = 5;
    s.types[kWaterfallType].Enabled = 1;
    // The reset leaves the Waterfall enabled, unlike a fresh record, so it has to be switched off
    // before the two can be equal.
    resetTypeParameters(s.types);
    EXPECT_EQ(s.types[kWaterfallType].Enabled, 1);
    s.types[kWaterfallType].Enabled = 0;
    EXPECT_EQ(s, Settings());
}

TEST(Settings, CopiesOwnTheirAdapterName) {
    Settings a;
    a.Adapter = L"Card";
    Settings b = a;
    b.Adapter += L" 2";
    EXPECT_EQ(a.Adapter, L"Card");
    Settings c;
    c = std::move(b);
    EXPECT_EQ(c.Adapter, L"Card 2");
}

TEST(Settings, RegionTextRules) {
    const struct {
        const wchar_t* text; // nullptr: no region
        RegionCoordinate kind;
        int32_t expected;
    } cases[] = {
        {nullptr, RegionCoordinate::Latitude, 400000},
        {L"", RegionCoordinate::Latitude, 400000},
        {L"51.5", RegionCoordinate::Latitude, 515000},
        {L"-0.13", RegionCoordinate::Longitude, -1300},
        {L"90", RegionCoordinate::Latitude, 900000},
        {L"90.5", RegionCoordinate::Latitude, 400000},
        {L"-180", RegionCoordinate::Longitude, -1800000},
        {L"180.01", RegionCoordinate::Longitude, -1000000},
        {L"nan", RegionCoordinate::Latitude, 400000},
        {L"47.1 N", RegionCoordinate::Latitude, 471000},
    };
    for (const auto& c : cases) {
        // Results are in ten-thousandths of a degree, so 51.5 becomes 515000. The fallbacks differ
        // by kind and from the parsed results, so a refused text such as 90.5 or nan can be told
        // from an accepted one.
        const int32_t fallback = c.kind == RegionCoordinate::Latitude ? 400000 : -1000000;
        // The string needs a name because its address is passed below; a null entry passes a null
        // pointer instead.
        const std::wstring text = c.text ? c.text : L"";
        EXPECT_EQ(regionCoordinateFromText(c.text ? &text : nullptr, c.kind, fallback), c.expected)
            << (c.text ? "text" : "none");
    }
}

TEST(Settings, FrameRateForChoice) {
    const struct {
        int32_t choice, refresh, fps;
    } cases[] = {{1, 0, 60}, {0, 75, 75}, {3, 144, 60}, {8, 60, 0}, {2, 60, 30}, {4, 0, 120},
                 {5, 0, 144}, {6, 0, 165}, {7, 0, 240}, {9, 75, 60}, {-1, 75, 60}};
    // Only choice 0 follows the display: 75 stays 75. The others ignore the refresh rate, and
    // numbers outside the list, such as 9 and -1, give 60.
    for (const auto& c : cases) {
        EXPECT_EQ(frameRateForChoice(c.choice, c.refresh), c.fps) << c.choice << "," << c.refresh;
    }
}

} // namespace
} // namespace vl

#include "settings/firework_types.h"

namespace vl {
namespace {

TEST(FireworkTypes, GroupsAndWeightsOfTheTable) {
    const auto& types = fireworkTypes();
    int aerial = 0, specialty = 0, ground = 0;
    for (const FireworkType& t : types) {
        // Each comparison adds 0 or 1, so one pass counts all three groups; the totals 21, 8 and 4
        // make up 33 types.
        aerial += t.group == FireworkGroup::AerialShell;
        specialty += t.group == FireworkGroup::Specialty;
        ground += t.group == FireworkGroup::Ground;
        EXPECT_GT(t.defaultWeight, 0) << t.key;
    }
    EXPECT_EQ(aerial, 21);
    EXPECT_EQ(specialty, 8);
    EXPECT_EQ(ground, 4);
    EXPECT_STREQ(types[4].key, "WeepingWillow");
    EXPECT_STREQ(types[4].label, L"Weeping willow");
    EXPECT_STREQ(types[0].label, L"Chrysanthemum");
    // This weight belongs to the table; the Weight in a fresh settings record is a separate value
    // of 100.
    EXPECT_EQ(types[kWaterfallType].defaultWeight, 15);
    EXPECT_STREQ(fireworkGroupText(FireworkGroup::Ground), L"Ground");
}

} // namespace
} // namespace vl
