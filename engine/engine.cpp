// The engine's construction, initialization, budget and show restarts, and
// the ordered destruction.

#include "engine/engine.h"

#include "bench/calibration_run.h"
#include "core/log.h"
#include "core/os.h"
#include "core/text.h"
#include "engine/engine_budget.h"
#include "render/adapter_report.h"
#include "render/adapters.h"
#include "render/renderer.h"
#include "show/show_restart.h"
#include "show/spark_kernels.h"
#include "sky/night_sky.h"
#include "sky/night_sky_loader.h"

#include <algorithm>
#include <chrono>

namespace vl {
namespace {

// A null `error` means the caller does not want the text, so it is dropped.
void setError(std::wstring* error, const std::wstring& text) {
    if (error != nullptr) {
        *error = text;
    }
}

BudgetAdapter budgetAdapterFrom(const AdapterReport& report) {
    BudgetAdapter adapter;
    adapter.software = report.info.isSoftware;
    adapter.unifiedMemory = report.uma;
    adapter.localBudget = report.localBudget;
    adapter.nonLocalBudget = report.nonLocalBudget;
    return adapter;
}

// Fills `report` from the adapter; without a device handle only the adapter
// information itself is known.
void probeReport(const AdapterInfo& adapter, AdapterReport& report) {
    // Cleared first so that nothing from an earlier adapter survives in a reused report. A failed
    // probe may have filled some fields, hence the second reset, after which only `info` is set.
    report = AdapterReport{};
    if (!probeAdapter(adapter, report)) {
        report = AdapterReport{};
        report.info = adapter;
    }
}

// A stored calibration of this adapter and display size replaces the
// particle and firework budget.
bool applyCalibration(const Settings& settings, const AdapterInfo& adapter, const EngineView& view,
                      EngineBudget& budget) {
    // Returns false with the budget untouched when no calibration is found, so the values chosen
    // before stay in force. `budget.capacity` must already be set, because the particle count is
    // limited by it.
    CalibratedBudget found;
    const int32_t targetFps = frameRateForChoice(settings.FrameRate, 60);
    if (!lookupCalibration(formatGpuKey(adapter), toNarrow(formatDriverVersion(adapter)), view.width,
                           view.height, targetFps, found)) {
        return false;
    }
    // Held in 64 bits because the multiplication by 3 comes before the halving: 2,000,000,000 * 3
    // would not fit in 32 bits.
    uint64_t particles = found.particleBudget;
    if (settings.Profile == 2) {
        particles = particles * 3 / 2;
    }
    budget.particles = static_cast<uint32_t>(std::min<uint64_t>(particles, particleLimit(budget.capacity)));
    // A negative count becomes 0 here; cast directly, it would turn into a huge unsigned number.
    budget.fireworks = static_cast<uint32_t>(std::max(found.maxFireworks, 0));
    return true;
}

// Zero means "no override". The order matters: a particle override only ever raises the capacity,
// to at least 1.5 times the particles, while a capacity override replaces it outright. With
// 1,400,000 particles and a capacity override of 1,048,576, the capacity first becomes at least
// 2,100,000 and then ends at 1,048,576, below the particle count.
void applyOverrides(const RunOptions& options, EngineBudget& budget) {
    if (options.particlesOverride != 0) {
        budget.particles = options.particlesOverride;
        // Computed in 64 bits and capped before narrowing: 3,000,000,000 particles give
        // 4,500,000,000, which is stored as 4,294,967,295 instead of wrapping.
        const uint64_t raised = static_cast<uint64_t>(options.particlesOverride) * 3 / 2;
        budget.capacity = static_cast<uint32_t>(
            std::max<uint64_t>(budget.capacity, std::min<uint64_t>(raised, UINT32_MAX)));
    }
    if (options.capacityOverride != 0) {
        budget.capacity = options.capacityOverride;
    }
}

// Any non-empty value turns wave operations off, even "0"; an unset or empty variable leaves them
// allowed.
bool waveOpsAllowed() {
    const std::optional<std::wstring> value = environmentVariable(L"VL_NO_WAVE");
    return !value || value->empty();
}

// Keeps the order of the views, so placement i describes view i.
std::vector<ViewPlacement> placementsOf(const std::vector<EngineView>& views) {
    std::vector<ViewPlacement> placements;
    placements.reserve(views.size());
    for (const EngineView& view : views) {
        placements.push_back({view.x, view.y, view.width, view.height, view.primary, view.mmPerPixel});
    }
    return placements;
}

// Disabled GPU acceleration wins over an explicit SimMode. A SimMode outside 1..3 means automatic:
// 3 (CPU) on a software adapter, 1 (GPU) on any other.
int32_t simulationModeFor(const Settings& settings, bool softwareAdapter) {
    if (settings.GpuAcceleration == 0) {
        return 3;
    }
    if (settings.SimMode >= 1 && settings.SimMode <= 3) {
        return settings.SimMode;
    }
    return softwareAdapter ? 3 : 1;
}

float startShareFor(int32_t simMode) {
    return simMode == 3 ? 1.0f : simMode == 2 ? 0.25f : 0.0f;
}

} // namespace

// Only differences between two calls mean anything; the steady clock does not jump when the system
// time is changed.
double steadyMilliseconds() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Uses the low 32 bits of the seed only, so seeds that differ by a multiple of 2^32 give the same
// value. The product wraps at 32 bits and the result lies in 0..996; seed 1 gives 30.
uint32_t scenarioHashFor(uint64_t seed) {
    return (static_cast<uint32_t>(seed) * 0x9e3779b1u) % 997u;
}

std::unique_ptr<Renderer> makeRenderer() {
    return std::make_unique<Renderer>();
}

// The old renderer is destroyed while `owner` is already null, so code reached during its teardown
// cannot find the new one through `owner`.
void replaceRenderer(std::unique_ptr<Renderer>& owner, std::unique_ptr<Renderer> next) {
    owner.reset();
    owner = std::move(next);
}

void clearSkyLabels(OverlayLists& labels) {
    labels.clear();
}

Engine::Engine() = default;

Engine::~Engine() {
    // The renderer first: it waits for the GPU and releases the outputs and
    // the device before anything the GPU might still read goes away.
    renderer.reset();
    // Released by hand because the implicit destruction of members runs only after this body, in
    // reverse order of declaration.
    outputIndex.clear();
    overlayLines.clear();
    skyLabels.clear();
    skyOverlays.clear();
    sky.reset();
    views.clear();
    layout = PanoramaLayout{};
    show = ShowDirector{};
    gpuEmission = EmissionLists{};
    cpuSparks.clear();
    cpuPool.reset();
}

// Each stage reads what the earlier ones settled: adapter, budget, renderer, layout, outputs, CPU
// pool, show, sky. A false return does not roll back: settings, options and views are already
// replaced, and a renderer may already exist.
bool Engine::initialize(const Settings& newSettings, const std::vector<EngineView>& newViews, uint64_t seed,
                        int scenario, const RunOptions& newOptions, std::wstring* error) {
    settings = newSettings;
    options = newOptions;
    views = newViews;

    AdapterInfo adapter;
    const bool useWarp = options.forceWarp || settings.GpuAcceleration == 0;
    // A failed selection is retried with the software choice forced on; only when both attempts
    // fail is there an error.
    if (!selectAdapter(settings.Adapter, useWarp, adapter) && !selectAdapter(L"", true, adapter)) {
        setError(error, L"No Vulkan adapter is available.");
        return false;
    }

    AdapterReport report;
    probeReport(adapter, report);
    budget = chooseBudget(settings, budgetAdapterFrom(report), options.smallRun);

    budgetFromCalibration = false;
    // A calibration counts only for automatic quality in a full-size run without a particle
    // override. The check for views guards the `views[0]` below.
    if (settings.Quality == 0 && !options.smallRun && options.particlesOverride == 0 && !views.empty()) {
        probeReport(adapter, report);
        budgetFromCalibration = applyCalibration(settings, report.info, views[0], budget);
    }
    // Applied after the calibration so that overrides win, and before the renderer description
    // copies the capacities.
    applyOverrides(options, budget);

    RendererDesc desc;
    desc.adapter = adapter;
    desc.sparkCapacity = budget.capacity;
    desc.smokeCapacity = budget.smokeCapacity;
    desc.debugLayer = options.debugLayer;
    desc.allowWaveOps = waveOpsAllowed();
    replaceRenderer(renderer, makeRenderer());
    std::wstring rendererError;
    if (!renderer->initialize(desc, &rendererError)) {
        setError(error, rendererError);
        return false;
    }
    renderer->presentSync = options.presentSync;

    const bool physical = settings.FovMode == 0 && !options.smallRun && !options.fixedWorkload;
    // ZoomOut is in tenths: 15 is passed as 1.5.
    layout = buildPanoramaLayout(placementsOf(views), static_cast<float>(settings.Fov),
                                 settings.MultiMonitor == 0 ? LayoutArrangement::Panorama
                                                            : LayoutArrangement::SeparateViews,
                                 physical ? LayoutAngles::PhysicalSize : LayoutAngles::Manual,
                                 static_cast<float>(settings.ZoomOut) * 0.1f);

    // Rebuilt in step with `views`: entry i is the renderer output of view i.
    outputIndex.clear();
    for (const EngineView& view : views) {
        // HDR needs both a view that reports it and a setting of 0 or 2.
        const bool hdr = view.hdr && (settings.Hdr == 0 || settings.Hdr == 2);
        const int index =
            view.window != nullptr
                ? renderer->createWindowOutput(view.window, view.width, view.height, hdr,
                                               options.tearingAllowed && renderer->report.tearing)
                : renderer->createOffscreenOutput(view.width, view.height, hdr);
        if (index < 0) {
            setError(error, L"Could not create the swap chain.");
            return false;
        }
        outputIndex.push_back(index);
    }

    scenarioHash = scenarioHashFor(seed);

    simMode = simulationModeFor(settings, adapter.isSoftware);
    cpuShare = startShareFor(simMode);
    // Dropped even when mode 1 follows, so a repeated initialize keeps no pool sized for the
    // previous budget.
    cpuPool.reset();
    if (simMode != 1) {
        cpuPool = std::make_unique<CpuParticlePool>(budget.capacity, budget.smokeCapacity, sparkKernel());
    }
    stats.simMode = simMode;

    restartShow(scenario, seed);
    // The overrides are not held to the capacity rule here, unlike setBudget.
    applyShowBudget(show, budget);
    stats.appliedBudget = budget;

    logMessage(L"engine: %zu view(s), budget %u particles (capacity %u), %d fireworks, scenario %s",
               views.size(), budget.particles, budget.capacity, static_cast<int>(budget.fireworks),
               showScenarioName(scenario));

    loadNightSky();
    return true;
}

// The request is first fitted to the current budget's capacity, since the renderer's buffers and
// the CPU pool were sized at initialization. `stats` then reports the adopted budget, not the
// requested one.
void Engine::setBudget(const EngineBudget& b) {
    budget = budgetWithinCapacity(budget, b);
    applyShowBudget(show, budget);
    stats.appliedBudget = budget;
}

// Leaves live particles, exposure and `scenarioHash` alone; beginFreshShow resets those as well.
// The `vl::` is required, because the unqualified name would find this member.
void Engine::restartShow(int scenario, uint64_t seed) {
    vl::restartShow(show, settings, layout, budget, scenario, seed);
}

void Engine::beginFreshShow(int scenario, uint64_t seed) {
    clearParticles();
    // A renderer can exist without a device if its initialization failed; then there is no GPU
    // state to reset.
    if (renderer && renderer->device.device != VK_NULL_HANDLE) {
        renderer->waitIdle(); // the exposure state and the history may still be read
        for (RenderOutput& output : renderer->outputs) {
            output.historyValid = false;
        }
        const uint8_t freshExposure[kExposureStateBytes] = {};
        renderer->uploadBufferNow(renderer->particleBuffers[kExposureState], freshExposure,
                                  sizeof(freshExposure));
    }
    scenarioHash = scenarioHashFor(seed);
    restartShow(scenario, seed);
}

// The CPU side is emptied at once, while the GPU side is only flagged for reinitialization. Both
// owners may be null, so this also works before initialize.
void Engine::clearParticles() {
    if (renderer) {
        renderer->needsParticleInit = true;
    }
    if (cpuPool) {
        cpuPool->clear();
    }
    cpuSparks.clear();
    stats.cpuParticles = 0;
    stats.cpuSmoke = 0;
}

void Engine::loadNightSky() {
    const double now = wallClockSeconds();
    // Taken before the load, which may create the sky. Only a change from no sky to a sky restarts
    // `wallClockStart`; reloading an existing one keeps it.
    const bool hadSky = sky != nullptr;
    SkyClock clock{skyStartTime, skyElapsed, skyOverlayTime};
    vl::loadNightSky(sky, clock, settings, now, options.fixedSkyTime, processSkyCatalogues());
    skyStartTime = clock.startTime;
    skyElapsed = clock.elapsed;
    skyOverlayTime = clock.overlayTime;
    if (sky && !hadSky) {
        wallClockStart = now; // the sky's elapsed time counts from here
    }
}

} // namespace vl
