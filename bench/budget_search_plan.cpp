/*
 * Holds the fixed choices of the two budget searches and the arithmetic around them. Before a
 * search, the plan, targets and pool size are taken from here; afterwards each CalibrationTarget
 * is turned into a quality result and a console line, and the whole list into a calibration entry.
 * A bestBudget of 0 means throughout that the target was not sustained.
 */
#include "bench/budget_search_plan.h"

#include "bench/fixed_benchmark_plan.h"
#include "core/text.h"

#include <algorithm>
#include <cmath>

namespace vl {
namespace {

constexpr BudgetSearchPlan kQualityPlan{
    "quality", "Maximum quality benchmark", 6, "max-stress", 4.0, 4.0, true, false};
constexpr BudgetSearchPlan kCalibrationPlan{"calibration", "Calibration", 4,     "dense-finale",
                                            3.0,           2.5,           false, true};

constexpr uint32_t kSoftwarePool = 200000;
constexpr uint64_t kPoolMinimum = 200000;
constexpr uint64_t kPoolMaximum = 8000000;
constexpr uint64_t kBytesPerPoolSlot = 360;
constexpr uint64_t kUnknownBudgetSlots = 2097152;

// Drops the fraction and keeps the cast in range: NaN, zero and negative values give 0, and
// anything from 4294967295 up gives that maximum.
uint32_t truncatedCount(double value) {
    if (!(value > 0.0)) {
        return 0;
    }
    return value >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(value);
}

} // namespace

const BudgetSearchPlan& budgetSearchPlan(BudgetSearchKind kind) {
    return kind == BudgetSearchKind::Quality ? kQualityPlan : kCalibrationPlan;
}

std::vector<int32_t> budgetSearchTargets(BudgetSearchKind kind, int32_t refreshHz) {
    if (kind == BudgetSearchKind::Quality) {
        return {30, 60, 120, 240};
    }
    std::vector<int32_t> targets{60};
    // A 144 Hz monitor gives {60, 144}, while 60 or 61 Hz gives just {60}, avoiding two nearly
    // equal targets. 60 must stay first, since calibrationEntryFor takes the first result as the
    // 60 fps one.
    if (refreshHz > 61) {
        targets.push_back(refreshHz);
    }
    return targets;
}

uint32_t budgetSearchPool(bool softwareAdapter, uint64_t localBudgetBytes) {
    if (softwareAdapter) {
        return kSoftwarePool;
    }
    const uint64_t slots = localBudgetBytes == 0 ? kUnknownBudgetSlots : localBudgetBytes / kBytesPerPoolSlot;
    // With 8 slots this is 2 * 2 + 2 * 2 / 3 = 5, the same as 16 / 3 rounded down. The clamp below
    // also makes the cast to 32 bits lossless: a budget of 8 GiB gives 15907286 and is cut to
    // 8000000.
    const uint64_t pool = slots / 3 * 2 + (slots % 3) * 2 / 3; // floor(2 * slots / 3) without overflow
    return static_cast<uint32_t>(std::clamp(pool, kPoolMinimum, kPoolMaximum));
}

int32_t fireworksForBudget(uint32_t budget) {
    // A budget of 1000000 allows 111 fireworks. Below 189000 the lower limit of 20 applies, also
    // for budget 0, and from 2700000 up the limit is 300.
    return static_cast<int32_t>(std::clamp<uint32_t>(budget / 9000, 20, 300));
}

QualityResult qualityResultFor(const CalibrationTarget& target, float smokeScale, float renderScale) {
    const uint32_t budget = target.bestBudget;
    QualityResult result;
    result.targetFps = target.targetFps;
    result.sustained = budget > 0;
    // Reports the particles counted at the best budget, not the budget itself, which goes into the
    // note.
    result.maxParticles = budget > 0 ? truncatedCount(target.bestParticles) : 0;
    result.gpuMs = target.bestGpuMs;
    // Derived from GPU time alone, so 8 ms gives 125 fps even if frames were shown at another
    // rate. The second test avoids dividing by zero.
    result.achievedFps = budget > 0 && target.bestGpuMs > 0.0 ? 1000.0 / target.bestGpuMs : 0.0;
    result.smokeScale = smokeScale;
    result.renderScale = renderScale;
    result.maxFireworks = fireworksForBudget(budget);
    // The zero case is tested first, so `done` is read as headroom only for a target that was
    // sustained.
    if (budget == 0) {
        result.note = "not reached even at the smallest budget tested (40,000)";
    } else if (target.done) {
        result.note = "GPU had headroom at the largest pool tested";
    } else {
        result.note = formatNarrow("budget %u", budget);
    }
    return result;
}

JsonValue budgetSearchSettingsJson(const BudgetSearchPlan& plan) {
    JsonValue settings = JsonValue::makeObject();
    settings.set("scenario", JsonValue(plan.scenarioName));
    settings.set("seed", JsonValue(static_cast<double>(kBenchmarkSeed)));
    // Descriptive text only; nothing here computes with it. At 60 fps the limit it states is 85%
    // of 16.67 ms, about 14.17 ms.
    settings.set("criterion", JsonValue("95th-percentile GPU frame time <= 85% of the frame budget"));
    settings.set("warmupSeconds", JsonValue(plan.settleSeconds));
    settings.set("probeSeconds", JsonValue(plan.measureSeconds));
    return settings;
}

std::string budgetSearchConfiguration(const BudgetSearchPlan& plan) {
    return formatNarrow("Maximum sustainable particle budget per frame-rate target (search, %s scene)",
                        plan.scenarioName);
}

std::string budgetSearchHeading(const BudgetSearchPlan& plan, const std::string& gpuName, size_t targetCount,
                                uint32_t pool) {
    return formatNarrow("%s on %s: searching the sustainable particle budget for %zu target(s), up to %u "
                        "particles\n",
                        plan.title, gpuName.c_str(), targetCount, pool);
}

std::string budgetTargetLine(const CalibrationTarget& target) {
    if (target.bestBudget == 0) {
        return formatNarrow("  %3d fps: not sustained even at the smallest budget\n", target.targetFps);
    }
    return formatNarrow("  %3d fps: %u particle budget, %.0f particles rendered, GPU %.2f ms%s\n",
                        target.targetFps, target.bestBudget, target.bestParticles, target.bestGpuMs,
                        target.done ? " (headroom left)" : "");
}

std::string calibrationSavedLine(const std::vector<CalibrationTarget>& results) {
    return "Calibration saved: " + calibrationOutcomeText(results) + "\n";
}

CalibrationEntry calibrationEntryFor(const BenchmarkRecord& record,
                                     const std::vector<CalibrationTarget>& results, float smokeScale) {
    CalibrationEntry entry;
    entry.gpuKey = record.hardware.gpuKey;
    entry.gpuName = record.hardware.gpuName;
    entry.driver = record.hardware.driver;
    entry.width = record.hardware.width;
    entry.height = record.hardware.height;
    entry.timestamp = record.timestamp;
    entry.softwareVersion = kBenchmarkSoftwareVersion;
    if (!results.empty()) {
        // The first result is the 60 fps target and the last the highest one; with a single target
        // both fields come from the same result.
        entry.particles60 = sustainedBudget(results.front());
        entry.particlesTarget = sustainedBudget(results.back());
        entry.targetFps = results.back().targetFps;
    }
    entry.smokeScale = smokeScale;
    entry.renderScale = 1.0f;
    entry.maxFireworks = fireworksForBudget(entry.particles60);
    // Embeds the whole record as it is now, so the caller has to fill in its id, timestamp and
    // quality results first.
    entry.details = benchmarkRecordToJson(record);
    return entry;
}

} // namespace vl
