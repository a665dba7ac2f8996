#pragma once
// One running fireworks show on a set of views. The engine owns a copy of
// the settings, the renderer, the show director, the night sky and the
// optional CPU particle pool. Its owner builds it with `new`, calls
// `initialize` once and `renderFrame` once per frame, and destroys it (the
// destructor waits for the GPU). A lost device is never repaired here: the
// owner destroys the engine and builds a new one from the same settings and
// views. Main thread only; the CPU particle step runs on the borrowed pool.

#include "engine/engine_stats.h"
#include "engine/engine_view.h"
#include "engine/overlay_quads.h"
#include "engine/view_constants.h"
#include "render/output_frame.h"
#include "settings/settings.h"
#include "show/cpu_particle_pool.h"
#include "show/panorama_layout.h"
#include "show/show_director.h"
#include "sky/sky_overlay_records.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vl {

class AudioEngine;
class NightSky;
class Renderer;
struct WorkerPoolHandle;

struct RunOptions {
    bool forceWarp = false;      // use the software adapter
    bool presentSync = true;     // wait for the display when presenting
    bool tearingAllowed = false; // swap chains may tear when not synchronised
    bool smallRun = false;       // preview-sized: small budget, no labels, no compass
    bool fixedWorkload = false;  // the show is never told the measured count
    uint32_t particlesOverride = 0;
    uint32_t capacityOverride = 0;
    double fixedSkyTime = 0; // Unix seconds; > 0 the sky advances by frame steps
    bool debugLayer = false;
    bool showOverlay = false;               // diagnostics text panel on the first view
    WorkerPoolHandle* workerPool = nullptr; // borrowed; CPU particle step
    AudioEngine* audio = nullptr;           // borrowed; null = silent
};

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // On false (`error`, when given, says why) the engine is only fit for destruction.
    bool initialize(const Settings& settings, const std::vector<EngineView>& views, uint64_t seed,
                    int scenario, const RunOptions& options, std::wstring* error);
    // Replaces the budget between frames, inside the capacities of this engine.
    void setBudget(const EngineBudget& b);
    // One frame on every view; false when the graphics device is lost.
    bool renderFrame(double dt);
    // Writes the view captured by the last frame as a PNG file; the capture is consumed.
    bool saveScreenshot(const std::wstring& path);
    // The same as a new file: a taken name gets a counter (writeNewPngFile),
    // so no screenshot ever replaces another. `written` receives the name used.
    bool saveNewScreenshot(const std::wstring& path, std::wstring* written);
    // A new show for a scenario and seed between frames.
    void restartShow(int scenario, uint64_t seed);
    // A new show on a cleared sky: no spark, smoke, afterglow or exposure of
    // the previous show remains, so one engine can make a set of pictures as
    // if each had an engine of its own. Between frames.
    void beginFreshShow(int scenario, uint64_t seed);
    // Ends every live spark and smoke puff, on the GPU from the next frame
    // and in the CPU pool at once. Between frames.
    void clearParticles();
    // Creates, refreshes or removes the night sky as the settings say.
    void loadNightSky();

    // Splits the frame's requests between the GPU and the CPU pool, records
    // the GPU passes and runs the CPU step.
    void dispatchSpawnRequests(const EmissionLists& show, const SimConstants& constants);
    SimConstants simulationConstants(float dt) const;
    ViewConstants viewConstants(const PanoramaView& view, int index, double showTime) const;
    OutputParams outputParams(float dt) const;
    void buildOverlayQuads(const OverlayLists& lists, std::vector<OverlayQuad>& quads) const;
    void buildTextPanel(std::vector<OverlayQuad>& quads) const;

    // --- fields ---
    Settings settings;
    RunOptions options;
    int32_t simMode = 1; // 1 GPU simulation, 2 hybrid, 3 CPU simulation
    float cpuShare = 0;  // share of the spark emitters simulated on the CPU
    std::unique_ptr<CpuParticlePool> cpuPool;
    std::vector<Particle> cpuSparks; // the CPU pool's draw list of the frame
    EmissionLists gpuEmission;       // the GPU share; its totals are the running first indexes
    double hybridClock = 0;
    double targetFrameMs = 16.6;
    bool budgetFromCalibration = false;
    std::unique_ptr<Renderer> renderer;
    ShowDirector show;
    PanoramaLayout layout;
    std::vector<EngineView> views;
    std::unique_ptr<NightSky> sky;
    double skyStartTime = 0;
    double skyElapsed = 0;
    double skyOverlayTime = -1;
    double wallClockStart = 0;
    std::vector<std::vector<SkySprite>> skyOverlays;
    std::vector<OverlayLists> skyLabels;
    std::vector<int32_t> outputIndex;
    EngineBudget budget;
    EngineFrameStats stats;
    std::vector<std::wstring> overlayLines; // replaced by the host before a frame
    int32_t screenshotView = -1;            // set by the host, cleared by saveScreenshot
    uint32_t scenarioHash = 1;

    // The renderer's font cell and atlas size (defaults without a renderer).
    FontGrid fontGrid() const;

  private:
    void updateSky(double dt);
    void rebuildSkyOverlays();
    void fillOverlayQuads(size_t view);
    void recordViews(const OutputParams& params);
    void recordOutput(size_t view, const ViewConstants& constants, const OutputParams& params);
    void storeFrameStats(double t0, double t1, double t2);
    void adjustHybridShare(float dt);
    // The renderer's side of the simulation and drawing.
    void recordGpuSimulation(const EmissionLists& lists, const SimConstants& constants);
    void uploadCpuDrawList();

    GpuCounters gpuCounters_; // what the renderer's last readback measured
    GpuTimings gpuTimings_;
    std::vector<OverlayQuad> overlayQuads_; // the frame's list, emptied per view
};

// The steady clock in milliseconds.
double steadyMilliseconds();
// The wall clock in Unix seconds.
double wallClockSeconds();
// A new default renderer.
std::unique_ptr<Renderer> makeRenderer();
// Moves `next` into `owner`, destroying the previous renderer.
void replaceRenderer(std::unique_ptr<Renderer>& owner, std::unique_ptr<Renderer> next);
// Empties one view's label record before it is rebuilt.
void clearSkyLabels(OverlayLists& labels);
// Empties the four lists and zeroes both totals, keeping the capacities.
void emptyEmissionLists(EmissionLists& lists);
// The shaders' scenario hash: (u32(seed) x 0x9e3779b1) mod 997 in 32 bits.
uint32_t scenarioHashFor(uint64_t seed);

} // namespace vl
