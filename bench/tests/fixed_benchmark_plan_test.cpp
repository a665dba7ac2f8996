/*
 * Checks the fixed benchmark's plan and how its measurements become a result, without running a
 * frame. The plan lists segments with a scenario and a frame count, and each may be measured in
 * several passes. Combining passes pools their frame times for the statistics, but keeps each
 * pass's own figures and stores a shortened series from the first. The remaining tests hold the
 * settings record and the console text to exact strings, so a change of wording or order shows up
 * here.
 */
#include "bench/fixed_benchmark_plan.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

TEST(FixedBenchmarkPlan, FullAndQuickRunsMeasureTheirSegmentsInOrder) {
    struct Row {
        std::string name;
        int32_t scenario;
        int32_t frames;
    };
    // Copies the compared fields out of each segment, so the rows own their names and the full and
    // quick plans can be checked alike.
    const auto rows = [](bool quick) {
        std::vector<Row> out;
        for (const BenchmarkSegment& s : fixedBenchmarkSegments(quick)) {
            out.push_back({s.name, s.scenario, s.frames});
        }
        return out;
    };
    const std::vector<Row> full = rows(false);
    // The six stress scenarios take 900 frames each and the show 3600, which makes 9000 frames for
    // one pass over the plan.
    const std::vector<Row> expectedFull{
        {"one-large", 1, 900},      {"many-small", 2, 900}, {"heavy-smoke", 3, 900}, {"dense-finale", 4, 900},
        {"particle-flood", 5, 900}, {"max-stress", 6, 900}, {"show", 0, 3600}};
    // Must stop the test on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(full.size(), expectedFull.size());
    for (size_t i = 0; i < full.size(); ++i) {
        EXPECT_EQ(full[i].name, expectedFull[i].name);
        EXPECT_EQ(full[i].scenario, expectedFull[i].scenario);
        EXPECT_EQ(full[i].frames, expectedFull[i].frames);
    }
    // The quick plan is a subset in the same order, with 600 frames instead of 900 and one pass
    // instead of three.
    const std::vector<Row> quick = rows(true);
    ASSERT_EQ(quick.size(), 3u);
    EXPECT_EQ(quick[0].name, "one-large");
    EXPECT_EQ(quick[1].name, "dense-finale");
    EXPECT_EQ(quick[2].name, "particle-flood");
    for (const Row& row : quick) {
        EXPECT_EQ(row.frames, 600);
    }
    EXPECT_EQ(fixedBenchmarkPasses(true), 1);
    EXPECT_EQ(fixedBenchmarkPasses(false), 3);
}

// Builds a pass whose figures are easy to trace. One argument drives three fields: a peak of 3000
// particles also gives an average of 1500 and 3 MB of memory.
MeasuredPass pass(std::vector<double> frameTimes, double seconds, double gpuMs, double peakParticles,
                  int32_t peakFireworks) {
    MeasuredPass p;
    p.frameTimesMs = std::move(frameTimes);
    // Counted from the member, since the parameter has been moved from by now.
    p.stats.frames = static_cast<int32_t>(p.frameTimesMs.size());
    p.stats.seconds = seconds;
    p.stats.gpuMs = gpuMs;
    p.stats.avgParticles = peakParticles / 2;
    p.stats.peakParticles = peakParticles;
    p.stats.peakFireworks = peakFireworks;
    p.stats.ramMB = peakParticles / 1000;
    return p;
}

// Each figure has its own rule across passes: frames and seconds add up, loads are averaged, and
// peaks take the largest pass.
TEST(FixedBenchmarkPlan, PassesPoolTheirFramesAndAverageTheirLoads) {
    const std::vector<MeasuredPass> passes{
        pass({10, 10, 10, 10}, 0.04, 4.0, 1000, 3),
        pass({20, 20, 20, 20}, 0.08, 8.0, 3000, 2),
        pass({30, 30, 30, 90}, 0.18, 6.0, 2000, 7),
    };
    const ScenarioResult result = combinePasses("one-large", passes);
    EXPECT_EQ(result.name, "one-large");
    EXPECT_EQ(result.stats.frames, 12);
    // 0.04 + 0.08 + 0.18 s; the rate is then all 12 frames over that sum, 40 fps, and not a mean
    // of the three rates.
    EXPECT_DOUBLE_EQ(result.stats.seconds, 0.30);
    EXPECT_DOUBLE_EQ(result.stats.avgFps, 12 / 0.30);
    EXPECT_DOUBLE_EQ(result.stats.minMs, 10);
    EXPECT_DOUBLE_EQ(result.stats.maxMs, 90);
    // Of the 12 sorted times the two in the middle are both 20.
    EXPECT_DOUBLE_EQ(result.stats.medianMs, 20); // of the pool, not a mean of medians
    EXPECT_DOUBLE_EQ(result.stats.gpuMs, 6.0);
    // The mean of the passes' averages 500, 1500 and 1000, whereas the peak below is the largest
    // of the three.
    EXPECT_DOUBLE_EQ(result.stats.avgParticles, 1000);
    EXPECT_DOUBLE_EQ(result.stats.peakParticles, 3000);
    EXPECT_EQ(result.stats.peakFireworks, 7);
    // Memory counts as a peak: the largest of 1, 3 and 2, where a mean would give 2.
    EXPECT_DOUBLE_EQ(result.stats.ramMB, 3);
    ASSERT_EQ(result.passes.size(), 3u);
    // The single passes stay in the result unchanged and in order, next to the combined figures.
    EXPECT_EQ(result.passes[2], passes[2].stats);
    // Several passes store the first pass's frames only.
    EXPECT_EQ(result.frameTimesMs, (std::vector<float>{10, 10, 10, 10}));
}

