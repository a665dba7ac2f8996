#include "render/displays.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace vl {
namespace {

uint32_t bits(float value) {
    uint32_t b = 0;
    std::memcpy(&b, &value, sizeof b);
    return b;
}

TEST(Displays, WhiteLevelInNits) {
    EXPECT_EQ(bits(sdrWhiteNitsFromLevel(1000)), bits(80.0f)); // exactly
    EXPECT_EQ(sdrWhiteNitsFromLevel(2500), 200.0f);
    EXPECT_EQ(sdrWhiteNitsFromLevel(0), 0.0f);
}

TEST(Displays, RefreshFromFrequency) {
    const struct { uint32_t frequency, hz; } cases[] = {{0, 60}, {1, 60}, {2, 2}, {59, 59}, {144, 144}};
    for (const auto& c : cases) {
        EXPECT_EQ(refreshFromFrequency(c.frequency), c.hz) << c.frequency;
    }
}

TEST(Displays, LookupTakesTheFirstRecordOfAMonitor) {
    int monitorA = 0, monitorB = 0;
    std::vector<DisplayInfo> displays(3);
    displays[0].monitor = &monitorA;
    displays[0].deviceName = L"first";
    displays[1].monitor = &monitorB;
    displays[2].monitor = &monitorA; // cloned on a second adapter
    displays[2].deviceName = L"clone";
    ASSERT_NE(findDisplay(displays, &monitorA), nullptr);
    EXPECT_EQ(findDisplay(displays, &monitorA)->deviceName, L"first");
    int other = 0;
    EXPECT_EQ(findDisplay(displays, &other), nullptr);
}

TEST(Displays, ThisMachineHasAPrimaryDisplay) {
    const std::vector<DisplayInfo> displays = enumerateDisplays();
    ASSERT_FALSE(displays.empty());
    bool primary = false;
    for (const DisplayInfo& d : displays) {
        primary = primary || d.primary;
        EXPECT_GE(d.refreshHz, 2u);
        EXPECT_GT(d.sdrWhiteNits, 0.0f);
        std::printf("display %ls on %ls: %d,%d-%d,%d primary %d hdr %d bits %u white %.1f refresh %u\n",
                    d.deviceName.c_str(), d.adapterName.c_str(), d.desktopRect.left, d.desktopRect.top,
                    d.desktopRect.right, d.desktopRect.bottom, d.primary, d.hdr, d.bitsPerColor,
                    d.sdrWhiteNits, d.refreshHz);
    }
    EXPECT_TRUE(primary);
}

} // namespace
} // namespace vl
