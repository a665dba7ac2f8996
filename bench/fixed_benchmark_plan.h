#pragma once
// What the fixed benchmark runs and how its passes become one scenario
// result: the segment table, the run constants, the record's settings and
// configuration texts, and the console lines. Pure functions; any thread.

#include "bench/benchmark_record.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vl {

// Shared by every fixed and budget-search run, so results compare between machines.
inline constexpr uint32_t kBenchmarkSeed = 20261123;
inline constexpr uint32_t kFixedParticleBudget = 650000;
inline constexpr int32_t kWarmupFrames = 720;
inline constexpr double kBenchmarkStep = 1.0 / 60.0;
inline constexpr const char* kBenchmarkSoftwareVersion = "1.4.2";

// Exit codes of the benchmark and capture runs.
inline constexpr int kRunSucceeded = 0;
inline constexpr int kRunFailed = 2;
inline constexpr int kRunCancelled = 3;

struct BenchmarkSegment {
    const char* name;
    int32_t scenario;
    int32_t frames; // measured frames per pass
};

// The segments in run order; the quick run keeps three of them with at most
// 600 measured frames each.
std::vector<BenchmarkSegment> fixedBenchmarkSegments(bool quick);
int32_t fixedBenchmarkPasses(bool quick);

// One measured pass: its summary and its frame times in order.
struct MeasuredPass {
    FrameStatsSummary stats;
    std::vector<double> frameTimesMs;
};

// The passes of one segment combined: frame-time statistics over the pooled
// frames, means of the per-pass loads, largest of the per-pass peaks; the
// stored frame times are the first pass's (downsampled).
ScenarioResult combinePasses(const std::string& name, const std::vector<MeasuredPass>& passes);

// The record's "settings" object and "configuration" text.
JsonValue fixedBenchmarkSettingsJson(int32_t width, int32_t height, int32_t passes, bool quick,
                                     const std::string& simModeText);
std::string fixedBenchmarkConfiguration(int32_t width, int32_t height, int32_t passes);

// Console lines, each ending in a line feed.
std::string fixedBenchmarkHeading(const HardwareInfo& hardware);
std::string scenarioSummaryLine(const ScenarioResult& scenario);

} // namespace vl
