#pragma once
// The fixed benchmark: the same scripted workload on every machine, measured
// in the benchmark window and saved as a "fixed" record. Main thread.

#include "bench/benchmark_window.h"
#include "bench/fixed_benchmark_plan.h"
#include "settings/settings.h"

#include <string>
#include <vector>

namespace vl {

struct LaunchOptions;

// One pass on a fresh engine: 720 warm-up frames, then `frames` measured
// ones. False on a cancel request (benchmarkCancelled), a failed engine start
// or a lost device (`errorText` says which of the last two).
bool runMeasuredScenario(const Settings& settings, const BenchmarkWindow& window, int32_t scenario,
                         int32_t frames, FrameStatsSummary& stats, std::vector<double>* frameTimes,
                         std::wstring* errorText);

// The whole benchmark; returns the process exit code (0, 2 failed, 3 cancelled).
int runFixedBenchmark(const LaunchOptions& options, const BenchmarkWindow& window);

} // namespace vl
