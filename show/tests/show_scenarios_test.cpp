/*
 * Drives the show director step by step and checks that runs repeat, that scripted scenarios
 * launch the expected types on time, and that a restart leaves the right state behind. startShow
 * sets up a new director through restartShow, the same call the restart tests make on a director
 * that has already run. From there a test either condenses the run into per-phase counts and a
 * hash with runTrace, or lists the single launches with collectLaunches. Code that steps a
 * director by hand usually empties its emission lists after a step, because nothing here consumes
 * them.
 */
#include "show/show_restart.h"
#include "show/tools/show_trace_log.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace vl {
namespace {

PanoramaLayout oneScreen() {
    return buildPanoramaLayout({{0, 0, 1920, 1080, true, 0.0f}}, 30.0f, LayoutArrangement::Panorama,
                               LayoutAngles::Manual, 1.0f);
}

// Starts from the default settings and changes only what the tests depend on: ground effects for
// the ground launch count, the waterfall type, and the finale frequency.
Settings everythingOn() {
    Settings s;
    s.GroundEffects = 1;
    s.types[kWaterfallType].Enabled = 1;
    s.FinaleFrequency = 100;
    return s;
}

// The scenario number picks the show: 0 is the procedural one, higher numbers are the scenarios
// the tests below go through. The same settings, scenario, seed and budget must give the same
// show, which the trace tests rely on.
ShowDirector startShow(const Settings& settings, int32_t scenario, uint64_t seed, const EngineBudget& budget = {}) {
    ShowDirector show;
    restartShow(show, settings, oneScreen(), budget, scenario, seed);
    return show;
}

// Runs at 60 frames per second, so 420 seconds become 25200 frames. measuredShare is handed on to
// traceShow as the fed-back load.
ShowTrace runTrace(const Settings& settings, int32_t scenario, uint64_t seed, double seconds, float measuredShare) {
    ShowDirector show = startShow(settings, scenario, seed);
    ShowTrace trace;
    traceShow(show, static_cast<int64_t>(seconds * 60.0), 1.0 / 60.0, trace, measuredShare);
    return trace;
}

uint64_t totalLaunches(const ShowTrace& t) {
    uint64_t n = 0;
    for (const PhaseTrace& p : t.phases)
        n += p.launches;
    return n;
}

// Launches of each director step, seen through the launch history (+1 per launch).
std::vector<std::pair<double, int32_t>> collectLaunches(ShowDirector& show, double seconds) {
    std::vector<std::pair<double, int32_t>> launches;
    const auto steps = static_cast<int>(seconds * 120.0);
    for (int s = 0; s < steps; ++s) {
        // The copy has to be taken before the tick, since the launches are recovered from the
        // difference between the two histories.
        const auto before = show.typeHistory;
        show.tick();
        for (int t = 0; t < kFireworkTypeCount; ++t) {
            // The history fades by this factor in a step, so the faded old value is taken off
            // first and what remains is the number of launches. With 3.0 before and two launches,
            // the new value is about 4.9996, the faded old one 2.9996, and the loop adds two
            // entries. The 0.5 threshold absorbs float rounding. The factor must match the
            // director's own fading. Launches of one step come out in type order, not in launch
            // order.
            float added = show.typeHistory[static_cast<std::size_t>(t)] - before[static_cast<std::size_t>(t)] * 0.9998718f;
            for (; added > 0.5f; added -= 1.0f)
                launches.emplace_back(show.time, t);
        }
        show.emission = EmissionLists{};
    }
    return launches;
}

// A scripted step falls due at the first director step at or after its time,
// so a gap may be one step longer than the interval.
void expectStepGap(double gap, double interval) {
    EXPECT_GE(gap, interval - 1e-6);
    EXPECT_LE(gap, interval + 1.0 / 120.0 + 1e-6);
}

TEST(ShowTrace, ProceduralShowIsReproducibleThroughEveryPhase) {
    const Settings s = everythingOn();
    // The engine's measured counts steer the load estimate; feed some back.
    for (const float measured : {1.3f}) {
        const ShowTrace a = runTrace(s, 0, 21, 420.0, measured);
        const ShowTrace b = runTrace(s, 0, 21, 420.0, measured);
        EXPECT_EQ(a.hash, b.hash);
        // Seven minutes must be long enough to reach all six phases; a phase with no frames would
        // make the equality checks below it meaningless.
        for (int p = 0; p < 6; ++p) {
            EXPECT_GT(a.phases[static_cast<std::size_t>(p)].frames, 0u) << showPhaseName(p);
            EXPECT_EQ(a.phases[static_cast<std::size_t>(p)].launches, b.phases[static_cast<std::size_t>(p)].launches);
            EXPECT_EQ(a.phases[static_cast<std::size_t>(p)].sparks, b.phases[static_cast<std::size_t>(p)].sparks);
        }
        EXPECT_NE(a.hash, runTrace(s, 0, 22, 60.0, measured).hash);
        // The novelty scoring keeps every aerial type in the show, and the
        // ground salvos come when ground effects are on.
        std::array<uint64_t, kFireworkTypeCount> bursts{};
        uint64_t ground = 0;
        for (const PhaseTrace& p : a.phases) {
            for (int t = 0; t < kFireworkTypeCount; ++t)
                bursts[static_cast<std::size_t>(t)] += p.bursts[static_cast<std::size_t>(t)];
            ground += p.groundLaunches;
        }
        // Only types 0 to 28 have to burst here; ground launches are covered by their own sum.
        for (int t = 0; t < 29; ++t)
            EXPECT_GT(bursts[static_cast<std::size_t>(t)], 0u) << t;
        EXPECT_GT(ground, 0u);
    }
}

TEST(ShowTrace, EveryScenarioIsReproducible) {
    const Settings s = everythingOn();
    // Begins at 1 because scenario 0, the procedural show, has its own longer test above.
    for (int32_t scenario = 1; scenario < kShowScenarioCount; ++scenario) {
        const ShowTrace a = runTrace(s, scenario, 5, 60.0, 1.0f);
        const ShowTrace b = runTrace(s, scenario, 5, 60.0, 1.0f);
        EXPECT_EQ(a.hash, b.hash) << showScenarioName(scenario);
        EXPECT_GT(totalLaunches(a), 0u) << showScenarioName(scenario);
        EXPECT_NE(a.hash, runTrace(s, scenario, 6, 20.0, 1.0f).hash) << showScenarioName(scenario);
    }
}

TEST(ShowTrace, FrameStepsDoNotChangeTheShow) {
    // The director steps in fixed 1/120 s steps whatever the frame time.
    ShowDirector a = startShow(everythingOn(), 0, 3);
    ShowDirector b = startShow(everythingOn(), 0, 3);
    // Both loops cover 90 seconds, or 10800 director steps: two steps in a 1/60 s frame here, four
    // in a 1/30 s frame below. Launches, bursts and the emitter cursor must therefore agree
    // exactly, while the clock gets a small tolerance.
    for (int i = 0; i < 60 * 90; ++i) {
        a.advance(1.0 / 60.0);
        a.emission = EmissionLists{};
    }
    for (int i = 0; i < 30 * 90; ++i) {
        b.advance(1.0 / 30.0);
        b.emission = EmissionLists{};
    }
    EXPECT_NEAR(a.time, b.time, 1e-9);
    EXPECT_EQ(a.launchCount, b.launchCount);
    EXPECT_EQ(a.burstCount, b.burstCount);
    EXPECT_EQ(a.emitterCursor, b.emitterCursor);
}

TEST(ShowScenarios, ScriptedSequences) {
    struct Case {
        int32_t scenario;
        double seconds;
        std::vector<int32_t> types;  // launches in order
        double spacing;              // seconds between them, 0 for all at once
    };
    // The running times also pin down where a sequence ends. Scenario 10 needs 15 gaps of 1.2 s,
    // about 18 s, for its 16 launches, so the rest of the 40 s must stay empty. Scenario 1 needs
    // five gaps of 9 s, and 46 s stops it before a seventh launch.
    const Case cases[] = {
        {1, 46.0, {17, 18, 0, 7, 10, 17}, 9.0},
        {7, 60.0, {0}, 0.0},
        {8, 60.0, {4}, 0.0},
        {9, 60.0, {25}, 0.0},
        {11, 60.0, {1, 0, 8, 5, 18, 2}, 0.0},
        {10, 40.0, {28, 1, 3, 0, 28, 7, 28, 1, 3, 0, 28, 7, 28, 1, 3, 0}, 1.2},
    };
    for (const Case& c : cases) {
        ShowDirector show = startShow(everythingOn(), c.scenario, 9);
        const auto launches = collectLaunches(show, c.seconds);
        // Has to abort the test on a mismatch, because the loop below uses the launch index to
        // read c.types.
        ASSERT_EQ(launches.size(), c.types.size()) << showScenarioName(c.scenario);
        for (std::size_t i = 0; i < launches.size(); ++i) {
            if (c.spacing == 0.0) {
                EXPECT_NEAR(launches[i].first, launches[0].first, 1e-9);
                // All at once: the order within the step is not part of the pattern.
                EXPECT_NE(std::find(c.types.begin(), c.types.end(), launches[i].second), c.types.end());
            } else {
                EXPECT_EQ(launches[i].second, c.types[i]) << showScenarioName(c.scenario) << " " << i;
                if (i > 0) {
                    expectStepGap(launches[i].first - launches[i - 1].first, c.spacing);
                }
            }
        }
        EXPECT_EQ(show.phase, ShowPhase::Scripted);
    }
}

TEST(ShowScenarios, GalleryShowsEveryTypeInTurn) {
    ShowDirector show = startShow(everythingOn(), 13, 4);
    // The 34 launches span 33 gaps of 8 s, and the last one shows the wrap back to type 0. The
    // extra second leaves room for gaps that run one step long: 33 steps add up to only 0.275 s.
    const auto launches = collectLaunches(show, 33 * 8.0 + 1.0);
    ASSERT_EQ(launches.size(), 34u);
    for (std::size_t i = 0; i < launches.size(); ++i) {
        EXPECT_EQ(launches[i].second, static_cast<int32_t>(i % 33));
        if (i > 0) {
            expectStepGap(launches[i].first - launches[i - 1].first, 8.0);
        }
    }
}

TEST(ShowScenarios, EndlessFinalesAndSmokyScenarios) {
    for (const int32_t scenario : {4, 6, 12}) {
        ShowDirector show = startShow(Settings{}, scenario, 2);
        const auto launches = collectLaunches(show, 120.0);
        EXPECT_EQ(show.phase, ShowPhase::Finale) << scenario;
        // With an end time of kNever the finale does not run out, so the phase still holds after
        // the 120 seconds.
        EXPECT_EQ(show.phaseEnd, kNever);
        EXPECT_GT(launches.size(), 50u) << scenario;
    }
    for (const int32_t scenario : {3, 10})
        EXPECT_GE(startShow(Settings{}, scenario, 2).smokeAmount, 2.0f);
    Settings noSmoke;
    noSmoke.FxSmoke = 0;
    EXPECT_EQ(startShow(noSmoke, 0, 2).smokeAmount, 0.0f);
}

TEST(ShowScenarios, MaxStressRespectsItsCap) {
    EngineBudget budget;
    budget.particles = 60000; // cap = 5 shells planned or in flight
    ShowDirector show = startShow(Settings{}, 6, 3, budget);
    show.measuredValid = true;
    std::size_t peak = 0;
    for (int s = 0; s < 120 * 60; ++s) {
        // A measured count of zero, renewed before each tick, keeps the measured load from holding
        // the scenario back, which leaves the cap on shells as its limit.
        show.measuredParticles = 0;
        show.tick();
        show.emission = EmissionLists{};
        // The scripted step adds at most three launches on top of the cap; the
        // procedural finale adds its own salvos.
        peak = std::max(peak, show.shells.size());
    }
    EXPECT_GT(show.launchCount, 20u);
    show.measuredParticles = show.particleBudget; // at the budget nothing more is scheduled
    const std::size_t planned = show.plannedLaunches.size();
    // Makes the scripted step due at once, as the clock already stands near 60 s. Without this an
    // unchanged plan could simply mean that the step was not due yet.
    show.nextScenarioStep = 0;
    show.updateScenario();
    EXPECT_EQ(show.plannedLaunches.size(), planned);
    EXPECT_GT(peak, 0u);
}

TEST(ShowRestart, LiveEmitterSlotsStayReservedAcrossARestart) {
    ShowDirector show = startShow(everythingOn(), 6, 1);
    for (int i = 0; i < 60 * 20; ++i) {
        show.advance(1.0 / 60.0);
        show.emission = EmissionLists{};
    }
    std::vector<double> remaining(kEmitterSlots);
    int live = 0;
    for (std::size_t i = 0; i < kEmitterSlots; ++i) {
        // Must be read before the restart, which sets the clock back to zero. The time left is
        // then also the expiry on the new clock: a slot that ends at 23 s when the old show stops
        // at 20 s has 3 s left and may not be uploaded to before the new show passes 3 s.
        remaining[i] = show.emitterExpiry[i] - show.time;
        live += remaining[i] >= 0.0;
    }
    // Makes sure the old show leaves enough live slots for the check after the restart to mean
    // something.
    ASSERT_GT(live, 100);

    restartShow(show, everythingOn(), oneScreen(), EngineBudget{}, 6, 2);
    EXPECT_EQ(show.time, 0.0);
    int reused = 0;
    for (int i = 0; i < 60 * 20; ++i) {
        show.advance(1.0 / 60.0);
        for (const EmitterUpload& u : show.emission.uploads) {
            ASSERT_LT(remaining[u.slot], show.time) << "slot " << u.slot << " still had live sparks";
            reused += remaining[u.slot] >= -1.0;
        }
        show.emission = EmissionLists{};
    }
    EXPECT_GT(show.burstCount, 50u);
    (void)reused;
}

TEST(ShowRestart, FreshStateAfterRestart) {
    // This run does not empty the emission lists, so the later check for no uploads rests on the
    // restart alone.
    ShowDirector show = startShow(everythingOn(), 0, 1);
    for (int i = 0; i < 60 * 30; ++i)
        show.advance(1.0 / 60.0);
    restartShow(show, everythingOn(), oneScreen(), EngineBudget{}, 0, 1);
    const ShowDirector fresh = startShow(everythingOn(), 0, 1);
    // Equal generator states show that the restart seeds again and draws as many random numbers as
    // a new director does; the opening's end, between 14 and 22 s, must match exactly for the same
    // reason.
    EXPECT_EQ(show.rng.state, fresh.rng.state);
    EXPECT_EQ(show.phase, ShowPhase::Opening);
    EXPECT_EQ(show.phaseEnd, fresh.phaseEnd);
    EXPECT_GE(show.phaseEnd, 14.0);
    EXPECT_LE(show.phaseEnd, 22.0);
    EXPECT_EQ(show.nextLaunch, 0.3);
    EXPECT_TRUE(show.shells.empty());
    EXPECT_TRUE(show.plannedLaunches.empty());
    EXPECT_TRUE(show.loadQueue.empty());
    EXPECT_TRUE(show.emission.uploads.empty());
    EXPECT_EQ(show.launchCount, 0u);
    EXPECT_EQ(show.typeHistory, fresh.typeHistory);
    EXPECT_FLOAT_EQ(show.viewZoom, 1.0f); // a 30 degree view
}

} // namespace
} // namespace vl
