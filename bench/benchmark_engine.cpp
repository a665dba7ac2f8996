/*
 * Connects the benchmark runs to the engine: it starts an engine on the benchmark window, turns
 * the engine's per-frame statistics into samples, and hands the budget search a set of callbacks.
 * The callbacks and the sampling both read the statistics that the engine holds for its latest
 * frame, so they are meant to be used after a frame has run.
 */
#include "bench/benchmark_engine.h"

#include "bench/fixed_benchmark_plan.h"
#include "core/worker_pool.h"
#include "render/renderer.h"

namespace vl {

std::unique_ptr<Engine> createBenchmarkEngine(const Settings& settings, const BenchmarkWindow& window,
                                              int32_t scenario, uint32_t particleBudget,
                                              std::wstring& errorText, bool fixedWorkload) {
    EngineView view;
    view.window = window.window;
    view.x = window.left;
    view.y = window.top;
    // The window is given by its edges, so an edge pair of 100 and 1380 gives a width of 1280.
    view.width = window.right - window.left;
    view.height = window.bottom - window.top;
    view.primary = true;
    view.mmPerPixel = 0.0f; // the manual field of view
    view.hdr = false;
    view.sdrWhiteNits = 80.0f;
    view.maxNits = 1000.0f;

    RunOptions options;
    options.tearingAllowed = true;
    // Runs measure how fast frames can be made, so presenting never waits for
    // the display unless the settings ask for it.
    options.presentSync = settings.VSync != 0;
    options.fixedWorkload = fixedWorkload;
    options.particlesOverride = particleBudget;
    options.workerPool = &workerPool(settings);
    options.audio = nullptr;

    auto engine = std::make_unique<Engine>();
    // Cleared first, so that text left by an earlier call cannot pass for the reason of this
    // failure.
    errorText.clear();
    if (!engine->initialize(settings, {view}, kBenchmarkSeed, scenario, options, &errorText)) {
        engine.reset();
        // A failure always leaves some text for the caller, even when the engine gave no reason.
        if (errorText.empty()) {
            errorText = L"The engine could not be initialised.";
        }
    }
    return engine;
}

void appendFrameSample(const EngineFrameStats& stats, double frameMs, FrameSamples& samples) {
    samples.frameMs.push_back(frameMs);
    samples.cpuMs.push_back(stats.showMs + stats.recordMs + stats.cpuSimMs);
    // Frames without valid GPU timings add no GPU sample, so samples.gpu can be shorter than
    // frameMs and the two must not be paired by index.
    if (stats.gpu.valid) {
        GpuFrameSample gpu;
        gpu.totalMs = stats.gpu.totalMs;
        gpu.simMs = stats.gpu.simMs;
        gpu.sparksMs = stats.gpu.sparksMs;
        gpu.smokeMs = stats.gpu.smokeMs;
        gpu.postMs = stats.gpu.postMs;
        gpu.liveParticles = liveSparks(stats);
        gpu.liveSmoke = liveSmoke(stats);
        gpu.spawnedParticles = sparksSpawned(stats);
        samples.gpu.push_back(gpu);
    }
    const ShowStats& show = stats.show.stats;
    samples.fireworks.push_back(static_cast<int32_t>(show.shellsInFlight) + show.activeBursts);
}

// The callbacks capture the engine by reference and do not keep it alive.
CalibrationEngine calibrationEngineFor(Engine& engine) {
    CalibrationEngine handle;
    handle.setParticleBudget = [&engine](uint32_t particleBudget) {
        // Works on a copy of the current budget, so only the particle count changes and the other
        // limits stay as they are.
        EngineBudget budget = engine.budget;
        budget.particles = particleBudget;
        engine.setBudget(budget);
    };
    handle.resetParticleBuffers = [&engine] { engine.clearParticles(); };
    handle.restartShow = [&engine](int32_t scenario, uint64_t seed) { engine.restartShow(scenario, seed); };
    handle.lastFrame = [&engine] {
        CalibrationFrame frame;
        frame.gpuTimingsValid = engine.stats.gpu.valid;
        frame.gpuTotalMs = engine.stats.gpu.totalMs;
        frame.liveParticles = liveSparks(engine.stats);
        return frame;
    };
    return handle;
}

uint64_t videoMemoryInUse(const Engine& engine) {
    if (!engine.renderer) {
        return 0;
    }
    // The engine is const, so the memory query refreshes a copy of the report and the renderer's
    // own report stays untouched.
    AdapterReport report = engine.renderer->report;
    queryMemoryBudget(report);
    return report.localUsage;
}

} // namespace vl
