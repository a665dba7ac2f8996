#pragma once
// Statistics of a measured run: percentiles, low frame rates, the summary of
// the per-frame samples, and the reduction of stored frame times.

#include "bench/benchmark_record.h"

#include <cstdint>
#include <vector>

namespace vl {

// The most frame times a record keeps per scenario.
constexpr size_t kStoredFrameTimes = 600;

// Linear interpolation between the two nearest ranks of the sorted values;
// p is clamped to [0, 100]; an empty list gives 0.
double percentile(std::vector<double> values, double p);

// Frames per second over the slowest `fraction` of the frames (at least one
// frame); 0 for no frames or a sum that is not positive.
double lowFps(const std::vector<double>& frameTimesMs, double fraction);

// Arithmetic mean; 0 for an empty list.
double meanOf(const std::vector<double>& values);

// The samples of one frame whose GPU timings were valid.
struct GpuFrameSample {
    double totalMs = 0.0;
    double simMs = 0.0;
    double sparksMs = 0.0;
    double smokeMs = 0.0;
    double postMs = 0.0;
    double liveParticles = 0.0;
    double liveSmoke = 0.0;
    double spawnedParticles = 0.0;
};

// What a measured-run loop collects; frameMs, cpuMs and fireworks hold one
// value per measured frame.
struct FrameSamples {
    std::vector<double> frameMs;
    std::vector<double> cpuMs; // show step, command recording and CPU particles
    std::vector<GpuFrameSample> gpu;
    std::vector<int32_t> fireworks; // fireworks in the air
    double seconds = 0.0;           // measured wall-clock time
    uint64_t privateBytes = 0;      // read once after the last frame
    uint64_t videoBytes = 0;
};

FrameStatsSummary summarizeFrames(const FrameSamples& samples);

// At most kStoredFrameTimes values; a longer list keeps the largest value of
// each of kStoredFrameTimes nearly equal runs, so peaks survive.
std::vector<float> downsampleFrameTimes(const std::vector<double>& values);

} // namespace vl
