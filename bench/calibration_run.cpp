/*
 * Searches for the largest particle budget that holds each frame-rate target, and turns a stored
 * calibration back into an engine budget. start applies the first budget; onFrame then settles,
 * samples and, once the window is full, calls evaluateStep. That step either applies another
 * budget for the same target or moves to the next one, until the targets run out. These steps
 * share low, high, current and the sample vectors. Before start, finished is true and onFrame does
 * nothing.
 */
#include "bench/calibration_run.h"

#include "bench/calibration_store.h"
#include "bench/frame_stats.h"
#include "core/log.h"
#include "core/text.h"

#include <algorithm>
#include <cmath>

namespace vl {
namespace {

constexpr double kCallSeconds = 1.0 / 60.0;
// The first measurement (and every one on a restarted show) waits for the
// show to fill the sky before it samples.
constexpr double kFullShowSettleSeconds = 12.0;
// A budget that was too slow leaves a backlog; the next one settles longer.
constexpr double kSlowSettleFactor = 2.5;
constexpr double kGrowthFactor = 1.6;
// A budget passes when its 95th-percentile GPU time is at most 85% of the frame period.
constexpr double kPassingFramePeriodShare = 850.0;
// A target below 60 fps allows longer frames, so more particles fit.
constexpr double kBelow60BudgetFactor = 1.6;

// GPU p95 alone decides ok; the other figures are only recorded. The limit is 850 / 60 = 14.17 ms
// at 60 fps and 5.90 ms at 144 fps. A p95 of 0 counts as a missing measurement, not as a very fast
// one.
CalibrationStep measureStep(const CalibrationRun& run, int32_t targetFps) {
    CalibrationStep step;
    step.budget = run.current;
    step.p95GpuMs = percentile(run.gpuMsSamples, 95.0);
    step.medianGpuMs = percentile(run.gpuMsSamples, 50.0);
    step.p95FrameMs = percentile(run.frameMsSamples, 95.0);
    step.meanParticles = meanOf(run.particleSamples);
    step.ok = step.p95GpuMs > 0.0 && step.p95GpuMs <= kPassingFramePeriodShare / targetFps;
    return step;
}

CalibrationTarget newTarget(int32_t targetFps) {
    CalibrationTarget target;
    target.targetFps = targetFps;
    return target;
}

} // namespace

void CalibrationRun::start(CalibrationEngine& engine, std::vector<int32_t> targetList, double settle,
                           double measure, uint32_t largestBudget) {
    targets = std::move(targetList);
    // beginNextTarget starts each target from the best budget of the one before it, which
    // therefore has to be the easier one.
    std::sort(targets.begin(), targets.end());
    results.clear();
    targetIndex = 0;
    settleSeconds = settle;
    measureSeconds = measure;
    minBudget = kCalibrationMinBudget;
    maxBudget = largestBudget;
    finished = targets.empty();
    if (finished) {
        return;
    }
    results.push_back(newTarget(targets.front()));
    low = minBudget;
    // At first high is only a limit, not a failed budget; bisecting stays false until a real
    // failure replaces it.
    high = maxBudget;
    current = std::min(std::max(minBudget, kCalibrationFirstBudget), maxBudget);
    bisecting = false;
    stepsInTarget = 0;
    applyBudget(engine);
}

void CalibrationRun::applyBudget(CalibrationEngine& engine) {
    engine.setParticleBudget(current);
    if (restartShow) {
        engine.resetParticleBuffers();
        engine.restartShow(restartScenario, restartSeed);
    }
    // Going back to settling with empty samples keeps frames rendered under the previous budget
    // out of this measurement.
    elapsed = 0.0;
    measuring = false;
    gpuMsSamples.clear();
    frameMsSamples.clear();
    particleSamples.clear();
}

// With settleSeconds at 3 and no restarts, the first step waits 12 s, a step after a pass 3 s and
// a step after a failure 7.5 s. lastTooSlow also carries over into the next target.
double CalibrationRun::settleTime() const {
    if (restartShow || (stepsInTarget == 0 && targetIndex == 0)) {
        return std::max(settleSeconds, kFullShowSettleSeconds);
    }
    return lastTooSlow ? settleSeconds * kSlowSettleFactor : settleSeconds;
}

bool CalibrationRun::onFrame(CalibrationEngine& engine, double frameMs) {
    if (finished) {
        return true;
    }
    elapsed += kCallSeconds;
    if (!measuring) {
        if (elapsed < settleTime()) {
            return finished;
        }
        // The frame that ends settling is also the first one sampled.
        measuring = true;
        elapsed = 0.0;
    }
    const CalibrationFrame frame = engine.lastFrame();
    // Only valid timings are stored, while frameMs is stored for each sampled frame, so the
    // vectors can differ in length.
    if (frame.gpuTimingsValid) {
        gpuMsSamples.push_back(frame.gpuTotalMs);
        particleSamples.push_back(frame.liveParticles);
    }
    frameMsSamples.push_back(frameMs);
    if (elapsed >= measureSeconds) {
        evaluateStep(engine);
    }
    return finished;
}

void CalibrationRun::evaluateStep(CalibrationEngine& engine) {
    // This reference is valid only until beginNextTarget appends to results.
    CalibrationTarget& target = results.back();
    const CalibrationStep step = measureStep(*this, target.targetFps);
    target.steps.push_back(step);
    ++stepsInTarget;
    logMessage(L"calibration: %d fps, budget %u -> p95 GPU %.2f ms (%ls), %.0f particles", target.targetFps,
               current, step.p95GpuMs, step.ok ? L"ok" : L"too slow", step.meanParticles);
    if (step.ok) {
        if (current > target.bestBudget) {
            target.bestBudget = current;
            target.bestParticles = step.meanParticles;
            target.bestGpuMs = step.p95GpuMs;
        }
        low = current;
        target.done = current >= maxBudget;
    } else {
        high = current;
        bisecting = true;
    }
    lastTooSlow = !step.ok;
    // A target ends on a pass at maxBudget, at the step limit, or when the interval is too narrow
    // to split.
    if (!target.done && stepsInTarget < maxStepsPerTarget && chooseNextBudget()) {
        applyBudget(engine);
        return;
    }
    beginNextTarget(engine);
}

// Picks the next budget of this target; false when the target is settled.
bool CalibrationRun::chooseNextBudget() {
    if (bisecting) {
        // 64-bit sums: budgets near the top of the range must not wrap.
        const uint64_t margin = std::max<uint64_t>(low / 8, 5000);
        if (uint64_t{high} <= uint64_t{low} + margin) {
            return false;
        }
        // The geometric mean splits by ratio: 192000 and 307200 give 242862, where the midpoint
        // would be 249600. The midpoint steps in when the rounded mean does not lie strictly
        // between low and high.
        const double geometric =
            std::floor(std::sqrt(static_cast<double>(std::max(low, minBudget)) * static_cast<double>(high)));
        current = geometric > low && geometric < high ? static_cast<uint32_t>(geometric)
                                                      : static_cast<uint32_t>((uint64_t{low} + high) / 2);
        return true;
    }
    if (current >= maxBudget) {
        return false;
    }
    // 120000 grows to 192000, then 307200. Clamping as a double keeps the cast within 32 bits.
    current =
        static_cast<uint32_t>(std::min(std::floor(current * kGrowthFactor), static_cast<double>(maxBudget)));
    return true;
}

// A harder target starts from half of the easier one's best budget.
void CalibrationRun::beginNextTarget(CalibrationEngine& engine) {
    const uint32_t previousBest = results.back().bestBudget;
    ++targetIndex;
    if (targetIndex >= targets.size()) {
        finished = true;
        return;
    }
    results.push_back(newTarget(targets[targetIndex]));
    low = minBudget;
    high = std::max(previousBest, minBudget);
    bisecting = false;
    stepsInTarget = 0;
    // A best of 400000 starts the next target at 200000. If nothing passed, high and current are
    // both 40000, and a failure there ends the target at once.
    current = std::max(minBudget, high / 2);
    applyBudget(engine);
}

uint32_t sustainedBudget(const CalibrationTarget& target) {
    return target.bestBudget != 0 ? target.bestBudget : kCalibrationMinBudget;
}

namespace {

std::string targetOutcomeText(const CalibrationTarget& target) {
    if (target.bestBudget != 0) {
        return formatNarrow("%u particles at %d fps", target.bestBudget, target.targetFps);
    }
    return formatNarrow("%d fps was not reached even at the smallest budget; using %u particles",
                        target.targetFps, sustainedBudget(target));
}

} // namespace

std::string calibrationOutcomeText(const std::vector<CalibrationTarget>& results) {
    if (results.empty()) {
        return {};
    }
    const CalibrationTarget& first = results.front();
    const CalibrationTarget& last = results.back();
    if (first.bestBudget != 0 && last.bestBudget != 0) {
        return formatNarrow("%u particles at %d fps, %u at %d fps", first.bestBudget, first.targetFps,
                            last.bestBudget, last.targetFps);
    }
    // Reached when the first or last target had no passing budget; each is then worded on its own.
    std::string text = targetOutcomeText(first);
    if (results.size() > 1) {
        text += "; " + targetOutcomeText(last);
    }
    return text;
}

bool lookupCalibration(const std::string& gpuKey, const std::string& driver, int32_t width, int32_t height,
                       int32_t targetFps, CalibratedBudget& budget) {
    CalibrationStore store;
    // The result can be ignored: an unreadable store is left empty, so find returns null.
    store.load();
    const CalibrationEntry* entry = store.find(gpuKey, driver, width, height);
    if (entry == nullptr) {
        return false;
    }
    // particlesTarget needs both the request and the calibration to be above 60 fps. A request of
    // 0, or of 144 against an entry calibrated at 60, gets particles60.
    uint32_t particles =
        targetFps > 60 && entry->targetFps > 60 ? entry->particlesTarget : entry->particles60;
    if (targetFps > 0 && targetFps < 60) {
        // A stored 150000 becomes 240000 at 30 fps; the clamp comes before the cast so that the
        // result fits 32 bits.
        particles =
            static_cast<uint32_t>(std::min(std::floor(particles * kBelow60BudgetFactor), 4294967295.0));
    }
    budget.particleBudget = particles;
    budget.maxFireworks = entry->maxFireworks;
    budget.smokeScale = entry->smokeScale;
    return true;
}

} // namespace vl
