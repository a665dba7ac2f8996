#pragma once
// The two budget-search benchmarks (maximum quality and calibration): their
// fixed choices, the particle pool the search may test, the frame-rate
// targets, and how the search's results become quality results, console
// lines and a calibration entry. Pure functions; any thread.

#include "bench/benchmark_record.h"
#include "bench/calibration_run.h"
#include "bench/calibration_store.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vl {

enum class BudgetSearchKind : int32_t { Quality = 0, Calibration = 1 };

struct BudgetSearchPlan {
    const char* recordKind;
    const char* title; // console title
    int32_t scenario;
    const char* scenarioName;
    double settleSeconds;
    double measureSeconds;
    bool restartShowPerBudget;
    bool storesCalibration;
};

const BudgetSearchPlan& budgetSearchPlan(BudgetSearchKind kind);

// 30, 60, 120, 240 for the quality kind; 60 and, above 61 Hz, the refresh rate
// for the calibration kind.
std::vector<int32_t> budgetSearchTargets(BudgetSearchKind kind, int32_t refreshHz);

// The largest budget the search may test: 200000 on a software adapter, else
// two thirds of (local video-memory budget / 360) within [200000, 8000000];
// an unknown budget (0) counts as 2097152 particles' worth.
uint32_t budgetSearchPool(bool softwareAdapter, uint64_t localBudgetBytes);

// A budget's cap on fireworks in the air: budget / 9000 within [20, 300].
int32_t fireworksForBudget(uint32_t budget);

QualityResult qualityResultFor(const CalibrationTarget& target, float smokeScale, float renderScale);

JsonValue budgetSearchSettingsJson(const BudgetSearchPlan& plan);
std::string budgetSearchConfiguration(const BudgetSearchPlan& plan);

// Console lines, each ending in a line feed.
std::string budgetSearchHeading(const BudgetSearchPlan& plan, const std::string& gpuName, size_t targetCount,
                                uint32_t pool);
std::string budgetTargetLine(const CalibrationTarget& target);
// "Calibration saved: " and the calibrationOutcomeText of the search.
std::string calibrationSavedLine(const std::vector<CalibrationTarget>& results);

// The calibration entry of a finished search (at least one target). Budgets
// that were never sustained are stored as the smallest budget tested, so the
// automatic quality never runs a show without particles.
CalibrationEntry calibrationEntryFor(const BenchmarkRecord& record,
                                     const std::vector<CalibrationTarget>& results, float smokeScale);

} // namespace vl
