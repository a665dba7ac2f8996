/*
 * Checks the text of the diagnostic overlay and the helpers that supply its numbers. Most tests
 * start from one full set of facts, change a few fields and compare the lines that come out. Lines
 * are picked by index, and the sky and view lines can be absent, which moves the later ones up.
 * Other tests feed in measured frame times, engine statistics and a fake processor clock, to check
 * that the figures shown are the measured ones.
 */
#include "app/overlay_text.h"

#include "app/frame_time.h"

#include "core/text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vl {
namespace {

// Fills in each fact with a value whose printed form is easy to tell apart, many of them chosen to
// test rounding. A change here also changes the lines expected in `EveryLineInOrder`.
OverlayFacts sampleFacts() {
    OverlayFacts f;
    f.fps = 59.94;
    f.frameMs = 16.683;
    f.showMs = 0.5;
    f.recordMs = 1.25;
    f.gpuSimMs = 0.1;
    f.gpuSparksMs = 2.0;
    f.gpuSmokeMs = 0.75;
    f.gpuPostMs = 1.5;
    f.gpuTotalMs = 4.5;
    f.aliveSparks = 123456;
    f.budgetParticles = 400000;
    f.budgetCapacity = 1048576;
    f.budgetFireworks = 60;
    f.aliveSmoke = 2000;
    f.sparksSpawned = 900;
    f.sparksDropped = 3;
    f.phase = 4;
    f.activeBursts = 5;
    f.peakActiveBursts = 9;
    f.shellsInFlight = 2;
    f.groundEffects = 1;
    f.launchCount = 77;
    f.adapterName = L"llvmpipe";
    // Four fields of 16 bits, highest first, printed as 31.0.101.2130.
    f.driverVersion = (31ull << 48) | (0ull << 32) | (101ull << 16) | 2130ull;
    // The high four bits are the major number and the low four the minor one: 0x16 prints as 1.6.
    f.shaderModel = 0x16;
    f.waveOps = true;
    f.width = 1920;
    f.height = 1080;
    PanoramaView view;
    // The horizontal extent is an angle in radians: 2 * 0.6470 is 74.1 degrees. The vertical one
    // lies on a tangent plane: the edges 0.6552 and -0.0728 give 33.2 + 4.2 = 37.4 degrees.
    view.halfWidth = 0.6470f;
    view.centreY = 0.2912f;
    view.halfHeight = 0.3640f;
    f.layout.views = {view};
    f.layout.left = -0.6470f;
    f.layout.right = 0.6470f;
    f.hasSky = true;
    f.sky = {2024, 7, 4, 21, 30, 51.4779, -0.0015, 180.0, 42000, 6.5, 0.456, 12.4, 201.6};
    f.videoMemoryUsed = 300ull << 20;
    f.videoMemoryBudget = (2048ull << 20) + 12345;
    // Half a megabyte above 512 MB still prints as 512, so the half is not rounded up.
    f.privateBytes = (512ull << 20) + (1 << 19);
    f.cpuBrand = "Test CPU 3000";
    f.logicalProcessors = 16;
    f.physicalCores = 8;
    f.performanceCores = 8;
    f.efficiencyCores = 0;
    f.simdPath = true;
    f.cpuSharePercent = 12.34;
    f.workerCount = 2;
    // One slot more than there are workers.
    f.tasksRun = {5, 6, 7};
    f.quality = 3;
    f.renderScale = 0.75f;
    f.smokeScale = 0.5f;
    return f;
}

TEST(OverlayText, EveryLineInOrder) {
    const std::vector<std::wstring> lines = overlayTextLines(sampleFacts());
    const std::vector<std::wstring> expected = {
        L"VELARION 1.4.2   59.9 fps   frame 16.68 ms",
        L"CPU  show 0.50 ms  record 1.25 ms   GPU  sim 0.10  sparks 2.00  smoke 0.75  post 1.50  total 4.50 "
        L"ms",
        L"particles 123456 / budget 400000 (capacity 1048576)   smoke 2000   spawned/frame 900   dropped 3",
        L"show: finale   bursts 5 (peak 9)   shells rising 2   devices 1   launches 77",
        L"GPU  llvmpipe  driver 31.0.101.2130  SM 1.6  waves on  1920x1080  SDR",
        L"view  74.1 x 37.4 degrees (manual)   panorama 74.1 degrees across 1 screen(s)",
        L"sky  2024-07-04 21:30 local   51.4779, -0.0015 facing 180 deg   42000 stars to mag 6.5   Moon 46% "
        L"lit, "
        L"alt 12 az 202",
        L"VRAM in use 300 MB of 2048 MB budget   RAM 512 MB",
        L"CPU  Test CPU 3000  16 logical / 8 cores (8P+0E)  AVX2",
        L"CPU use 12.3% of all cores   workers 2   tasks: 5 6 7",
        L"quality High  render scale 75%  smoke 50%  max fireworks 60   keys: D overlay  F finale  S "
        L"screenshot  "
        L"Space pause",
    };
    // Must stop the test on a mismatch, because the loop indexes both lists by the same number.
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
    }
}

