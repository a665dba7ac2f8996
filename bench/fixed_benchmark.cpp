/*
 * Runs the fixed workload and turns it into one saved record. A probe engine first supplies the
 * hardware details, then each segment is run for the planned number of passes, each pass on a new
 * engine, and its passes are combined, printed and added to the record. The record is saved after
 * the last segment, so a pass that fails or is cancelled ends the run with nothing saved.
 */
#include "bench/fixed_benchmark.h"

#include "app/command_line.h"
#include "bench/batch_settings.h"
#include "bench/benchmark_engine.h"
#include "bench/benchmark_history.h"
#include "bench/hardware_info.h"
#include "bench/record_time.h"
#include "bench/run_console.h"
#include "core/process_memory.h"
#include "core/text.h"

namespace vl {
namespace {

void setError(std::wstring* errorText, const std::wstring& message) {
    if (errorText != nullptr) {
        *errorText = message;
    }
}

// Why a pass ended early, on standard error, and the exit code for it.
int reportFailedPass(const std::wstring& error) {
    // The cancel flag is tested first because a cancelled pass returns false without filling in
    // the error text.
    if (benchmarkCancelled.load()) {
        printErrorLine(L"Benchmark cancelled.");
        return kRunCancelled;
    }
    printErrorLine(error);
    return kRunFailed;
}

} // namespace

// Writes `stats` and `frameTimes` only after the last frame, so a pass that returns false leaves
// both as they were. `errorText` and `frameTimes` may be null.
bool runMeasuredScenario(const Settings& settings, const BenchmarkWindow& window, int32_t scenario,
                         int32_t frames, FrameStatsSummary& stats, std::vector<double>* frameTimes,
                         std::wstring* errorText) {
    std::wstring error;
    std::unique_ptr<Engine> engine =
        createBenchmarkEngine(settings, window, scenario, kFixedParticleBudget, error, true);
    if (!engine) {
        setError(errorText, error);
        return false;
    }
    FrameSamples samples;
    samples.frameMs.reserve(static_cast<size_t>(frames));
    double previous = steadyMilliseconds();
    double measureStart = previous;
    // Widened before the addition, so a large frame count cannot overflow. With 720 warm-up frames
    // and 900 measured ones, i runs from 0 to 1619 and samples are taken from 720 on.
    const int64_t total = static_cast<int64_t>(frames) + kWarmupFrames;
    for (int64_t i = 0; i < total; ++i) {
        // Messages are handled before the cancel test, so a request raised while handling them
        // stops the pass before another frame is rendered.
        pumpMessages();
        if (benchmarkCancelled.load()) {
            return false;
        }
        if (!engine->renderFrame(kBenchmarkStep)) {
            setError(errorText, L"The GPU device was lost during the benchmark.");
            return false;
        }
        // Read once per frame and carried over in `previous`, so consecutive samples meet without
        // gaps; each one includes the message handling as well as the rendering.
        const double now = steadyMilliseconds();
        if (i >= kWarmupFrames) {
            if (i == kWarmupFrames) {
                // The first measured frame began at the previous reading, so the
                // measured time covers every measured frame.
                measureStart = previous;
            }
            appendFrameSample(engine->stats, now - previous, samples);
        }
        previous = now;
    }
    // Taken before the memory queries below, which would otherwise add to the measured time.
    samples.seconds = (steadyMilliseconds() - measureStart) / 1000.0;
    samples.privateBytes = processPrivateBytes();
    // Needs the engine still alive, as it is until this function returns.
    samples.videoBytes = videoMemoryInUse(*engine);
    stats = summarizeFrames(samples);
    if (frameTimes != nullptr) {
        *frameTimes = samples.frameMs;
    }
    return true;
}

int runFixedBenchmark(const LaunchOptions& options, const BenchmarkWindow& window) {
    Settings settings = fixedWorkloadSettings(loadUserSettings());
    parseSimMode(settings, options.simMode);
    const int32_t passes = fixedBenchmarkPasses(options.quick);

    BenchmarkRecord record;
    record.kind = "fixed";
    record.softwareVersion = kBenchmarkSoftwareVersion;
    record.id = newRecordId();
    record.timestamp = isoTimestampUtc();

    {
        // The scope destroys the probe engine before the first measured pass creates its own, so
        // the two never exist together.
        std::wstring error;
        std::unique_ptr<Engine> probe =
            createBenchmarkEngine(settings, window, 0, kFixedParticleBudget, error, true);
        if (!probe) {
            printErrorLine(error);
            return kRunFailed;
        }
        record.hardware = collectHardwareInfo(*probe, window);
    }
    const HardwareInfo& hardware = record.hardware;
    // The mode that runs, so an unknown word on the command line is not recorded as if it had.
    record.settings = fixedBenchmarkSettingsJson(hardware.width, hardware.height, passes, options.quick,
                                                 simModeText(settings.SimMode));
    record.configuration = fixedBenchmarkConfiguration(hardware.width, hardware.height, passes);
    printOutput(fixedBenchmarkHeading(hardware));

    for (const BenchmarkSegment& segment : fixedBenchmarkSegments(options.quick)) {
        // One slot per pass, each holding that pass's summary and its frame times; combinePasses
        // needs both.
        std::vector<MeasuredPass> measured(static_cast<size_t>(passes));
        for (MeasuredPass& pass : measured) {
            std::wstring error;
            if (!runMeasuredScenario(settings, window, segment.scenario, segment.frames, pass.stats,
                                     &pass.frameTimesMs, &error)) {
                return reportFailedPass(error);
            }
        }
        ScenarioResult scenario = combinePasses(segment.name, measured);
        printOutput(scenarioSummaryLine(scenario));
        record.scenarios.push_back(std::move(scenario));
    }

    BenchmarkHistory history;
    history.load(L"");
    std::wstring savedPath;
    // A failed save makes the exit code a failure even though every segment was measured and its
    // summary already printed.
    if (!history.saveRecord(record, &savedPath)) {
        printErrorText("Could not save the benchmark record.\n");
        return kRunFailed;
    }
    printOutput("Saved " + toNarrow(savedPath) + "\n");
    return kRunSucceeded;
}

} // namespace vl
