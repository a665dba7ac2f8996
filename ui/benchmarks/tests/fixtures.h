/*
 * Builders that fill in just the fields the tests look at and leave the rest at their defaults.
 */
#pragma once
// Small benchmark records for the window's tests.
#include "bench/benchmark_history.h"

#include <string>

namespace vl::test {

// The GPU name is empty unless given, which lets tests check what is displayed in its place.
inline BenchmarkRecord makeRecord(const std::string& id, const std::string& kind, const std::string& gpuKey,
                                  const std::string& timestamp, const std::string& gpuName = "") {
    BenchmarkRecord record;
    record.id = id;
    record.kind = kind;
    record.timestamp = timestamp;
    record.hardware.gpuKey = gpuKey;
    record.hardware.gpuName = gpuName;
    return record;
}

// The 1% low is half the average, so 60 gives 30, and the frame count stays 100 whatever frame
// times are passed.
inline ScenarioResult makeScenario(const std::string& name, double avgFps,
                                   std::vector<float> frameTimes = {}) {
    ScenarioResult scenario;
    scenario.name = name;
    scenario.stats.avgFps = avgFps;
    scenario.stats.low1Fps = avgFps * 0.5;
    scenario.stats.frames = 100;
    scenario.frameTimesMs = std::move(frameTimes);
    return scenario;
}

inline QualityResult makeQuality(int32_t target, uint32_t particles) {
    QualityResult quality;
    quality.targetFps = target;
    quality.maxParticles = particles;
    return quality;
}

} // namespace vl::test
