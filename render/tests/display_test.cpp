/*
 * Checks the inventory of displays: the unit conversions, the lookup by monitor, and the merging
 * of output descriptions into display records. The first tests use made-up records, with addresses
 * of local variables standing for monitor handles, so they need no screen. The merge test puts
 * matching by monitor, matching by name, clones and incomplete descriptions into one call, since
 * the order of the outputs decides which one counts. The last test runs the real enumeration and
 * demands what must hold on whatever machine runs it.
 */
#include "render/displays.h"

#include "core/text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace vl {
namespace {

// The bit pattern of a float, which tells apart values that compare equal, such as the two zeros.
uint32_t bits(float value) {
    uint32_t b = 0;
    std::memcpy(&b, &value, sizeof b);
    return b;
}

TEST(Displays, WhiteLevelInNits) {
    EXPECT_EQ(bits(sdrWhiteNitsFromLevel(1000)), bits(80.0f)); // exactly
    // The level counts thousandths of 80 nits: 2500 / 1000 * 80 = 200.
    EXPECT_EQ(sdrWhiteNitsFromLevel(2500), 200.0f);
    EXPECT_EQ(sdrWhiteNitsFromLevel(0), 0.0f);
}

TEST(Displays, RefreshFromFrequency) {
    // Windows reports 0 or 1 for the hardware's default rate, which is no usable frequency, so
    // both become 60. From 2 upwards the number is taken as it is.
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
    // Asserted first, because the next line dereferences the result.
    ASSERT_NE(findDisplay(displays, &monitorA), nullptr);
    EXPECT_EQ(findDisplay(displays, &monitorA)->deviceName, L"first");
    int other = 0;
    EXPECT_EQ(findDisplay(displays, &other), nullptr);
}

TEST(Displays, OutputDescriptionsGiveTheColourFactsOfTheirDisplays) {
    int monitorA = 0, monitorB = 0, monitorC = 0, monitorD = 0, monitorE = 0;
    std::vector<DisplayInfo> displays(5);
    displays[0].deviceName = L"\\\\.\\DISPLAY1";
    displays[0].monitor = &monitorA;
    displays[1].deviceName = L"\\\\.\\DISPLAY2"; // HDR and 10 bits from the display configuration
    displays[1].monitor = &monitorB;
    displays[1].hdr = true;
    displays[1].bitsPerColor = 10;
    displays[2].deviceName = L"\\\\.\\DISPLAY3"; // its monitor was not found
    displays[3].deviceName = L"\\\\.\\DISPLAY4";
    displays[3].monitor = &monitorD;
    displays[4].deviceName = L"\\\\.\\DISPLAY5"; // no output describes it

    // Builds a described output. A peak of zero stands for unknown luminance and makes the minimum
    // zero too. The full-frame value is 0.6 of the peak, so 1015 gives 609 and 1600 gives 960 in
    // the expected table.
    auto output = [](const wchar_t* name, void* monitor, uint32_t space, uint32_t bits, float peak) {
        OutputDescription o;
        o.deviceName = name;
        o.monitor = monitor;
        // The same place for every output, and not that of a default record, so a display that
        // took its rectangle from an output can be recognised.
        o.desktopRect = {1920, 0, 3840, 1080};
        o.colourDescribed = true;
        o.colourSpace = space;
        o.bitsPerColor = bits;
        o.minLuminance = peak > 0 ? 0.05f : 0.0f;
        o.maxLuminance = peak;
        o.maxFullFrameLuminance = peak * 0.6f;
        return o;
    };
    constexpr uint32_t kSdr = 0; // DXGI_COLOR_SPACE_RGB_FULL_G22_NONE_P709
    // The first output finds the first display by its monitor although the names differ. The fifth
    // has an unknown monitor and finds DISPLAY4 by name. The last has neither, and must change
    // nothing.
    std::vector<OutputDescription> outputs = {
        output(L"\\\\.\\DISPLAY9", &monitorA, kColourSpaceHdr10, 10, 1015.0f), // same monitor, other name
        output(L"\\\\.\\DISPLAY2", &monitorB, kSdr, 8, 400.0f),
        output(L"\\\\.\\DISPLAY3", &monitorC, kSdr, 0, 0.0f), // what Wine reports: no bit depth, no luminance
        output(L"\\\\.\\DISPLAY1", &monitorA, kSdr, 6, 250.0f), // a clone: the first output counts
        output(L"\\\\.\\DISPLAY4", &monitorE, kColourSpaceHdr10, 12, 1600.0f),
        output(L"WINE", nullptr, kColourSpaceHdr10, 10, 999.0f), // a made-up output
    };
    // The SDR space, 8 bits and 400 nits stay in the record, so the test would notice if they were
    // used despite the flag.
    outputs[1].colourDescribed = false; // no IDXGIOutput6: the display keeps its facts

    applyOutputDescriptions(displays, outputs);
    const struct {
        void* monitor;
        bool hdr;
        uint32_t bits;
        // The fourth display keeps monitorD though its output named monitorE, and the third keeps
        // its default 8 bits because the output reported 0.
        float minNits, peakNits, fullFrameNits;
    } expected[] = {
        {&monitorA, true, 10, 0.05f, 1015.0f, 609.0f}, {&monitorB, true, 10, 0.0f, 0.0f, 0.0f},
        {&monitorC, false, 8, 0.0f, 0.0f, 0.0f},       {&monitorD, true, 12, 0.05f, 1600.0f, 960.0f},
        {nullptr, false, 8, 0.0f, 0.0f, 0.0f},
    };
    for (size_t i = 0; i < displays.size(); ++i) {
        const DisplayInfo& d = displays[i];
        EXPECT_EQ(d.monitor, expected[i].monitor) << i;
        EXPECT_EQ(d.hdr, expected[i].hdr) << i;
        EXPECT_EQ(d.bitsPerColor, expected[i].bits) << i;
        EXPECT_FLOAT_EQ(d.minLuminance, expected[i].minNits) << i;
        EXPECT_FLOAT_EQ(d.maxLuminance, expected[i].peakNits) << i;
        EXPECT_FLOAT_EQ(d.maxFullFrameLuminance, expected[i].fullFrameNits) << i;
    }
    // A display whose monitor was not found takes the output's monitor and place.
    EXPECT_EQ(displays[2].desktopRect.left, 1920);
    EXPECT_EQ(displays[2].desktopRect.right, 3840);
    // This display already had a monitor, so its empty default rectangle remains although its
    // colour facts were replaced.
    EXPECT_EQ(displays[0].desktopRect.right, 0); // the others keep their own
}

// The inventory comes out whole whatever the output descriptions give (under
// Wine they are made up: no bit depth, no luminances).
TEST(Displays, ThisMachineHasAPrimaryDisplay) {
    for (const OutputDescription& o : describeOutputs()) {
        std::printf(
            "output %ls: %d,%d-%d,%d monitor %d described %d space %u bits %u nits %.2f-%.0f full %.0f\n",
            o.deviceName.c_str(), o.desktopRect.left, o.desktopRect.top, o.desktopRect.right,
            o.desktopRect.bottom, o.monitor != nullptr, o.colourDescribed, o.colourSpace, o.bitsPerColor,
            o.minLuminance, o.maxLuminance, o.maxFullFrameLuminance);
    }
    const std::vector<DisplayInfo> displays = enumerateDisplays();
    ASSERT_FALSE(displays.empty());
    bool primary = false;
    for (const DisplayInfo& d : displays) {
        primary = primary || d.primary;
        EXPECT_FALSE(d.deviceName.empty());
        // Follows from the rule that frequencies 0 and 1 become 60.
        EXPECT_GE(d.refreshHz, 2u);
        EXPECT_GT(d.sdrWhiteNits, 0.0f);
        EXPECT_GE(d.bitsPerColor, 6u);
        EXPECT_GE(d.maxLuminance, 0.0f);
#ifdef _WIN32
        // Monitor handles and desktop places are demanded on Windows alone; elsewhere the records
        // may lack them.
        EXPECT_NE(d.monitor, nullptr) << toNarrow(d.deviceName);
        EXPECT_GT(d.desktopRect.right, d.desktopRect.left) << toNarrow(d.deviceName);
        EXPECT_GT(d.desktopRect.bottom, d.desktopRect.top) << toNarrow(d.deviceName);
#endif
        std::printf(
            "display %ls on %ls: %d,%d-%d,%d primary %d hdr %d bits %u nits %.2f-%.0f full %.0f white %.1f "
            "refresh %u\n",
            d.deviceName.c_str(), d.adapterName.c_str(), d.desktopRect.left, d.desktopRect.top,
            d.desktopRect.right, d.desktopRect.bottom, d.primary, d.hdr, d.bitsPerColor, d.minLuminance,
            d.maxLuminance, d.maxFullFrameLuminance, d.sdrWhiteNits, d.refreshHz);
    }
    EXPECT_TRUE(primary);
}

} // namespace
} // namespace vl
