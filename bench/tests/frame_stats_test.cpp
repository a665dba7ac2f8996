/*
 * Checks the arithmetic that turns raw frame samples into benchmark figures: percentiles, low
 * frame rates, the summary of a run and the shortened series of frame times. The summary rests on
 * the first two, so these are tested on their own with small inputs first. Expected values are
 * worked out by hand, with one slow frame or distinct slow times placed where a wrong rank or
 * count would show. Empty and all-zero input gives zeros throughout.
 */
#include "bench/frame_stats.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

TEST(FrameStats, PercentileInterpolatesBetweenSortedRanks) {
    struct Case {
        std::vector<double> values;
        double p;
        double expected;
    };
    // The rank is p / 100 x (n - 1) in sorted order. For p = 95 and four values that is 2.85, so
    // 30 + 0.85 x 10 = 38.5. Input may be unsorted, p outside 0 to 100 is clamped, and no values
    // give 0.
    const Case cases[] = {
        {{40, 10, 30, 20}, 95, 38.5},
        {{10, 20, 30, 40}, 50, 25},
        {{10, 20, 30, 40}, 150, 40},
        {{10, 20, 30, 40}, -5, 10},
        {{10, 20, 30, 40}, 0, 10},
        {{7}, 99, 7},
        {{}, 50, 0},
        {{3, 1, 2}, 100, 3},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(percentile(c.values, c.p), c.expected) << "p=" << c.p << " n=" << c.values.size();
    }
}

TEST(FrameStats, LowFrameRateAveragesTheSlowestShareOfFrames) {
    // Frames of 10 ms; the slowest ones get distinct times so the count shows.
    const auto frames = [](size_t n) {
        std::vector<double> times(n, 10.0);
        // The slow frames run from 100 to 290 ms in steps of 10, so the k slowest start at 290 and
        // every k has a different sum.
        for (size_t i = 0; i < 20 && i < n; ++i) {
            times[i] = 100.0 + static_cast<double>(i) * 10.0;
        }
        return times;
    };
    struct Case {
        size_t n;
        double fraction;
        double expected; // k x 1000 / sum of the k slowest
    };
    const Case cases[] = {
        {100, 0.01, 1000.0 / 290.0},           // k = 1
        {100, 0.001, 1000.0 / 290.0},          // k = 1 at least
        {1000, 0.01, 10000.0 / 2450.0},        // k = 10: 290 + 280 ... + 200
        {1000, 0.001, 1000.0 / 290.0},         // k = 1, not 2 from rounding
        {150, 0.01, 2000.0 / (290.0 + 280.0)}, // k = ceil(1.5) = 2
        {1, 0.01, 10.0},                       // the one frame: 100 ms
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(lowFps(frames(c.n), c.fraction), c.expected, 1e-9) << c.n << " " << c.fraction;
    }
    // No frames, or frames that took no time, give 0 instead of a division by zero.
    EXPECT_EQ(lowFps({}, 0.01), 0.0);
    EXPECT_EQ(lowFps({0.0, 0.0}, 0.01), 0.0);
}

