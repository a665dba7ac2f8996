#pragma once
// The search, on the running show, for the largest particle budget the
// graphics card sustains at each of a list of frame-rate targets: the budget
// grows by 1.6 until one fails, then the interval between the last passing
// and the first failing budget is bisected geometrically. It holds no thread
// and no timer: its owner calls onFrame once per rendered frame, on the
// thread that drives the engine, and each call counts as 1/60 s.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vl {

// The facts of the last rendered frame that the search samples.
struct CalibrationFrame {
    bool gpuTimingsValid = false;
    double gpuTotalMs = 0.0;
    double liveParticles = 0.0;
};

// What the search asks of the engine it drives; the engine (or a test's
// fake) fills these with calls on itself. All are called on the owner's thread.
struct CalibrationEngine {
    // Sets the engine's current budget with only the particle budget replaced.
    std::function<void(uint32_t particleBudget)> setParticleBudget;
    // Marks the GPU particle buffers to be cleared on the next frame.
    std::function<void()> resetParticleBuffers;
    std::function<void(int32_t scenario, uint64_t seed)> restartShow;
    std::function<CalibrationFrame()> lastFrame;
};

// One measurement.
struct CalibrationStep {
    uint32_t budget = 0;
    double p95GpuMs = 0.0;
    double medianGpuMs = 0.0; // 0 when no GPU time was sampled
    double p95FrameMs = 0.0;
    double meanParticles = 0.0; // 0 when no particle count was sampled
    bool ok = false;
};

// The search of one frame-rate target.
struct CalibrationTarget {
    int32_t targetFps = 0;
    uint32_t bestBudget = 0; // 0 while no budget has passed
    double bestParticles = 0.0;
    double bestGpuMs = 0.0; // 95th-percentile GPU time at bestBudget
    bool done = false;      // a budget at or above maxBudget passed
    std::vector<CalibrationStep> steps;
};

class CalibrationRun {
  public:
    std::vector<int32_t> targets; // ascending once started
    std::vector<CalibrationTarget> results;
    size_t targetIndex = 0;
    uint32_t low = 0;     // largest budget known to pass in this target
    uint32_t high = 0;    // smallest budget known to fail
    uint32_t current = 0; // budget under test
    uint32_t minBudget = 0;
    uint32_t maxBudget = 0;
    double settleSeconds = 3.0;
    double measureSeconds = 3.0;
    double elapsed = 0.0; // simulated time since the budget change or since sampling began
    int32_t stepsInTarget = 0;
    int32_t maxStepsPerTarget = 10;
    bool measuring = false;
    bool finished = true;
    bool bisecting = false; // a failing budget has been seen in this target
    bool lastTooSlow = false;
    // Set by the owner before start to measure every budget on a fresh show.
    bool restartShow = false;
    int32_t restartScenario = 0;
    uint64_t restartSeed = 1;
    std::vector<double> gpuMsSamples;
    std::vector<double> frameMsSamples;
    std::vector<double> particleSamples;

    // Begins a new search (clearing earlier results); an empty target list
    // finishes at once without touching the engine.
    void start(CalibrationEngine& engine, std::vector<int32_t> targetList, double settle, double measure,
               uint32_t largestBudget);
    // One call after each rendered frame; returns finished.
    bool onFrame(CalibrationEngine& engine, double frameMs);

    void applyBudget(CalibrationEngine& engine);
    void evaluateStep(CalibrationEngine& engine);

  private:
    double settleTime() const;
    bool chooseNextBudget();
    void beginNextTarget(CalibrationEngine& engine);
};

// The smallest budget the search works with and its first budget.
constexpr uint32_t kCalibrationMinBudget = 40000;
constexpr uint32_t kCalibrationFirstBudget = 120000;

// The budget a finished target found sustainable; a target in which nothing
// passed gives the smallest budget, so a stored calibration never runs a show
// without particles.
uint32_t sustainedBudget(const CalibrationTarget& target);

// What a finished search stored, for the user and the log, e.g. "150000
// particles at 60 fps, 240000 at 144 fps". A target that was not sustained
// says so and names the smallest budget used in its place: "60 fps was not
// reached even at the smallest budget; using 40000 particles". Empty for no
// results.
std::string calibrationOutcomeText(const std::vector<CalibrationTarget>& results);

// What a stored calibration sets in the engine's budget; the render scale and
// the capacities stay as they were.
struct CalibratedBudget {
    uint32_t particleBudget = 0;
    int32_t maxFireworks = 0;
    float smokeScale = 0.0f;
};

// Takes the stored calibration of this card, driver and display size from the
// default calibration store, for a frame-rate target (0 = unlimited). False,
// and `budget` untouched, when there is none.
bool lookupCalibration(const std::string& gpuKey, const std::string& driver, int32_t width, int32_t height,
                       int32_t targetFps, CalibratedBudget& budget);

} // namespace vl
