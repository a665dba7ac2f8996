/*
 * Builds engine frames with known figures, collects three of them into samples, and checks both
 * the collected lists and their summary. Frame times, CPU times and firework counts come from
 * every frame, while GPU times and particle figures come only from frames whose GPU data is valid.
 */
#include "bench/benchmark_engine.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

// CPU smoke and spawned sparks follow from cpuParticles: 200 gives 20 and 100, and 0 leaves just
// the GPU's share in the sums.
EngineFrameStats frame(bool gpuValid, uint32_t sparks, uint32_t cpuParticles, uint32_t shells,
                       int32_t bursts) {
    EngineFrameStats stats;
    stats.showMs = 1.0;
    stats.recordMs = 0.5;
    stats.cpuSimMs = 2.0;
    stats.cpuParticles = cpuParticles;
    stats.cpuSmoke = cpuParticles / 10;
    stats.cpuSparksSpawned = cpuParticles / 2;
    stats.gpu.valid = gpuValid;
    stats.gpu.aliveSparks = sparks;
    stats.gpu.aliveSmoke = 70;
    stats.gpu.sparksSpawned = 900;
    stats.gpu.totalMs = 4.0;
    stats.gpu.simMs = 1.0;
    stats.gpu.sparksMs = 1.5;
    stats.gpu.smokeMs = 0.5;
    stats.gpu.postMs = 1.0;
    stats.show.stats.shellsInFlight = shells;
    stats.show.stats.activeBursts = bursts;
    return stats;
}

TEST(BenchmarkEngine, FrameSamplesTakeGpuFiguresOnlyFromValidFrames) {
    FrameSamples samples;
    appendFrameSample(frame(true, 1000, 200, 3, 4), 16.0, samples);
    // The invalid frame has the highest spark count, so counting it would raise both average and
    // peak.
    appendFrameSample(frame(false, 5000, 0, 1, 0), 20.0, samples);
    appendFrameSample(frame(true, 3000, 0, 0, 9), 18.0, samples);
    // The three frame times add up to 54 ms.
    samples.seconds = 0.054;

    EXPECT_EQ(samples.frameMs, (std::vector<double>{16.0, 20.0, 18.0}));
    // Show, record and CPU simulation time together: 1.0 + 0.5 + 2.0.
    EXPECT_EQ(samples.cpuMs, (std::vector<double>{3.5, 3.5, 3.5}));
    // Shells in flight plus active bursts: 3 + 4, 1 + 0 and 0 + 9.
    EXPECT_EQ(samples.fireworks, (std::vector<int32_t>{7, 1, 9}));
    ASSERT_EQ(samples.gpu.size(), 2u);
    EXPECT_DOUBLE_EQ(samples.gpu[0].liveParticles, 1200); // GPU sparks plus CPU particles
    EXPECT_DOUBLE_EQ(samples.gpu[1].liveParticles, 3000);
    EXPECT_DOUBLE_EQ(samples.gpu[0].liveSmoke, 90); // GPU smoke plus CPU smoke
    EXPECT_DOUBLE_EQ(samples.gpu[0].spawnedParticles, 1000);
    EXPECT_DOUBLE_EQ(samples.gpu[1].liveSmoke, 70);

    const FrameStatsSummary summary = summarizeFrames(samples);
    EXPECT_DOUBLE_EQ(summary.gpuMs, 4.0);
    EXPECT_DOUBLE_EQ(summary.gpuSparksMs, 1.5);
    EXPECT_DOUBLE_EQ(summary.avgParticles, 2100);
    EXPECT_DOUBLE_EQ(summary.peakParticles, 3000);
    EXPECT_EQ(summary.peakFireworks, 9);
    EXPECT_DOUBLE_EQ(summary.particlesPerSecond,
                     1900 / 0.054); // both frames spawned 900 on the GPU, one 100 on the CPU
}

} // namespace
} // namespace vl
