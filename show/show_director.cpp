/*
 * Runs the show clock and decides when things happen. advance cuts frame time into fixed ticks;
 * each tick moves the clock and wind, lets the procedural or scripted planner act, then starts due
 * launches, steps shells and ground effects, starts delayed bursts and refreshes the histories and
 * load figures. The load estimate feeds back into planning: over budget, no new salvo is planned.
 * Phases set the launch rate, and the finale has its own timer beside the weighted phase choice.
 */
#include "show/show_director.h"

#include "show/shell_calibre.h"

#include <algorithm>
#include <cmath>

namespace vl {
namespace {

constexpr float kDegreesToRadians = 0.017453294f;
constexpr int kFirstGroundType = 29;
constexpr int kSalute = 28;

// Per-step decay factors of the histories.
constexpr float kLongDecay = 0.9998718f;   // exp(-1 / (120 * 65))
// 720 steps of 1/120 s make 6 s. These factors are tied to kShowStep and must be recomputed if the
// step changes.
constexpr float kRecentDecay = 0.998612f;  // exp(-1 / 720)
constexpr float kPositionDecay = 0.9993058f; // exp(-1 / 1440)

constexpr const char* kPhaseNames[kShowPhaseCount] = {"opening", "quiet", "moderate", "volley",
                                                      "finale", "recovery", "scripted"};

// Weights of the next phase, by the phase that ends: quiet, moderate, volley, recovery.
struct PhaseRow {
    float quiet, moderate, volley, recovery;
};
// Indexed by the ShowPhase value, so the rows must follow the enum. No row leads to the finale,
// which updateProceduralShow starts by the clock.
constexpr PhaseRow kNextPhaseWeights[kShowPhaseCount] = {
    {0.0f, 0.6f, 0.4f, 0.0f},   // opening
    {0.0f, 0.7f, 0.3f, 0.0f},   // quiet
    {0.35f, 0.2f, 0.45f, 0.0f}, // moderate
    {0.3f, 0.5f, 0.0f, 0.2f},   // volley
    {0.0f, 0.0f, 0.0f, 1.0f},   // finale
    {0.5f, 0.5f, 0.0f, 0.0f},   // recovery
    {0.0f, 1.0f, 0.0f, 0.0f},   // scripted
};

// Trail sparks per star, relative to the star count.
float trailFactor(int32_t type) {
    switch (type) {
    case 0: case 11: case 17: return 18.0f;
    case 3: case 4: return 90.0f;
    case 5: case 10: case 19: return 14.0f;
    case 6: case 7: return 70.0f;
    case 15: case 16: return 12.0f;
    case 23: case 24: return 30.0f;
    default: return 1.6f;
    }
}

// Relative rate that updateProceduralShow scales by the settings. The finale doubles it in its
// last 5 s; opening, volley and scripted share the default.
float baseLaunchRate(ShowPhase phase, double finaleLeft) {
    switch (phase) {
    case ShowPhase::Quiet: return 6.0f;
    case ShowPhase::Moderate: return 9.0f;
    case ShowPhase::Recovery: return 5.5f;
    case ShowPhase::Finale: return finaleLeft >= 5.0 ? 120.0f : 240.0f;
    default: return 8.0f;
    }
}

} // namespace

const char* showPhaseName(int32_t phase) {
    return phase >= 0 && phase < kShowPhaseCount ? kPhaseNames[phase] : "?";
}

// Counts the stars plus their trail sparks. At trailAmount 1 a 6 inch shell of type 3 gives 240 +
// 240 · 90 = 21840, one with the default factor 624. A salute counts 200 at any calibre.
float typeLoadFactor(const ShowDirector& director, int32_t type, float calibre) {
    if (type == kSalute)
        return 200.0f;
    const auto stars = static_cast<float>(shellCalibreParams(calibre).stars);
    return stars + stars * trailFactor(type) * director.trailAmount;
}

void applyShowBudget(ShowDirector& director, const EngineBudget& budget) {
    director.particleBudget = std::max<uint32_t>(budget.particles, 20000u);
    director.maxFireworks = std::max<int32_t>(static_cast<int32_t>(budget.fireworks), 4);
}

// Derives the working values from the stored settings, with 100 % becoming 1.0. The result also
// depends on scenario, so set that before calling.
void ShowDirector::applySettings(const Settings& source) {
    settings = source;
    palette = settings.Palette;
    windSpeed = static_cast<float>(settings.WindStrength) * 0.12f;
    windDirection = static_cast<float>(settings.WindDirection) * kDegreesToRadians;
    trailAmount = settings.FxTrails ? static_cast<float>(settings.SparkTrails) / 100.0f : 0.0f;
    smokeAmount = settings.FxSmoke ? static_cast<float>(settings.SmokeAmount) / 100.0f : 0.0f;
    // These scenarios raise the smoke amount to at least 2 even with smoke switched off;
    // smokeEnabled still follows the setting, which is why the shell code tests both.
    if (scenario == 3 || scenario == 10)
        smokeAmount = std::max(smokeAmount, 2.0f);
    breakFlash = settings.FxBreakFlash != 0;
    smokeEnabled = settings.FxSmoke != 0;
    flickerAmount = settings.FxFlicker ? static_cast<float>(settings.FlickerAmount) / 100.0f : 0.0f;
}

float ShowDirector::leftAzimuth() const { return std::atan(layout.left); }
float ShowDirector::rightAzimuth() const { return std::atan(layout.right); }

// Splits the inner 90 % of the azimuth range into equal bins; anything outside falls into the
// first or last. With edges at -0.5 and 0.5 rad, azimuth 0 lands in bin 8. The minimum width
// prevents a division by zero.
int ShowDirector::positionBin(float lateral) const {
    const float left = 0.9f * leftAzimuth();
    const float width = std::max(0.9f * rightAzimuth() - left, 0.001f);
    const auto bin = static_cast<int>((lateral - left) / width * static_cast<float>(kPositionBins));
    return std::clamp(bin, 0, kPositionBins - 1);
}

void ShowDirector::advance(double dt) {
    if (paused)
        return;
    // One call adds at most 0.25 s, or 30 steps, so a long stall slows the show instead of causing
    // a burst of ticks. The remainder waits for the next frame.
    accumulator += std::clamp(dt, 0.0, 0.25);
    while (accumulator >= kShowStep) {
        accumulator -= kShowStep;
        tick();
    }
}

void ShowDirector::tick() {
    time += kShowStep;
    const auto t = static_cast<float>(time);
    // Two slow sines with periods of about 88 s and 27 s keep the gust within 0.69 to 1.31 times
    // windSpeed.
    const float gust = windSpeed * (1.0f + 0.22f * std::sin(0.071f * t) + 0.09f * std::sin(0.23f * t + 1.3f));
    wind = {std::sin(windDirection) * gust, 0.0f, std::cos(windDirection) * gust};

    // Within a scenario the procedural planner runs only while the phase is Finale. When that
    // ends, chooseNextPhase moves to Recovery and the planner stops again.
    if (scenario == 0 || phase == ShowPhase::Finale)
        updateProceduralShow();
    if (scenario != 0)
        updateScenario();

    // Launches come before the shell step, so a new shell flies in the tick that starts it.
    // Delayed bursts come after it, so one that a shell burst adds as already due starts in the
    // same tick.
    startDueLaunches();
    updateShells();
    stepGroundEffects();
    startDueDelayedBursts();
    decayHistories();
    const int32_t activeBursts = updateFlashLights();
    // Entries are queued by start, not by end, so an expired one can wait behind a longer one.
    // That does no harm to the estimate, since emittedLoad gives it a share of 0.
    while (!loadQueue.empty() && time > loadQueue.front().end)
        loadQueue.pop_front();
    updateLoadRatio();

    stats.phase = static_cast<uint32_t>(phase);
    stats.shellsInFlight = static_cast<uint32_t>(shells.size());
    stats.activeBursts = activeBursts;
    stats.groundEffects = static_cast<uint32_t>(groundEffects.size());
    stats.estimatedLoad = estimateLoad();
    stats.particleBudget = particleBudget;
    stats.loadScale = loadScale;
    peakActiveBursts = std::max(peakActiveBursts, activeBursts);
}

// Each launch adds 1 and decayHistories shrinks the sums. A type launched once a second settles
// near 6 in recentTypes and near 65 in typeHistory.
void ShowDirector::recordLaunch(const PlannedLaunch& launch) {
    typeHistory[static_cast<std::size_t>(launch.type)] += 1.0f;
    recentTypes[static_cast<std::size_t>(launch.type)] += 1.0f;
    colourHistory[launch.colours[0] % kPaletteColorCount] += 1.0f;
    positionHistory[static_cast<std::size_t>(positionBin(launch.lateral))] += 1.0f;
    ++launchCount;
}

void ShowDirector::startDueLaunches() {
    for (std::size_t i = 0; i < plannedLaunches.size();) {
        if (plannedLaunches[i].time > time) {
            ++i;
            continue;
        }
        // Copied because the slot is overwritten next. The list is unordered, and i stays put so
        // that the entry moved in is tested too.
        const PlannedLaunch launch = plannedLaunches[i];
        plannedLaunches[i] = plannedLaunches.back();
        plannedLaunches.pop_back();
        recordLaunch(launch);
        if (launch.type >= kFirstGroundType)
            startGroundLaunch(launch);
        else
            launchShell(launch);
    }
}

void ShowDirector::startDueDelayedBursts() {
    for (std::size_t i = 0; i < delayedBursts.size();) {
        if (delayedBursts[i].dueTime > time) {
            ++i;
            continue;
        }
        // Take the entry out before bursting: the context holds a pointer to delayedBursts, and an
        // append during the burst could move the storage under a reference.
        const BurstRequest request = delayedBursts[i].request;
        delayedBursts[i] = delayedBursts.back();
        delayedBursts.pop_back();
        burstShell(request);
    }
}

void ShowDirector::decayHistories() {
    for (float& h : typeHistory)
        h *= kLongDecay;
    for (float& h : colourHistory)
        h *= kLongDecay;
    for (float& h : recentTypes)
        h *= kRecentDecay;
    for (float& h : positionHistory)
        h *= kPositionDecay;
}

// Drops lights that have faded and returns how many bursts still glow.
int32_t ShowDirector::updateFlashLights() {
    int32_t active = 0;
    for (std::size_t i = 0; i < flashLights.size();) {
        const FlashLight& light = flashLights[i];
        const double age = time - light.time;
        // A light outlives its glow by half a second: with a glow of 2 s it counts as an active
        // burst until 2 s and is dropped after 2.5 s.
        if (age > light.glowDuration + 0.5 && age > 0.3) {
            flashLights[i] = flashLights.back();
            flashLights.pop_back();
            continue;
        }
        if (light.glow > 0.0f && age < light.glowDuration)
            ++active;
        ++i;
    }
    return active;
}

// The ratio corrects the estimate of particles already emitted: shells in
// flight have emitted only their tails, so comparing the measured count with
// an estimate that includes their coming bursts would drive the ratio down
// while they fly.
void ShowDirector::updateLoadRatio() {
    if (!measuredValid)
        return;
    // Uses scale 1, not loadRatio, or the ratio would be measured against itself.
    const auto emitted = static_cast<uint32_t>(emittedLoad(0.0, 1.0));
    if (emitted <= 20000 || measuredParticles == 0)
        return;
    // Moves 1 % of the way each tick, a time constant of roughly 0.8 s. With 60000 measured and
    // 40000 estimated, a ratio of 1 becomes 1.005.
    loadRatio += (static_cast<float>(measuredParticles) / static_cast<float>(emitted) - loadRatio) * 0.01f;
    loadRatio = std::clamp(loadRatio, 0.02f, 25.0f);
}

double ShowDirector::shellLoad(float scale) const {
    double sum = 0;
    for (const ShellInFlight& shell : shells)
        sum += static_cast<double>(typeLoadFactor(*this, shell.burst.type, shell.burst.calibre) *
                                   shell.burst.densityScale * scale);
    return sum;
}

double ShowDirector::emittedLoad(double sum, double scale) const {
    for (const LoadEntry& entry : loadQueue) {
        // The factor 1.3 keeps the full count for about the first 23 % of an entry's life, then
        // lets it fall evenly to 0; halfway through, 65 % remain. The 0.001 guards against entries
        // of no length.
        const double share = (entry.end - time) / std::max(entry.end - entry.start, 0.001) * 1.3;
        sum += static_cast<double>(entry.count) * std::clamp(share, 0.0, 1.0) * scale;
    }
    return sum;
}

uint32_t ShowDirector::estimateLoadRaw() const {
    return static_cast<uint32_t>(emittedLoad(shellLoad(loadScale), 1.0));
}

// Shells in flight count at their coming bursts as they are, the emitted
// particles as corrected by the measurement.
uint32_t ShowDirector::estimateLoad() const {
    return static_cast<uint32_t>(emittedLoad(shellLoad(loadScale), static_cast<double>(loadRatio)));
}

// Starts a finale when due, changes phase when the current one runs out, and plans at most one
// salvo per tick.
void ShowDirector::updateProceduralShow() {
    const auto intensity = static_cast<float>(settings.Intensity);
    if (time >= nextFinale && phase != ShowPhase::Finale && scenario == 0) {
        phase = ShowPhase::Finale;
        // At intensity 50 the finale lasts 28 to 48 s.
        phaseEnd = time + 19.6 + 0.168 * intensity + randomUnit(rng) * (14.0f + 0.12f * intensity);
        const auto f = static_cast<float>(settings.FinaleFrequency);
        // Counted from the start of this finale: a frequency of 50 puts the next one about 395 to
        // 558 s later, and 0 means none.
        nextFinale = f > 0.0f ? time + 663.0 - 5.355 * f + randomUnit(rng) * (273.0f - 2.205f * f) : kNever;
    }
    if (time >= phaseEnd)
        chooseNextPhase();
    if (time < nextLaunch)
        return;
    // Takes the higher of estimate and measurement, so either can hold launches back. The planner
    // tries again after 0.25 s, while the phase clock runs on.
    if (std::max(estimateLoad(), measuredParticles) > particleBudget) {
        nextLaunch = time + 0.25;
        return;
    }
    planSalvo();
    const float c = baseLaunchRate(phase, phaseEnd - time);
    // Salvos per minute. With intensity and frequency at 50, Moderate gives 0.01175 · 50 · 9 =
    // 5.3, or one about every 11 s before jitter.
    const float rate = (intensity * 0.000145f + 0.0045f) * static_cast<float>(settings.Frequency) * c;
    const auto randomness = static_cast<float>(settings.Randomness);
    const float jitter = randomUniform(rng, 1.0f - 0.007f * randomness, 1.0f + 0.009f * randomness);
    // The floor of 0.5 a minute limits the wait to 120 s times the jitter, even at frequency 0.
    const float interval = jitter * 60.0f / std::max(rate, 0.5f);
    nextLaunch = time + std::max(interval, 0.08f);
}

void ShowDirector::chooseNextPhase() {
    const PhaseRow& row = kNextPhaseWeights[static_cast<int>(phase)];
    // The order must match kChoices, since the picked index is used for both.
    const std::array<float, 4> weights = {row.quiet, row.moderate, row.volley, row.recovery};
    constexpr ShowPhase kChoices[4] = {ShowPhase::Quiet, ShowPhase::Moderate, ShowPhase::Volley,
                                       ShowPhase::Recovery};
    const int pick = weightedIndex(rng, weights);
    const ShowPhase ended = phase;
    // A negative pick falls back to Recovery.
    phase = kChoices[pick < 0 ? 3 : pick];
    const float u = randomUnit(rng);
    double duration = 0;
    switch (phase) {
    case ShowPhase::Quiet: duration = 14.0 + 14.0 * u; break;
    case ShowPhase::Moderate: duration = 30.0 + 35.0 * u; break;
    case ShowPhase::Volley: duration = 7.0 + 7.0 * u; break;
    default: duration = 9.0 + 7.0 * u; break;
    }
    phaseEnd = time + duration;
    // Leaves a gap of 3 to 5 s after a finale, replacing the launch time its fast rate had set.
    if (ended == ShowPhase::Finale)
        nextLaunch = time + 3.0 + 2.0 * randomUnit(rng);
}

} // namespace vl
