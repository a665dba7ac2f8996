#pragma once
// The conductor of one fireworks show: advances in fixed steps of 1/120 s,
// walks the phase machine, plans salvos, launches and flies shells, bursts
// them through the composer and keeps the histories and the load estimate
// that shape the next choices. One per engine; only the engine's frame thread
// touches it. Every random decision comes from `rng` or from generators seeded
// by its outputs, so a show is reproducible from its seed.

#include "core/vec3.h"
#include "settings/settings.h"
#include "show/ground_effects.h"
#include "show/panorama_layout.h"
#include "show/palette.h"
#include "show/pcg32.h"
#include "show/show_records.h"
#include "show/spark_emitter.h"

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

namespace vl {

enum class ShowPhase : int32_t { Opening = 0, Quiet, Moderate, Volley, Finale, Recovery, Scripted };
inline constexpr int kShowPhaseCount = 7;

// "opening" ... "scripted", "?" for any other value.
const char* showPhaseName(int32_t phase);

enum class SalvoKind : int32_t {
    Single = 0, Pair, Sweep, Line, LayeredPair, GroundVolley, WaterfallWithShells, RisingCalibres, Barrage
};
inline constexpr int kSalvoKindCount = 9;

inline constexpr int kPositionBins = 16;
inline constexpr uint32_t kNoTailSlot = 0xffff;
inline constexpr double kShowStep = 1.0 / 120.0;
inline constexpr double kNever = 1e18;

// Read by the overlay and the benchmarks.
struct ShowStats {
    uint32_t phase = 0;
    uint32_t shellsInFlight = 0;
    int32_t activeBursts = 0;
    uint32_t groundEffects = 0;
    uint32_t estimatedLoad = 0;
    uint32_t particleBudget = 0;
    float loadScale = 1.0f;
};

struct ShellInFlight {
    BurstRequest burst; // position and velocity are filled in when it bursts
    Vec3 position;
    Vec3 velocity;
    float dragPerMass = 0; // 1/m
    double burstTime = 0;
    uint32_t tailSlot = kNoTailSlot;
    float tailRate = 0;
    float smokeTimer = 0; // s
    uint32_t tailSeed = 0;
};

// How a shell leaves the mortar: the muzzle speed that carries it against
// quadratic drag to its burst height, and the time it takes to get there.
struct ShellFlight {
    float muzzleSpeed = 0; // m/s
    float apexTime = 0;    // s
    float dragPerMass = 0; // 1/m
};
// sizeScale is the type's Size / 100; above 1.3 the apex is 10 % higher.
ShellFlight shellFlight(float calibre, float heightScale, float sizeScale);

struct ShowDirector {
    Settings settings;
    PanoramaLayout layout;
    int32_t scenario = 0;      // 0 procedural, 1..13 scripted
    Pcg32 rng;                 // the only generator of the show
    int32_t palette = 0;
    float trailAmount = 1.0f;
    float smokeAmount = 1.0f;
    float loadScale = 1.0f;    // density scale of the current salvo, 0.35..1
    float flickerAmount = 1.0f;
    bool breakFlash = true;
    bool smokeEnabled = true;
    std::vector<double> emitterExpiry = std::vector<double>(kEmitterSlots, -1.0);
    uint32_t emitterCursor = 0;
    EmissionLists emission;    // the engine reads and empties it every frame
    std::vector<FlashLight> flashLights;
    std::vector<DelayedBurst> delayedBursts;
    std::vector<ShellInFlight> shells;
    std::vector<GroundEffect> groundEffects;
    std::vector<PlannedLaunch> plannedLaunches;
    std::deque<LoadEntry> loadQueue;
    ShowStats stats;
    uint64_t launchCount = 0;
    uint64_t burstCount = 0;
    int32_t peakActiveBursts = 0;
    double time = 0;
    double accumulator = 0;
    double phaseEnd = 0;
    double nextLaunch = 0.3;
    double nextFinale = 0;
    double nextScenarioStep = 0;
    int32_t scenarioStep = 0;
    ShowPhase phase = ShowPhase::Opening;
    Vec3 wind;                 // m/s, y always 0
    float windSpeed = 0;
    float windDirection = 0;   // radians
    uint32_t particleBudget = 400000; // written by the engine's budget step
    uint32_t measuredParticles = 0;   // written by the engine frame
    bool measuredValid = false;
    float loadRatio = 1.0f;    // measured / estimated emitted particles, 0.02..25
    int32_t maxFireworks = 60; // cap of shells in flight plus active bursts
    bool paused = false;
    float viewZoom = 1.0f;     // zoom of the first view, 0.5..4
    std::array<float, kFireworkTypeCount> typeHistory{};   // 65 s time constant
    std::array<float, kFireworkTypeCount> recentTypes{};   // 6 s
    std::array<float, kFireworkTypeCount> salvoTypeCount{}; // within one salvo candidate
    std::array<float, kPaletteColorCount> colourHistory{}; // 65 s
    std::array<float, kPositionBins> positionHistory{};     // 12 s

