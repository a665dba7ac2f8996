/*
 * Checks how raw facts about the adapter, processor, window and displays become the hardware
 * description stored with a benchmark. One function supplies a complete set of facts, and the
 * tests convert it as it is or after swapping the displays and the window's monitor. The sample
 * values are picked so that each conversion leaves a visible trace.
 */
#include "bench/hardware_info.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

// The name holds a letter outside ASCII, the memory sizes are not whole MB, and the window lies
// left of the origin with a negative edge.
HardwareFacts facts() {
    HardwareFacts f;
    f.adapter.info.name = L"Card \u00c9 X";
    f.adapter.info.vendorId = 0x10de;
    f.adapter.info.deviceId = 0x2684;
    f.adapter.info.subSysId = 0x16f310de;
    f.adapter.info.revision = 0xa1;
    // Four 16-bit parts packed from the top down: 31, 0, 15 and 5212. The operands must be 64 bits
    // wide, or the shift by 48 would overflow.
    f.adapter.info.driverVersion = (31ull << 48) | (0ull << 32) | (15ull << 16) | 5212ull;
    f.adapter.info.dedicatedVideoMemory = (24ull << 30) + 12345;
    f.cpuBrand = "Processor 9";
    f.physicalCores = 8;
    f.logicalProcessors = 16;
    f.totalMemory = (32ull << 30) - 1;
    f.window.left = -1920;
    f.window.top = 0;
    f.window.right = 0;
    f.window.bottom = 1080;
    f.window.refreshHz = 144;
    f.os = {10, 0, 22631};
    return f;
}

DisplayInfo display(void* monitor, bool hdr) {
    DisplayInfo d;
    d.monitor = monitor;
    d.hdr = hdr;
    return d;
}

TEST(HardwareInfo, AssembledFromTheAdapterProcessorAndWindow) {
    const HardwareInfo info = hardwareInfoFromFacts(facts());
    // The wide name is converted to UTF-8, where U+00C9 takes two bytes.
    EXPECT_EQ(info.gpuName, "Card \xc3\x89 X");
    EXPECT_EQ(info.gpuKey, "10de:2684:16f310de:a1");
    EXPECT_EQ(info.gpuVendor, "NVIDIA");
    EXPECT_EQ(info.driver, "31.0.15.5212");
    EXPECT_EQ(info.vramMB, 24u * 1024);
    EXPECT_FALSE(info.software);
    EXPECT_EQ(info.cpuName, "Processor 9");
    EXPECT_EQ(info.cpuCores, 8);
    EXPECT_EQ(info.cpuLogical, 16);
    // One byte short of 32 GB rounds down to 32767 MB.
    EXPECT_EQ(info.ramMB, 32u * 1024 - 1);
    // Right minus left: 0 - (-1920).
    EXPECT_EQ(info.width, 1920);
    EXPECT_EQ(info.height, 1080);
    EXPECT_EQ(info.refreshHz, 144);
    EXPECT_FALSE(info.hdr);
    EXPECT_EQ(info.os, "Windows 10.0.22631");
    EXPECT_FALSE(info.gpuFeatures.members.empty());
}

TEST(HardwareInfo, HdrComesFromTheWindowsMonitorElseTheFirstDisplay) {
    // These serve purely as three distinct addresses for monitor handles; their values are not
    // read.
    int a = 0, b = 0, c = 0;
    struct Case {
        std::vector<DisplayInfo> displays;
        void* monitor;
        bool hdr;
    };
    const Case cases[] = {
        {{display(&a, false), display(&b, true)}, &b, true},
        {{display(&a, true), display(&b, false)}, &b, false},
        {{display(&a, true), display(&b, false)}, &c, true}, // no match: the first display
        {{display(&a, false), display(&b, true)}, &c, false},
        {{}, &c, false},
    };
    for (const Case& cs : cases) {
        HardwareFacts f = facts();
        f.displays = cs.displays;
        f.window.monitor = cs.monitor;
        EXPECT_EQ(hardwareInfoFromFacts(f).hdr, cs.hdr);
    }
}

} // namespace
} // namespace vl
