/*
 * Gathers figures from a running engine, its renderer, sky and worker pool into one OverlayFacts
 * record that becomes the overlay lines, and links the engine's budget to the quality controller.
 * An engine without a renderer or sky is accepted: those facts keep their defaults and the adapter
 * strings come out empty. The processor share relies on a sample kept between calls, which has no
 * lock.
 */
#include "app/engine_host.h"

#include "app/overlay_text.h"
#include "app/process_facts.h"
#include "core/cpu_info.h"
#include "core/cpu_topology.h"
#include "core/text.h"
#include "core/worker_pool.h"
#include "render/adapter_report.h"
#include "render/renderer.h"
#include "sky/night_sky.h"

#include <algorithm>
#include <chrono>

namespace vl {
namespace {

// A steady clock never steps back when the system time is changed, so the time between two samples
// cannot turn negative.
double steadyNowSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Shared by every caller of the process; only the main thread calls.
CpuShareSample cpuShareSample;

void addSkyFacts(const Engine& engine, OverlayFacts& facts) {
    if (!engine.sky) {
        return;
    }
    const NightSky& sky = *engine.sky;
    facts.hasSky = true;
    const LocalDateTime local = localDateTime(sky.unixTime);
    facts.sky.year = local.year;
    facts.sky.month = local.month;
    facts.sky.day = local.day;
    facts.sky.hour = local.hour;
    facts.sky.minute = local.minute;
    facts.sky.latitude = sky.options.latitude;
    facts.sky.longitude = sky.options.longitude;
    facts.sky.azimuth = sky.options.viewAzimuth;
    facts.sky.stars = static_cast<int32_t>(sky.stars.size());
    facts.sky.limitingMagnitude = sky.options.limitingMagnitude;
    // The Moon's lit share is read from index 1, so this line depends on the order of the bodies.
    facts.sky.moonLitFraction = sky.bodies[1].illuminatedFraction;
    facts.sky.moonAltitude = sky.moonAltitude;
    facts.sky.moonAzimuth = sky.moonAzimuth;
}

void addRendererFacts(const Engine& engine, OverlayFacts& facts) {
    if (!engine.renderer) {
        return;
    }
    const Renderer& renderer = *engine.renderer;
    // A copy, because the renderer is const here; the query has to run before the memory usage and
    // budget are read from it.
    AdapterReport report = renderer.report;
    queryMemoryBudget(report);
    facts.adapterName = report.info.name;
    facts.driverVersion = report.info.driverVersion;
    facts.shaderModel = report.shaderModel;
    facts.waveOps = report.waveOps;
    facts.videoMemoryUsed = report.localUsage;
    facts.videoMemoryBudget = report.localBudget;
    // Entries that are negative or past the renderer's list are passed over, and one HDR output is
    // enough to set the flag.
    for (int32_t index : engine.outputIndex) {
        if (index >= 0 && static_cast<size_t>(index) < renderer.outputs.size() &&
            renderer.outputs[index].hdr) {
            facts.hdr = true;
        }
    }
}

void addCpuFacts(const Engine& engine, OverlayFacts& facts) {
    const CpuInfo& cpu = cpuInfo();
    const CpuTopology& topology = cpuTopology();
    facts.cpuBrand = cpu.brand;
    facts.simdPath = cpu.useSimdPath();
    facts.logicalProcessors = topology.logicalProcessors;
    facts.physicalCores = topology.physicalCores;
    facts.performanceCores = topology.performanceCores;
    facts.efficiencyCores = topology.efficiencyCores;
    facts.cpuSharePercent =
        updateCpuShare(cpuShareSample, steadyNowSeconds(), processCpuSeconds, topology.logicalProcessors);
    WorkerPoolHandle& pool = workerPool(engine.settings);
    facts.workerCount = pool.workerCount;
    // The pool pointer can be null; the worker count is then still shown, but no task counts are.
    if (const WorkerPool* running = pool.pool.load()) {
        const uint32_t shown = std::min<uint32_t>(running->slotCount, kOverlayTaskSlots);
        for (uint32_t slot = 0; slot < shown; ++slot) {
            // Relaxed order is enough, since each counter is shown by itself and orders no other
            // data; the counts may come from slightly different moments.
            facts.tasksRun.push_back(running->slots[slot].tasksRun.load(std::memory_order_relaxed));
        }
    }
    facts.privateBytes = processPrivateBytes();
}

} // namespace

std::vector<std::wstring> buildOverlayText(Engine& engine, double fps, double frameMs) {
    OverlayFacts facts;
    facts.fps = fps;
    facts.frameMs = frameMs;
    addFrameStatsFacts(engine.stats, facts);
    facts.layout = engine.layout;
    facts.quality = engine.settings.Quality;
    addRendererFacts(engine, facts);
    addSkyFacts(engine, facts);
    addCpuFacts(engine, facts);
    return overlayTextLines(facts);
}

void adaptQuality(AdaptiveQualityState& state, Engine& engine, double frameMs, double dt) {
    EngineBudget next;
    // `next` is filled only when the step returns true, so it must not be applied otherwise. A GPU
    // total of 0.01 ms or less makes the step judge by `frameMs`.
    if (adaptiveQualityStep(state, engine.stats.gpu.totalMs, engine.budget, frameMs, dt, next)) {
        engine.setBudget(next);
    }
}

void resetAdaptiveQualityFor(AdaptiveQualityState& state, const Engine& engine, double targetMs) {
    // Takes the engine's present budget as the new bases, so calling this while quality is reduced
    // would make the reduced budget the new full level.
    resetAdaptiveQuality(state, targetMs, engine.budget);
}

std::string engineGpuKey(const Engine& engine) {
    return engine.renderer ? formatGpuKey(engine.renderer->report.info) : std::string();
}

std::string engineDriverText(const Engine& engine) {
    return engine.renderer ? toNarrow(formatDriverVersion(engine.renderer->report.info)) : std::string();
}

} // namespace vl