    // The engine frame, once per rendered frame; dt is clamped to [0, 0.25] s.
    void advance(double dt);
    void tick();
    void applySettings(const Settings& source);

    // Shells in flight at their full burst load plus the emitted particles
    // still expected alive; estimateLoad corrects only the emitted part by
    // the measured ratio.
    uint32_t estimateLoadRaw() const;
    uint32_t estimateLoad() const;
    // The bursts that the shells in flight will make, at density `scale`.
    double shellLoad(float scale) const;
    // `sum` plus the particles of the load queue still expected alive, times `scale`.
    double emittedLoad(double sum, double scale) const;

    // Horizontal extent of the views as azimuths (radians). The layout keeps
    // view units, which are tangents.
    float leftAzimuth() const;
    float rightAzimuth() const;
    int positionBin(float lateral) const;

    // Salvo planning and launch choice.
    void planSalvo();
    std::vector<PlannedLaunch> buildSalvo(SalvoKind kind, ShowPhase salvoPhase, Pcg32& salvoRng);
    float scoreSalvo(const std::vector<PlannedLaunch>& launches) const;
    int32_t chooseFireworkType(Pcg32& r, ShowPhase salvoPhase);
    float chooseCalibre(Pcg32& r, ShowPhase salvoPhase) const;
    float chooseLaunchPosition(Pcg32& r) const;
    float launchDistance(Pcg32& r, float calibre, float heightScale) const;
    PlannedLaunch makeLaunch(Pcg32& r, int32_t type, float calibre, float lateral, double delay,
                             uint8_t c1, uint8_t c2, uint8_t c3) const;
    // Queues one launch at once (the watch window's number keys, the captures).
    void launchNow(int32_t type, float calibre, float fraction);

    // Shells in flight and bursts.
    void launchShell(const PlannedLaunch& launch);
    void updateShells();
    void burstShell(const BurstRequest& request);
    EmissionContext emissionContext();

    // Scripted scenarios.
    void updateScenario();
    void scheduleScenarioLaunch(int32_t type, float calibre, float lateral, double delay);

private:
    void updateProceduralShow();
    void chooseNextPhase();
    void startDueLaunches();
    void startDueDelayedBursts();
    void decayHistories();
    int32_t updateFlashLights();
    void updateLoadRatio();
    void recordLaunch(const PlannedLaunch& launch);
    void startGroundLaunch(const PlannedLaunch& launch);
    void stepGroundEffects();
    void maxStressStep();
    float randomLateral();
};

// Particles that one shell of the type and calibre produces.
float typeLoadFactor(const ShowDirector& director, int32_t type, float calibre);

// The budget record of the engine, as far as the show reads it.
struct EngineBudget {
    uint32_t particles = 400000;   // spark budget of the show
    uint32_t fireworks = 60;       // cap of shells plus bursts
    float renderScale = 1.0f;
    float smokeScale = 0.5f;
    uint32_t capacity = 1048576;   // spark slots of the particle buffers
    uint32_t smokeCapacity = 65536;
};

// The show never plans with fewer than 20000 particles or 4 fireworks.
void applyShowBudget(ShowDirector& director, const EngineBudget& budget);

} // namespace vl
