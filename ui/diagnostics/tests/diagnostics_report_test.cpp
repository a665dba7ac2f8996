/*
 * Pins the diagnostics report's text down to rounding and line ends. Three tests start from the
 * same hand-written facts: one compares the complete report with a literal, the others clear or
 * change a few facts and search the result for the affected stretch. Changing a fixture value
 * therefore usually means changing the literal and those search strings too. The remaining tests
 * call the helpers directly, for plural endings, line ends and file bytes.
 */
#include "ui/diagnostics/diagnostics_report.h"

#include <gtest/gtest.h>

#include <string>

namespace vl {
namespace {

// Sizes are bytes and print in binary units: 1310720 / 1048576 is the 1.25 MB of L2. The RAM total
// appears twice in the expected text, as 32.0 GB and as 32768 MB, so a change here touches both
// lines.
CpuTopology hybridTopology() {
    CpuTopology t;
    t.logicalProcessors = 20;
    t.physicalCores = 14;
    t.performanceCores = 6;
    t.efficiencyCores = 8;
    t.hybrid = true;
    t.processorGroups = 1;
    t.numaNodes = 1;
    t.l3CacheCount = 1;
    t.l2BytesPerCore = 1310720;      // 1.25 MB
    t.l3TotalBytes = 25165824;       // 24 MB
    t.totalMemory = 34359738368ull;  // 32 GB
    t.availableMemory = 21474836480; // 20 GB
    return t;
}

DiagnosticsFacts fixtureFacts() {
    DiagnosticsFacts f;
    f.version = "1.4.2";
    f.executablePath = L"C:\\Windows\\System32\\velarion.scr";
    // The space after \xA9 ends the hex escape; a digit directly behind it would be read as part
    // of the character code.
    f.cpuBrand = "Test CPU \xC3\xA9 9000"; // a non-ASCII letter must survive the conversions
    f.cpuFeatures = "SSE2 AVX2; SIMD path: AVX2";
    f.topology = hybridTopology();
    f.sparkKernel = SparkKernel::Avx2;
    f.workerThreads = 13;

    DiagnosticsAdapter hardware;
    hardware.name = L"Card One";
    hardware.gpuKey = "10de:2684:16f310de:a1";
    hardware.driver = L"32.0.15.6094";
    hardware.probed = true;
    hardware.rows = {{L"Adapter", L"Card One (vendor 0x10de)"}, {L"Feature level", L"1_3"}};
    // Leaves `probed` and `rows` at their defaults, the case that prints "no Vulkan support" where
    // the first adapter lists its rows.
    DiagnosticsAdapter software;
    software.name = L"Soft";
    software.gpuKey = "10005:0000:00000000:00";
    software.driver = L"0.0.0.0";
    software.isSoftware = true;
    f.adapters = {hardware, software};

    DiagnosticsDisplay sized;
    sized.display.deviceName = L"\\\\.\\DISPLAY1";
    sized.display.adapterName = L"Card One";
    sized.display.desktopRect = {0, 0, 2560, 1440};
    sized.display.primary = true;
    sized.display.hdr = true;
    sized.display.bitsPerColor = 10;
    // Luminances print as whole nits, rounded to nearest: 999.6 gives 1000 and 600.4 below gives
    // 600.
    sized.display.maxLuminance = 999.6f;
    sized.display.maxFullFrameLuminance = 600.4f;
    sized.display.sdrWhiteNits = 240.0f;
    sized.display.refreshHz = 144;
    sized.sizeReported = true;
    // The report derives the diagonal from these: sqrt(597^2 + 336^2) is about 685.1 mm, and
    // divided by 25.4 that is 27.0 inches.
    sized.size.widthMm = 597.0f;
    sized.size.heightMm = 336.0f; // an empty EDID name
    sized.angles = {33.46f, 20.04f, true};
    // Refresh rate, colour depth and luminances stay at their defaults, which the expected text
    // shows as 60 Hz, 8 bpc, 0 nits and SDR white 80.
    DiagnosticsDisplay unsized;
    unsized.display.deviceName = L"\\\\.\\DISPLAY2";
    unsized.display.adapterName = L"Card One";
    // These are edges, not a size: 3840 - 2560 gives 1280 and 824 - (-200) gives 1024.
    unsized.display.desktopRect = {2560, -200, 3840, 824};
    unsized.angles = {43.66f, 30.0f, false};
    f.displays = {sized, unsized};

    CalibrationEntry entry;
    entry.timestamp = "2026-12-30T21:04:05Z";
    entry.gpuName = "Card One";
    entry.driver = "32.0.15.6094";
    entry.width = 2560;
    entry.height = 1440;
    entry.particles60 = 1800000;
    entry.targetFps = 144;
    entry.particlesTarget = 750000;
    f.calibrations = {entry};

    f.benchmarkRecords = 3;
    f.benchmarksFolder = L"D:\\data\\benchmarks";
    f.settingsKeyPath = L"Software\\Velarion";
    f.settingsText = "# Velarion settings 1.4.2\nQuality=0\r\nFov=30\n";
    f.logPath = L"D:\\data\\log.txt";
    return f;
}

const wchar_t* const kFixtureReport =
    L"Velarion 1.4.2 - diagnostics\r\n"
    L"Executable: C:\\Windows\\System32\\velarion.scr\r\n"
    L"\r\n"
    L"== CPU ==\r\n"
    L"Test CPU \u00e9 9000\r\n"
    L"Instruction sets: SSE2 AVX2; SIMD path: AVX2\r\n"
    L"20 logical / 14 cores (6 P + 8 E, hybrid), 1 group, 1 NUMA node, L2 1.25 MB/core, "
    L"L3 24.0 MB in 1 cache, RAM 32.0 GB (20.0 GB free)\r\n"
    L"Spark kernel in use: AVX2 intrinsics (fastest measured on this CPU)\r\n"
    L"Worker threads: 13 (+ the render thread)\r\n"
    L"Memory: 32768 MB total, 20480 MB available\r\n"
    L"\r\n"
    L"== Graphics adapters (Vulkan) ==\r\n"
    L"* Card One  [10de:2684:16f310de:a1]  driver 32.0.15.6094\r\n"
    L"    Adapter: Card One (vendor 0x10de)\r\n"
    L"    Feature level: 1_3\r\n"
    L"* Soft  [10005:0000:00000000:00]  driver 0.0.0.0  (software)\r\n"
    L"    no Vulkan support\r\n"
    L"\r\n"
    L"== Displays ==\r\n"
    L"* \\\\.\\DISPLAY1 (primary) on Card One: 2560x1440 @ 144 Hz, 10 bpc, HDR on, peak 1000 nits, "
    L"full-frame 600 nits, SDR white 240 nits\r\n"
    L"    monitor, 597 x 336 mm (27.0\" diagonal); field of view 33.5 x 20.0 degrees (true size)\r\n"
    L"* \\\\.\\DISPLAY2 on Card One: 1280x1024 @ 60 Hz, 8 bpc, HDR off, peak 0 nits, full-frame 0 nits, "
    L"SDR white 80 nits\r\n"
    L"    physical size not reported; field of view 43.7 x 30.0 degrees (manual)\r\n"
    L"\r\n"
    L"== Calibration ==\r\n"
    L"2026-12-30T21:04:05Z  Card One  driver 32.0.15.6094  2560x1440  budget@60 1800000, @144 750000\r\n"
    L"\r\n"
    L"Benchmark records: 3 in D:\\data\\benchmarks\r\n"
    L"\r\n"
    L"== Settings (HKCU\\Software\\Velarion) ==\r\n"
    L"# Velarion settings 1.4.2\r\n"
    L"Quality=0\r\n"
    L"Fov=30\r\n"
    L"\r\n"
    L"Log: D:\\data\\log.txt\r\n";

TEST(DiagnosticsReport, FixtureGivesTheExactText) {
    EXPECT_EQ(assembleDiagnosticsReport(fixtureFacts()), kFixtureReport);
}

TEST(DiagnosticsReport, SourcesThatYieldNothingLeaveHeadingsAndNoneTexts) {
    DiagnosticsFacts f = fixtureFacts();
    f.adapters.clear();
    f.displays.clear();
    f.calibrations.clear();
    f.benchmarkRecords = 0;
    const std::wstring report = assembleDiagnosticsReport(f);
    // One unbroken search string checks the order of the sections and also that nothing is printed
    // between the empty ones; separate searches would miss a stray line.
    EXPECT_NE(report.find(L"\r\n\r\n== Graphics adapters (Vulkan) ==\r\n\r\n== Displays ==\r\n\r\n"
                          L"== Calibration ==\r\n"
                          L"none yet (the first screensaver run calibrates automatically)\r\n\r\n"
                          L"Benchmark records: 0 in D:\\data\\benchmarks\r\n"),
              std::wstring::npos)
        << std::string(report.begin(), report.end());
}

TEST(DiagnosticsReport, TopologyLineFollowsCountsAndHybridFlag) {
    struct Case {
        bool hybrid;
        int32_t groups, nodes, caches;
        const wchar_t* line;
    };
    // Each line stops before the RAM part, which no case changes. The last case has 0 caches but
    // still prints 24.0 MB, because l3TotalBytes keeps the fixture's value.
    const Case cases[] = {
        {true, 1, 1, 1,
         L"20 logical / 14 cores (6 P + 8 E, hybrid), 1 group, 1 NUMA node, L2 1.25 MB/core, L3 24.0 MB in 1 "
         L"cache, "},
        {false, 2, 2, 2,
         L"20 logical / 14 cores, 2 groups, 2 NUMA nodes, L2 1.25 MB/core, L3 24.0 MB in 2 caches, "},
        {false, 1, 4, 0,
         L"20 logical / 14 cores, 1 group, 4 NUMA nodes, L2 1.25 MB/core, L3 24.0 MB in 0 caches, "},
    };
    for (const Case& c : cases) {
        DiagnosticsFacts f = fixtureFacts();
        // Clearing the flag alone drops "(6 P + 8 E, hybrid)"; both core counts are still in the
        // facts.
        f.topology.hybrid = c.hybrid;
        f.topology.processorGroups = c.groups;
        f.topology.numaNodes = c.nodes;
        f.topology.l3CacheCount = c.caches;
        EXPECT_NE(assembleDiagnosticsReport(f).find(std::wstring(L"\r\n") + c.line), std::wstring::npos)
            << c.groups;
    }
}

TEST(DiagnosticsReport, PluralSuffixOnlyDropsForExactlyOne) {
    // 11 and -1 rule out a rule based on the last digit or on the absolute value.
    const std::pair<int64_t, const wchar_t*> cases[] = {
        {0, L"s"}, {1, L""}, {2, L"s"}, {-1, L"s"}, {11, L"s"}};
    for (const auto& [count, suffix] : cases) {
        // STREQ compares the characters; EXPECT_EQ on two wchar_t pointers would compare
        // addresses.
        EXPECT_STREQ(pluralSuffix(count), suffix) << count;
    }
}

TEST(DiagnosticsReport, LineEndsBecomeCrLfWithoutDoubling) {
    // In "\r\n\n" the first \n already has its \r and stays as it is, while the second gains one.
    // A \r without a \n after it is left alone, and text without a final line end does not get
    // one.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"a\nb\n", L"a\r\nb\r\n"}, {L"a\r\nb\r\n", L"a\r\nb\r\n"},
        {L"\n\n", L"\r\n\r\n"},     {L"\r\n\n", L"\r\n\r\n"},
        {L"a\rb", L"a\rb"},         {L"", L""},
        {L"no end", L"no end"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(withCrLfLineEnds(in), out);
    }
}

TEST(DiagnosticsReport, FileIsUtf8AfterAByteOrderMark) {
    EXPECT_EQ(diagnosticsFileBytes(L"\u00e9\r\n"), "\xEF\xBB\xBF\xC3\xA9\r\n");
    EXPECT_EQ(diagnosticsFileBytes(L""), "\xEF\xBB\xBF");
}

} // namespace
} // namespace vl