TEST(OverlayText, VerticalAngleIsTheExactTangentPlaneAngle) {
    // A view centred high above the horizon: its vertical extent is smaller
    // than the small-angle rule would say.
    OverlayFacts f = sampleFacts();
    f.layout.views[0].centreY = 1.0f;
    f.layout.views[0].halfHeight = 0.5f;
    f.layout.physical = true;
    // The edges are 1.0 + 0.5 and 1.0 - 0.5, which gives 29.7 degrees. Taking the height of 1.0 as
    // radians would give 57.3.
    const double exact = (std::atan(1.5) - std::atan(0.5)) * 180.0 / 3.14159265358979;
    const std::wstring line = overlayTextLines(f)[5];
    EXPECT_NE(line.find(formatWide(L" x %.1f degrees", exact)), std::wstring::npos) << line;
    EXPECT_NE(line.find(L"(true size)"), std::wstring::npos);
}

TEST(OverlayText, OptionalLinesLabelsAndTaskSlots) {
    OverlayFacts f = sampleFacts();
    f.hasSky = false;
    EXPECT_EQ(overlayTextLines(f).size(), 10u);
    f.layout.views.clear();
    // Without the sky and view lines the last four lines move up by two: the processor line goes
    // from index 8 to 6 and the worker line from 9 to 7.
    EXPECT_EQ(overlayTextLines(f).size(), 9u);

    // Both numbers lie outside their label tables and must print as a question mark, not read past
    // the end.
    f.quality = 7;
    f.phase = 9;
    f.hdr = true;
    f.simdPath = false;
    const std::vector<std::wstring> lines = overlayTextLines(f);
    EXPECT_EQ(lines.back().rfind(L"quality ?  ", 0), 0u) << lines.back();
    EXPECT_EQ(lines[3].rfind(L"show: ?   ", 0), 0u) << lines[3];
    EXPECT_NE(lines[4].find(L"  HDR"), std::wstring::npos);
    EXPECT_NE(lines[6].find(L"  scalar"), std::wstring::npos);

    // 32 workers: 33 slots, 25 counts shown.
    f.workerCount = 32;
    f.tasksRun.assign(33, 1);
    const std::wstring workers = overlayTextLines(f)[7];
    size_t counts = 0;
    // The search starts at the task list because the share of 12.3% earlier in the line also
    // contains a space and a 1. Going on from `at + 1` keeps a match from being counted twice.
    for (size_t at = workers.find(L"tasks:"); (at = workers.find(L" 1", at + 1)) != std::wstring::npos;) {
        ++counts;
    }
    EXPECT_EQ(counts, 25u) << workers;

    const char* labels[] = {"Automatic", "Low", "Medium", "High", "Ultra", "Maximum", "?", "?"};
    for (int32_t q = -1; q <= 6; ++q) {
        // Index 6 holds the question mark, used for -1 as well as for 6, the first values outside
        // the range on either side.
        EXPECT_STREQ(qualityLabel(q), labels[q < 0 ? 6 : q]);
    }
}

