/*
 * Runs a budget search from start to saved files. A short-lived probe engine supplies the hardware
 * description and the pool size, then a second engine built with that pool renders frames while
 * CalibrationRun tries budgets against each target. The results become a record in the history
 * and, for a plan that stores calibration, an entry in the calibration store. Each early exit
 * comes before the saving, so a cancelled or failed run writes nothing.
 */
#include "bench/budget_search.h"

#include "app/command_line.h"
#include "bench/batch_settings.h"
#include "bench/benchmark_engine.h"
#include "bench/benchmark_history.h"
#include "bench/fixed_benchmark_plan.h"
#include "bench/hardware_info.h"
#include "bench/record_time.h"
#include "bench/run_console.h"
#include "core/text.h"
#include "render/renderer.h"

namespace vl {
namespace {

// The pool the search may test, from the probe engine's adapter.
uint32_t poolOf(const Engine& probe) {
    // Without a renderer the adapter counts as hardware with an unknown memory budget, which gives
    // a pool of 1398101.
    if (!probe.renderer) {
        return budgetSearchPool(false, 0);
    }
    return budgetSearchPool(probe.renderer->desc.adapter.isSoftware, probe.renderer->report.localBudget);
}

} // namespace

int runBudgetSearch(const LaunchOptions& options, const BenchmarkWindow& window, BudgetSearchKind kind) {
    const BudgetSearchPlan& plan = budgetSearchPlan(kind);
    Settings settings = fixedWorkloadSettings(loadUserSettings());
    parseSimMode(settings, options.simMode);
    const std::vector<int32_t> targets = budgetSearchTargets(kind, window.refreshHz);

    BenchmarkRecord record;
    uint32_t pool = 0;
    {
        // The block ends the probe's life before the next engine is created, so the two never
        // exist together; only the hardware data and the pool size outlive it.
        std::wstring error;
        std::unique_ptr<Engine> probe =
            createBenchmarkEngine(settings, window, 0, kFixedParticleBudget, error, true);
        if (!probe) {
            printErrorLine(error);
            return kRunFailed;
        }
        record.hardware = collectHardwareInfo(*probe, window);
        pool = poolOf(*probe);
    }

    std::wstring error;
    std::unique_ptr<Engine> engine =
        createBenchmarkEngine(settings, window, plan.scenario, pool, error, false);
    if (!engine) {
        printErrorLine(error);
        return kRunFailed;
    }
    printOutput(budgetSearchHeading(plan, record.hardware.gpuName, targets.size(), pool));

    CalibrationEngine handle = calibrationEngineFor(*engine);
    CalibrationRun run;
    if (plan.restartShowPerBudget) {
        run.restartShow = true;
        run.restartScenario = plan.scenario;
        run.restartSeed = kBenchmarkSeed;
    }
    run.start(handle, targets, plan.settleSeconds, plan.measureSeconds, pool);
    double previous = steadyMilliseconds();
    while (!run.finished) {
        pumpMessages();
        if (benchmarkCancelled.load()) {
            printErrorText("Cancelled.\n");
            return kRunCancelled;
        }
        // The show advances by a fixed step per frame, whatever the real frame took, while the
        // search below is given the measured wall-clock time.
        if (!engine->renderFrame(kBenchmarkStep)) {
            printErrorText("The GPU device was lost.\n");
            return kRunFailed;
        }
        const double now = steadyMilliseconds();
        run.onFrame(handle, now - previous);
        previous = now;
    }

    record.kind = plan.recordKind;
    record.softwareVersion = kBenchmarkSoftwareVersion;
    record.id = newRecordId();
    record.timestamp = isoTimestampUtc();
    record.settings = budgetSearchSettingsJson(plan);
    record.configuration = budgetSearchConfiguration(plan);
    // Must come before the saving steps, because both the history record and the calibration
    // entry's details contain these quality results.
    for (const CalibrationTarget& target : run.results) {
        record.quality.push_back(
            qualityResultFor(target, engine->budget.smokeScale, engine->budget.renderScale));
        printOutput(budgetTargetLine(target));
    }

    BenchmarkHistory history;
    history.load(L"");
    std::wstring savedPath;
    // The outcome is only remembered here, so a failed record save does not stop the calibration
    // from being stored. Either failure makes the exit code kRunFailed.
    const bool saved = history.saveRecord(record, &savedPath);

    bool calibrationSaved = true;
    if (plan.storesCalibration && !run.results.empty()) {
        CalibrationStore store;
        store.load();
        const CalibrationEntry entry = calibrationEntryFor(record, run.results, engine->budget.smokeScale);
        store.add(entry);
        calibrationSaved = store.save();
        if (calibrationSaved) {
            printOutput(calibrationSavedLine(run.results));
        } else {
            printErrorText("Could not save the calibration.\n");
        }
    }

    if (!saved) {
        printErrorText("Could not save the benchmark record.\n");
        return kRunFailed;
    }
    printOutput("Saved " + toNarrow(savedPath) + "\n");
    return calibrationSaved ? kRunSucceeded : kRunFailed;
}

} // namespace vl
