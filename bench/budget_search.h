#pragma once
// The budget-search benchmarks in the benchmark window: the largest particle
// budget sustained per frame-rate target, saved as a "quality" or
// "calibration" record; the calibration kind also stores a calibration entry.
// Main thread.

#include "bench/benchmark_window.h"
#include "bench/budget_search_plan.h"

namespace vl {

struct LaunchOptions;

// Returns the process exit code (0, 2 failed, 3 cancelled).
int runBudgetSearch(const LaunchOptions& options, const BenchmarkWindow& window, BudgetSearchKind kind);

} // namespace vl
