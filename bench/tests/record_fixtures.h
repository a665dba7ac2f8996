/*
 * Builds a complete benchmark record from constants, without a clock or a hardware query, so that
 * equal arguments give equal contents. sampleRecord fills the record and calls sampleStats for
 * each block of statistics, with a different seed for each. Those seeds lie 100 apart and the
 * offsets added to them stay below 24, so no two blocks share a value.
 */
#pragma once
// Records for the tests: filled with distinct values so that a field read
// into the wrong place shows.

#include "bench/benchmark_record.h"

namespace vl::test {

// Adds a different offset to the seed for each field: seed 100 gives avgFps 100.5, peakFireworks
// 117 and avgMs 123. The two integer fields truncate the seed before adding, so a fractional seed
// loses its fraction there.
inline FrameStatsSummary sampleStats(double seed) {
    FrameStatsSummary s;
    s.avgFps = seed + 0.5;
    s.low1Fps = seed + 1.25;
    s.low01Fps = seed + 2.125;
    s.medianMs = seed + 3;
    s.p95Ms = seed + 4;
    s.p99Ms = seed + 5;
    s.maxMs = seed + 6;
    s.cpuMs = seed + 7;
    s.gpuMs = seed + 8;
    s.gpuSimMs = seed + 9;
    s.gpuSparksMs = seed + 10;
    s.gpuSmokeMs = seed + 11;
    s.gpuPostMs = seed + 12;
    s.avgParticles = seed + 13;
    s.peakParticles = seed + 14;
    s.particlesPerSecond = seed + 15;
    s.avgSmoke = seed + 16;
    s.peakFireworks = static_cast<int32_t>(seed) + 17;
    s.ramMB = seed + 18;
    s.vramMB = seed + 19;
    s.frames = static_cast<int32_t>(seed) + 20;
    s.seconds = seed + 21;
    s.minMs = seed + 22;
    s.avgMs = seed + 23;
    return s;
}

inline BenchmarkRecord sampleRecord(const std::string& id, const std::string& timestamp) {
    BenchmarkRecord record;
    record.id = id;
    record.kind = "fixed";
    record.timestamp = timestamp;
    record.softwareVersion = "1.4.2";
    record.configuration = "Fixed workload, seed 20261123";
    record.settings.set("seed", 20261123.0);
    record.settings.set("quick", false);
    HardwareInfo& hw = record.hardware;
    hw.gpuName = "Test GPU";
    hw.gpuKey = "10de:2684:00000000:a1";
    hw.gpuVendor = "NVIDIA";
    hw.driver = "31.0.15.5222";
    hw.vramMB = 24564;
    hw.software = false;
    hw.cpuName = "Test CPU";
    hw.cpuCores = 8;
    hw.cpuLogical = 16;
    hw.ramMB = 65436;
    hw.width = 2560;
    hw.height = 1440;
    hw.refreshHz = 144;
    hw.hdr = true;
    hw.gpuFeatures.set("waveOps", true);
    hw.os = "Windows 10.0.19045";
    ScenarioResult scenario;
    scenario.name = "one-large";
    scenario.stats = sampleStats(100);
    // A float holds these three values exactly, so they can be compared without a tolerance.
    scenario.frameTimesMs = {16.5f, 8.25f, 33.125f};
    scenario.passes = {sampleStats(200), sampleStats(300)};
    record.scenarios.push_back(scenario);
    scenario.name = "show";
    scenario.stats = sampleStats(400);
    // The first scenario was stored as a copy and keeps its two passes. The second has none, but
    // still carries the three frame times set above.
    scenario.passes.clear();
    record.scenarios.push_back(scenario);
    QualityResult quality;
    quality.targetFps = 60;
    // Larger than 2147483647, so the value survives only where it is kept unsigned or in a wider
    // type.
    quality.maxParticles = 4000000000u;
    quality.smokeScale = 0.7f;
    quality.renderScale = 0.85f;
    quality.achievedFps = 71.5;
    quality.gpuMs = 13.75;
    quality.maxFireworks = 300;
    quality.sustained = true;
    quality.note = "budget 4000000000";
    record.quality.push_back(quality);
    record.estimated = true;
    record.notes = "notes";
    record.format = 1;
    return record;
}

} // namespace vl::test