// A slow device: the frame rate and time shown are what was measured, not
// the 0.1 s limit of the show's step.
TEST(OverlayText, SlowFramesShowTheMeasuredRateAndTime) {
    struct Case {
        double seconds;
        const wchar_t* shown;
        double step;
    };
    // At 0.25 s the overlay shows 4.0 fps and 250 ms while the show advances by only 0.1 s. At 1.5
    // s the rate is 0.67 and prints as 0.7.
    const Case cases[] = {
        {0.25, L"   4.0 fps   frame 250.00 ms", 0.1},
        {1.5, L"   0.7 fps   frame 1500.00 ms", 0.1},
        {0.1, L"   10.0 fps   frame 100.00 ms", 0.1},
        {1.0 / 60, L"   60.0 fps   frame 16.67 ms", 1.0 / 60},
    };
    for (const Case& c : cases) {
        const FrameTime time = frameTimeBetween(50.0, 50.0 + c.seconds);
        EXPECT_NEAR(time.stepSeconds, c.step, 1e-9) << c.seconds;
        OverlayFacts f = sampleFacts();
        f.fps = time.fps();
        f.frameMs = time.measuredMs();
        EXPECT_EQ(overlayTextLines(f)[0], std::wstring(L"VELARION 1.4.2") + c.shown) << c.seconds;
    }
    EXPECT_EQ(frameTimeBetween(50.0, 49.0).stepSeconds, 0.0); // a clock that went back gives no step
}

// With the simulation on the processor the GPU counts nothing: the line
// must still show the sparks and smoke on screen.
TEST(OverlayText, ParticleLineCountsTheCpuPoolWithTheGpu) {
    EngineFrameStats stats;
    stats.gpu.aliveSparks = 0;
    stats.gpu.aliveSmoke = 0;
    stats.gpu.sparksSpawned = 0;
    stats.cpuParticles = 12000;
    stats.cpuSmoke = 340;
    stats.cpuSparksSpawned = 5600;
    stats.appliedBudget.particles = 150000;
    stats.appliedBudget.capacity = 225000;
    // The sample starts with 3 dropped sparks, so the 0 in the expected line proves that the old
    // value is overwritten.
    OverlayFacts f = sampleFacts();
    addFrameStatsFacts(stats, f);
    EXPECT_EQ(
        overlayTextLines(f)[2],
        L"particles 12000 / budget 150000 (capacity 225000)   smoke 340   spawned/frame 5600   dropped 0");

    stats.gpu.aliveSparks = 3000; // the hybrid mode: both halves count
    stats.gpu.aliveSmoke = 60;
    stats.gpu.sparksSpawned = 400;
    // The same facts are filled a second time. The sums are set and not added to the old ones:
    // 3000 + 12000 = 15000, not 27000.
    addFrameStatsFacts(stats, f);
    EXPECT_EQ(f.aliveSparks, 15000u);
    EXPECT_EQ(f.aliveSmoke, 400u);
    EXPECT_EQ(f.sparksSpawned, 6000u);
}

double fakeCpuSeconds = 0;
int fakeCpuReads = 0;
// Takes the place of the reader of processor time and counts its calls, so the test can tell a new
// sample from a repeated share.
double readFakeCpu() {
    ++fakeCpuReads;
    return fakeCpuSeconds;
}

TEST(OverlayText, CpuShareIsResampledAtMostEveryHalfSecond) {
    CpuShareSample sample;
    // The counter is a global and keeps its value between runs of the test in one process.
    fakeCpuReads = 0;
    fakeCpuSeconds = 10.0;
    EXPECT_EQ(updateCpuShare(sample, 100.0, readFakeCpu, 4), 0.0); // first sample: nothing to compare
    fakeCpuSeconds = 10.4;
    EXPECT_EQ(updateCpuShare(sample, 100.5, readFakeCpu, 4), 0.0); // not more than 0.5 s later
    // The time limit is checked before the clock is read, so a call that comes too early costs no
    // read.
    EXPECT_EQ(fakeCpuReads, 1);
    fakeCpuSeconds = 12.0; // 2 s of CPU over 1 s on 4 processors
    // The base is still the sample at 100.0: 2 s / (1 s * 4) = 50%. Had the call at 100.5 been
    // stored, the result would be 1.6 / (0.5 * 4) = 80%.
    EXPECT_DOUBLE_EQ(updateCpuShare(sample, 101.0, readFakeCpu, 4), 50.0);
    fakeCpuSeconds = 13.0;
    EXPECT_DOUBLE_EQ(updateCpuShare(sample, 101.2, readFakeCpu, 4), 50.0); // the last share is shown
    EXPECT_EQ(fakeCpuReads, 2);
}

} // namespace
} // namespace vl