TEST(FixedBenchmarkPlan, PassesWithoutMeasuredTimeFallBackToTheFrameTimes) {
    const ScenarioResult result =
        combinePasses("x", {pass({10, 30}, 0, 0, 0, 0), pass({20, 40}, 0, 0, 0, 0)});
    // With no measured seconds the frame times are summed: 10 + 30 + 20 + 40 ms = 0.1 s, and 4
    // frames / 0.1 s = 40 fps. Without this the rate would divide by zero.
    EXPECT_DOUBLE_EQ(result.stats.seconds, 0.1);
    EXPECT_DOUBLE_EQ(result.stats.avgFps, 40);
}

TEST(FixedBenchmarkPlan, StoredFrameTimesAreDownsampledFromOneOrTheFirstPass) {
    std::vector<double> longPass(3600, 5.0);
    // 3600 frames shrink to 600 values of six frames each. The slow frame is the last of its six,
    // so it survives only if the largest of a run is kept.
    longPass[3599] = 50.0;
    const ScenarioResult one = combinePasses("show", {pass(longPass, 18, 0, 0, 0)});
    ASSERT_EQ(one.frameTimesMs.size(), 600u);
    EXPECT_FLOAT_EQ(one.frameTimesMs.back(), 50.0f);

    std::vector<double> spiky(3600, 5.0);
    // The later passes differ from the first at frame 0. A stored front value of 99 would mean
    // that their frames had leaked into the series.
    spiky[0] = 99.0;
    const ScenarioResult three = combinePasses(
        "show", {pass(longPass, 18, 0, 0, 0), pass(spiky, 18, 0, 0, 0), pass(spiky, 18, 0, 0, 0)});
    // The statistics still cover all 3 x 3600 frames, though the stored series comes from one
    // pass.
    EXPECT_EQ(three.stats.frames, 10800);
    ASSERT_EQ(three.frameTimesMs.size(), 600u);
    EXPECT_FLOAT_EQ(three.frameTimesMs.front(), 5.0f);
    EXPECT_FLOAT_EQ(three.frameTimesMs.back(), 50.0f);
}

TEST(FixedBenchmarkPlan, RecordSettingsKeepTheirOrderAndTheSimulationMode) {
    const JsonValue settings = fixedBenchmarkSettingsJson(1920, 1080, 3, false, "");
    std::vector<std::string> keys;
    // Members are read in stored order, so the comparison below fixes the order of the keys as
    // well as their names.
    for (const auto& member : settings.members) {
        keys.push_back(member.first);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"seed", "particleBudget", "timestep", "presentation",
                                              "resolution", "passes", "quick", "simMode", "warmupFrames"}));
    EXPECT_EQ(settings.member("resolution").text, "1920x1080");
    EXPECT_EQ(settings.member("simMode").text, "gpu");
    EXPECT_EQ(settings.member("seed").number, 20261123);
    // A mode that is passed in goes into the record as it stands.
    EXPECT_EQ(fixedBenchmarkSettingsJson(800, 600, 1, true, "cpu").member("simMode").text, "cpu");
    EXPECT_EQ(
        fixedBenchmarkConfiguration(1920, 1080, 1),
        "Fixed workload, seed 20261123, 650000-particle budget, 1920x1080 SDR, all effects, 1 pass(es)");
}

TEST(FixedBenchmarkPlan, ConsoleLines) {
    // The heading takes the size from the hardware facts, so they are filled in along with the
    // card and its driver.
    HardwareInfo hardware;
    hardware.gpuName = "Card X";
    hardware.driver = "31.0.15.1";
    hardware.width = 2560;
    hardware.height = 1440;
    EXPECT_EQ(fixedBenchmarkHeading(hardware),
              "Velarion 1.4.2 fixed benchmark on Card X (31.0.15.1), 2560x1440\n");
    ScenarioResult scenario;
    scenario.name = "dense-finale";
    scenario.stats.avgFps = 143.26;
    scenario.stats.low1Fps = 97.04;
    scenario.stats.medianMs = 6.9;
    scenario.stats.p99Ms = 10.126;
    scenario.stats.gpuMs = 5.5;
    scenario.stats.avgParticles = 412345.6;
    // The columns are padded so that lines of several scenarios align. Values are rounded, not
    // cut: 143.26 prints as 143.3, 10.126 as 10.13 and 412345.6 as 412346.
    EXPECT_EQ(scenarioSummaryLine(scenario),
              "  dense-finale     avg   143.3 fps  1% low    97.0  median   6.90 ms  "
              "p99  10.13 ms  GPU   5.50 ms  particles   412346\n");
}

} // namespace
} // namespace vl