TEST(FrameStats, SummaryOfARunWithOneSlowFrame) {
    FrameSamples samples;
    samples.frameMs.assign(100, 10.0);
    // The one slow frame brings the sum to 99 x 10 + 100 = 1090 ms, hence the average of 10.9 ms
    // below.
    samples.frameMs[40] = 100.0;
    samples.cpuMs.assign(100, 2.0);
    samples.fireworks = {3, 9, 4};
    samples.seconds = 2.0; // the wall clock, not the sum of frame times (1.09 s)
    samples.gpu = {{4, 1, 2, 0.5, 0.5, 1000, 10, 300}, {6, 1, 2, 1.5, 1.5, 3000, 30, 100}};
    // Sizes just above and just below a whole number of MB show that the division rounds down: 5
    // and 6.
    samples.privateBytes = (5u << 20) + 12345;
    samples.videoBytes = (7u << 20) - 1;
    const FrameStatsSummary s = summarizeFrames(samples);
    EXPECT_EQ(s.frames, 100);
    EXPECT_DOUBLE_EQ(s.seconds, 2.0);
    // 100 frames over the 2.0 s of wall clock; the sum of frame times would give about 91.7.
    EXPECT_DOUBLE_EQ(s.avgFps, 50.0);
    // One percent of 100 frames is a single frame, the one of 100 ms. A tenth of a percent is also
    // raised to one frame, so both lows agree.
    EXPECT_DOUBLE_EQ(s.low1Fps, 10.0);
    EXPECT_DOUBLE_EQ(s.low01Fps, 10.0);
    EXPECT_DOUBLE_EQ(s.minMs, 10.0);
    EXPECT_DOUBLE_EQ(s.maxMs, 100.0);
    EXPECT_DOUBLE_EQ(s.avgMs, 10.9);
    EXPECT_DOUBLE_EQ(s.medianMs, 10.0);
    EXPECT_NEAR(s.p99Ms, 10.9, 1e-9); // a hundredth of the way from rank 98 (10) to 99 (100)
    EXPECT_DOUBLE_EQ(s.cpuMs, 2.0);
    EXPECT_DOUBLE_EQ(s.gpuMs, 5.0);
    EXPECT_DOUBLE_EQ(s.gpuSmokeMs, 1.0);
    EXPECT_DOUBLE_EQ(s.avgParticles, 2000.0);
    EXPECT_DOUBLE_EQ(s.peakParticles, 3000.0);
    EXPECT_DOUBLE_EQ(s.avgSmoke, 20.0);
    // The last numbers of the two GPU samples, 300 + 100, over 2.0 s.
    EXPECT_DOUBLE_EQ(s.particlesPerSecond, 200.0);
    EXPECT_EQ(s.peakFireworks, 9);
    EXPECT_DOUBLE_EQ(s.ramMB, 5.0);
    EXPECT_DOUBLE_EQ(s.vramMB, 6.0);
}

TEST(FrameStats, WithoutAWallClockTheFrameTimesGiveTheSecondsButNoThroughput) {
    FrameSamples samples;
    samples.frameMs = {20.0, 30.0};
    samples.gpu = {{1, 0, 0, 0, 0, 10, 0, 500}};
    const FrameStatsSummary s = summarizeFrames(samples);
    // 20 + 30 ms stand in for the missing clock, and 2 frames / 0.05 s = 40 fps.
    EXPECT_DOUBLE_EQ(s.seconds, 0.05);
    EXPECT_DOUBLE_EQ(s.avgFps, 40.0);
    // The 500 in the sample is not divided by the substitute 0.05 s; throughput needs a measured
    // time and stays 0 without one.
    EXPECT_EQ(s.particlesPerSecond, 0.0);

    const FrameStatsSummary empty = summarizeFrames(FrameSamples());
    // A run with no samples equals a default summary, field by field.
    EXPECT_EQ(empty, FrameStatsSummary());
}

TEST(FrameStats, DownsamplingKeepsThePeakOfEveryRun) {
    const auto ramp = [](size_t n) {
        std::vector<double> values(n);
        for (size_t i = 0; i < n; ++i) {
            values[i] = static_cast<double>(i);
        }
        return values;
    };
    // Up to 600 values pass through unchanged.
    for (const size_t n : {0u, 1u, 600u}) {
        const std::vector<float> kept = downsampleFrameTimes(ramp(n));
        ASSERT_EQ(kept.size(), n);
        for (size_t i = 0; i < n; ++i) {
            EXPECT_EQ(kept[i], static_cast<float>(i));
        }
    }
    // 1200: value i is the larger of frames 2i and 2i + 1.
    std::vector<double> values = ramp(1200);
    // Frame 10 falls into the pair 10 and 11, value 5. The next value must be 13 again, which
    // shows that the peak does not spill over.
    values[10] = 5000.0;
    std::vector<float> kept = downsampleFrameTimes(values);
    ASSERT_EQ(kept.size(), 600u);
    EXPECT_EQ(kept[0], 1.0f);
    EXPECT_EQ(kept[5], 5000.0f);
    EXPECT_EQ(kept[6], 13.0f);
    EXPECT_EQ(kept[599], 1199.0f);
    // 601: the first is frame 0 alone, the last the larger of 599 and 600.
    values = ramp(601);
    values[0] = 50.0;
    kept = downsampleFrameTimes(values);
    ASSERT_EQ(kept.size(), 600u);
    EXPECT_EQ(kept[0], 50.0f);
    // Value 1 is frame 1 alone; were the runs two frames long from the start, it would be 3.
    EXPECT_EQ(kept[1], 1.0f);
    EXPECT_EQ(kept[599], 600.0f);
}

} // namespace
} // namespace vl
