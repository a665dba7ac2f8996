/*
 * Checks the show's flight model, timing, phases, budget handling and choice of launches.
 * startShow prepares a director from settings, layout, budget, scenario and seed; the tests then
 * either run it with tick or advance, or set its public fields and call one planning method
 * directly. A step is 1/120 s. Random results are tested as ranges over many seeds or draws. Tests
 * that step for long empty the emission lists themselves, as nothing else consumes them here.
 */
#include "show/show_director.h"

#include "show/shell_calibre.h"
#include "show/show_restart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace vl {
namespace {

// The monitors stand side by side and the middle one is primary, so with an odd count the layout
// extends equally to both sides: for 3 the primary is index 1.
PanoramaLayout screens(int count, float fov = 30.0f) {
    std::vector<ViewPlacement> placements;
    for (int i = 0; i < count; ++i)
        placements.push_back({i * 1920, 0, 1920, 1080, i == count / 2, 0.0f});
    return buildPanoramaLayout(placements, fov, LayoutArrangement::Panorama, LayoutAngles::Manual, 1.0f);
}

// The director is returned by value, so a test can change its fields without affecting another.
ShowDirector startShow(const Settings& settings, int32_t scenario = 0, uint64_t seed = 7,
                       const PanoramaLayout& layout = screens(1), const EngineBudget& budget = {}) {
    ShowDirector show;
    restartShow(show, settings, layout, budget, scenario, seed);
    return show;
}

// The engine empties the lists every frame.
void clearEmission(ShowDirector& show) {
    show.emission = EmissionLists{};
}

// Types launched in each step, seen through the launch history (+1 per launch).
std::vector<std::pair<double, int32_t>> runAndCollectLaunches(ShowDirector& show, double seconds) {
    std::vector<std::pair<double, int32_t>> launches;
    const auto steps = static_cast<int>(seconds * 120.0);
    for (int s = 0; s < steps; ++s) {
        // A copy taken before the step, because tick updates the history in place.
        const auto before = show.typeHistory;
        show.tick();
        for (int t = 0; t < kFireworkTypeCount; ++t) {
            // The history shrinks by this factor in every step, to half in about 45 seconds.
            // Taking off the decayed old value leaves just the launches of this step.
            float added = show.typeHistory[static_cast<std::size_t>(t)] - before[static_cast<std::size_t>(t)] * 0.9998718f;
            // Several shells of a type can start in one step: an increase of 2.0 gives two
            // entries. The threshold of 0.5 absorbs float error in the decay.
            while (added > 0.5f) {
                launches.emplace_back(show.time, t);
                added -= 1.0f;
            }
        }
        clearEmission(show);
    }
    return launches;
}

TEST(ShellCalibre, TableRowsAndInterpolation) {
    struct Case {
        float calibre;
        ShellCalibre expected;
    };
    // Calibres outside 2.5 to 12 are clamped before anything is derived from them, so the shell
    // diameter for calibre 1 is computed from 2.5 as well. Calibres between two rows are
    // interpolated linearly.
    const Case cases[] = {
        {2.5f, {100.0f, 50.0f, 0.17f, 2.5f * 0.023368f, 0.012f, 80, 1.4f}},
        {1.0f, {100.0f, 50.0f, 0.17f, 2.5f * 0.023368f, 0.012f, 80, 1.4f}}, // clamped up
        {3.0f, {125.0f, 65.0f, 0.27f, 3.0f * 0.023368f, 0.013f, 100, 1.6f}},
        {3.5f, {145.0f, 90.0f, 0.41f, 3.5f * 0.023368f, 0.01375f, 125, 1.7f}},
        {7.0f, {250.0f, 222.5f, 2.225f, 7.0f * 0.023368f, 0.01775f, 265, 2.35f}},
        {8.0f, {280.0f, 255.0f, 3.0f, 8.0f * 0.023368f, 0.019f, 290, 2.5f}},
        {11.0f, {350.0f, 305.0f, 7.1f, 11.0f * 0.023368f, 0.022f, 370, 2.9f}},
        {12.0f, {370.0f, 320.0f, 8.8f, 12.0f * 0.023368f, 0.023f, 400, 3.0f}},
        {30.0f, {370.0f, 320.0f, 8.8f, 12.0f * 0.023368f, 0.023f, 400, 3.0f}}, // clamped down
    };
    for (const Case& c : cases) {
        const ShellCalibre p = shellCalibreParams(c.calibre);
        EXPECT_NEAR(p.burstHeight, c.expected.burstHeight, 1e-3f) << c.calibre;
        EXPECT_NEAR(p.burstDiameter, c.expected.burstDiameter, 1e-3f) << c.calibre;
        EXPECT_NEAR(p.shellMass, c.expected.shellMass, 1e-5f) << c.calibre;
        EXPECT_NEAR(p.shellDiameter, c.expected.shellDiameter, 1e-6f) << c.calibre;
        EXPECT_NEAR(p.starDiameter, c.expected.starDiameter, 1e-6f) << c.calibre;
        EXPECT_EQ(p.stars, c.expected.stars) << c.calibre;
        EXPECT_NEAR(p.starBurnTime, c.expected.starBurnTime, 1e-5f) << c.calibre;
    }
    // The star count is truncated after interpolation: 80 + 20 x 0.98 = 99.6.
    EXPECT_EQ(shellCalibreParams(2.99f).stars, 99);
}

TEST(ShellFlight, MuzzleSpeedCarriesTheShellToItsBurstHeight) {
    for (const float calibre : {2.5f, 4.0f, 6.0f, 8.0f, 12.0f}) {
        for (const float heightScale : {0.6f, 1.0f, 1.5f}) {
            for (const float sizeScale : {1.0f, 1.5f}) {
                const ShellCalibre p = shellCalibreParams(calibre);
                const ShellFlight f = shellFlight(calibre, heightScale, sizeScale);
                const double m = p.shellMass;
                const double k = 0.23561926 * p.shellDiameter * p.shellDiameter;
                const double u = f.muzzleSpeed;
                // The height a vertical shot reaches under gravity and quadratic drag, with k as
                // the drag force per squared speed. It is computed here independently, so the
                // muzzle speed from shellFlight is checked by putting it back into the physics.
                const double apex = m / (2 * k) * std::log(1 + k * u * u / (m * 9.81));
                // Size scales above 1.3 raise the burst by a tenth: 1.5 does, 1.0 does not.
                const double expected = p.burstHeight * heightScale * (sizeScale > 1.3f ? 1.1 : 1.0);
                EXPECT_NEAR(apex, expected, expected * 2e-4) << calibre << " " << heightScale;
                // The closed-form time to apex under quadratic drag.
                const double g = 9.81;
                const double t = std::atan(u * std::sqrt(k / (m * g))) / std::sqrt(k * g / m);
                EXPECT_NEAR(f.apexTime, t, 1e-3 * t);
                EXPECT_NEAR(f.dragPerMass, k / m, 1e-6);
            }
        }
    }
    // A few reference figures: an 8-inch shell leaves the mortar at about 114 m/s.
    EXPECT_NEAR(shellFlight(8.0f, 1.0f, 1.0f).muzzleSpeed, 114.2f, 0.3f);
    EXPECT_NEAR(shellFlight(2.5f, 1.0f, 1.0f).muzzleSpeed, 57.2f, 0.3f);
}

TEST(ShellFlight, StepsUpToTheApexAndBurstsNearIt) {
    Settings settings;
    settings.FxRisingTails = 0;
    for (const int32_t type : {0, 12}) { // Chrysanthemum and the early Horsetail
        ShowDirector show = startShow(settings, 7);
        PlannedLaunch launch;
        launch.type = type;
        launch.calibre = 8.0f;
        launch.distance = 600.0f;
        launch.seed = 99;
        show.launchShell(launch);
        ASSERT_EQ(show.shells.size(), 1u);
        const ShellFlight f = shellFlight(8.0f, 1.0f, 1.0f);
        // Type 12 bursts 30 percent of the rise time before the apex, while the shell is still
        // climbing.
        const double early = type == 12 ? 0.3 * f.apexTime : 0.0;
        // The burst time is random within 0.35 s before and 0.08 s after the nominal moment, so
        // only the window can be tested.
        EXPECT_GE(show.shells[0].burstTime, f.apexTime - early - 0.35 - 1e-6);
        EXPECT_LE(show.shells[0].burstTime, f.apexTime - early + 0.08 + 1e-6);

        // Fly it without bursting and find the top of the path.
        show.shells[0].burstTime = 1e9;
        float top = 0;
        // The loop ends when the shell stops rising. The limit of 2400 steps, 20 seconds, keeps it
        // finite if that never happens.
        for (int s = 0; s < 2400 && show.shells[0].velocity.y > 0.0f; ++s) {
            // updateShells is called without tick, so the test moves the clock itself.
            show.time += kShowStep;
            show.updateShells();
            top = std::max(top, show.shells[0].position.y);
        }
        EXPECT_NEAR(top, 280.5f, 280.0f * 0.02f) << type;
    }
}

TEST(ShowDirector, AdvanceRunsFixedSteps) {
    struct Case {
        double dt;
        double expectedTime;
    };
    // One call runs at most 30 steps, so a stall of a full second moves the show by just 0.25 s.
    // Negative time runs no step, and 0.1 s gives 12.
    const Case cases[] = {{1.0, 30.0 / 120.0}, {-1.0, 0.0}, {0.1, 12.0 / 120.0}, {1.0 / 120.0, 1.0 / 120.0}};
    for (const Case& c : cases) {
        ShowDirector show = startShow(Settings{});
        show.advance(c.dt);
        EXPECT_NEAR(show.time, c.expectedTime, 1e-9) << c.dt;
    }
    // Ten seconds are offered in total; neither the clock nor the launch plan may move.
    ShowDirector paused = startShow(Settings{});
    paused.paused = true;
    for (int i = 0; i < 100; ++i)
        paused.advance(0.1);
    EXPECT_EQ(paused.time, 0.0);
    EXPECT_TRUE(paused.plannedLaunches.empty());
    EXPECT_EQ(paused.launchCount, 0u);
}

TEST(ShowDirector, LaunchIntervalFollowsPhaseRate) {
    // Intensity 60, frequency 100, randomness 60: rate = 0.0132 x 100 x c salvos a minute,
    // interval = 60 / rate x uniform(0.58, 1.54).
    struct Case {
        ShowPhase phase;
        double phaseLeft;
        float c;
    };
    const Case cases[] = {{ShowPhase::Opening, 10, 8}, {ShowPhase::Quiet, 10, 6}, {ShowPhase::Moderate, 10, 9},
                          {ShowPhase::Volley, 10, 8}, {ShowPhase::Recovery, 10, 5.5f},
                          {ShowPhase::Finale, 10, 120}, {ShowPhase::Finale, 4, 240}};
    for (const Case& c : cases) {
        // For the opening c = 8 gives 10.56 salvos a minute, a mean of 5.68 s and intervals from
        // 3.30 to 8.75 s. In the finale the rate doubles near the end: c is 120 with 10 s left and
        // 240 with 4 s left.
        const double mean = 60.0 / (0.0132 * 100.0 * c.c);
        double lowest = 1e9, highest = 0;
        for (uint64_t seed = 1; seed <= 300; ++seed) {
            ShowDirector show = startShow(Settings{}, 0, seed);
            show.phase = c.phase;
            // The extra step makes up for the one tick takes, so the phase still has phaseLeft
            // seconds when the interval is drawn.
            show.phaseEnd = c.phaseLeft + kShowStep;
            // With the finale timer off, the phase set above cannot be replaced by a finale.
            show.nextFinale = kNever;
            show.nextLaunch = 0;
            show.tick();
            const double interval = show.nextLaunch - show.time;
            lowest = std::min(lowest, interval);
            highest = std::max(highest, interval);
            // A salvo leaves its trace in one of three places, depending on whether it is still
            // waiting, already flying or on the ground.
            EXPECT_FALSE(show.plannedLaunches.empty() && show.shells.empty() && show.groundEffects.empty());
        }
        EXPECT_GE(lowest, 0.58 * mean * 0.999) << static_cast<int>(c.phase);
        EXPECT_LE(highest, 1.54 * mean * 1.001) << static_cast<int>(c.phase);
        // The outer bounds alone would also accept a constant interval. These two demand that 300
        // seeds come close to both ends of the range.
        EXPECT_LT(lowest, 0.65 * mean) << static_cast<int>(c.phase);
        EXPECT_GT(highest, 1.45 * mean) << static_cast<int>(c.phase);
    }
}

TEST(ShowDirector, NoSalvoWhileOverBudget) {
    ShowDirector show = startShow(Settings{});
    show.measuredValid = true;
    // One particle over the budget is enough to hold back launches.
    show.measuredParticles = show.particleBudget + 1;
    for (int i = 0; i < 600; ++i) {
        show.tick();
        ASSERT_TRUE(show.plannedLaunches.empty());
        // The delay is short and renewed, so the show resumes within a quarter of a second once
        // the count falls. The first 0.3 s are left out because the initial launch time may lie
        // further ahead.
        if (show.time > 0.3) {
            ASSERT_LE(show.nextLaunch - show.time, 0.25 + 1e-9);
        }
    }
    EXPECT_EQ(show.launchCount, 0u);
}

TEST(ShowDirector, FireworksCapDefersTheSalvo) {
    ShowDirector show = startShow(Settings{});
    show.maxFireworks = 4;
    // Four shells in flight reach the cap exactly, so a salvo is refused at the cap and not just
    // above it.
    show.shells.resize(4);
    for (ShellInFlight& s : show.shells)
        s.burstTime = 1e9;
    // The salvo is due now and planSalvo is called directly, so the 0.3 s measured below is purely
    // the deferral.
    show.nextLaunch = 0;
    show.planSalvo();
    EXPECT_TRUE(show.plannedLaunches.empty());
    EXPECT_NEAR(show.nextLaunch - show.time, 0.3, 1e-9);
}

TEST(ShowDirector, SalvoDensityShrinksNearTheBudget) {
    struct Case {
        uint32_t measured;
        float lowest, highest;
    };
    // With nothing alive the density stays full. With 399900 particles measured it must drop to
    // exactly 0.35.
    const Case cases[] = {{0, 1.0f, 1.0f}, {399900, 0.35f, 0.35f}};
    for (const Case& c : cases) {
        ShowDirector show = startShow(Settings{});
        show.measuredParticles = c.measured;
        show.planSalvo();
        ASSERT_FALSE(show.plannedLaunches.empty());
        EXPECT_GE(show.loadScale, c.lowest);
        EXPECT_LE(show.loadScale, c.highest);
    }
}

// Shells in flight that have not burst yet, each a 12-inch Willow at full density.
void addWillowsInFlight(ShowDirector& show, int count) {
    for (int i = 0; i < count; ++i) {
        ShellInFlight& shell = show.shells.emplace_back();
        shell.burst.type = 3;
        shell.burst.calibre = 12.0f;
        shell.burst.densityScale = 1.0f;
        // They never burst during a test, so they keep counting as load still to come.
        shell.burstTime = 1e9;
    }
}

TEST(ShowDirector, LoadRatioComparesTheMeasurementWithEmittedParticles) {
    ShowDirector show = startShow(Settings{});
    // No salvo may add to the load while the ratio settles.
    show.nextLaunch = kNever;
    addWillowsInFlight(show, 6);
    const double coming = show.shellLoad(show.loadScale);
    ASSERT_GT(coming, 200000.0);
    // The queue claims 50000 emitted particles while 25000 are measured, so the ratio should
    // approach 25000 / 50000 = 0.5. The 1200 steps below give it 10 seconds to get there.
    show.loadQueue.push_back({0.0, 1000.0, 50000});
    // Only the emitted bursts are alive yet, half as many as they were counted.
    show.measuredValid = true;
    show.measuredParticles = 25000;
    for (int i = 0; i < 1200; ++i) {
        show.tick();
        clearEmission(show);
    }
    EXPECT_NEAR(show.loadRatio, 0.5f, 0.01f);
    // The coming bursts still count in full.
    EXPECT_GE(show.estimateLoad(), static_cast<uint32_t>(coming) + 24000u);
}

TEST(ShowDirector, RaisingTheDensityKeepsShellsInFlightWithinTheBudget) {
    ShowDirector show = startShow(Settings{});
    show.particleBudget = 60000;
    show.loadScale = 0.35f;
    addWillowsInFlight(show, 2); // 72,800 particles at full density
    // At 0.35 the two shells count 72,800 x 0.35 = 25,480 and fit into 60000. At full density they
    // would not, so planSalvo may raise the scale only part of the way, to at most about 0.82 even
    // before the new salvo is counted.
    ASSERT_LT(show.estimateLoad(), show.particleBudget);
    show.planSalvo();
    ASSERT_FALSE(show.plannedLaunches.empty());
    // The new scale applies to the shells in flight too.
    EXPECT_LE(show.estimateLoad(), show.particleBudget);
    EXPECT_GE(show.loadScale, 0.35f);
}

TEST(ShowDirector, FinaleTimer) {
    struct Case {
        int32_t frequency;
        double first, last;
    };
    // The earliest finale comes at 624 - 5.04 x frequency seconds, 372 for 50, and the latest at
    // 1.4375 times that, 534.75.
    const Case cases[] = {{100, 120.0, 172.5}, {1, 618.96, 889.755}, {50, 372.0, 534.75}};
    for (const Case& c : cases) {
        for (uint64_t seed = 1; seed <= 50; ++seed) {
            Settings s;
            s.FinaleFrequency = c.frequency;
            const ShowDirector show = startShow(s, 0, seed);
            EXPECT_GE(show.nextFinale, c.first - 1e-3) << c.frequency;
            EXPECT_LE(show.nextFinale, c.last + 1e-3) << c.frequency;
        }
    }
    Settings never;
    // Frequency 0 switches finales off; it is not the slow end of the formula above, which would
    // still give 624 s.
    never.FinaleFrequency = 0;
    EXPECT_EQ(startShow(never).nextFinale, kNever);
    EXPECT_EQ(startShow(never, 3).nextFinale, kNever);
}

TEST(ShowDirector, PhaseMachineFollowsTheTransitionTable) {
    // The pairs are stored as from and to. Entries into the finale are missing because it is
    // started by its own timer from whatever phase is running; the loop handles that case before
    // it looks here.
    const std::set<std::pair<ShowPhase, ShowPhase>> allowed = {
        {ShowPhase::Opening, ShowPhase::Moderate}, {ShowPhase::Opening, ShowPhase::Volley},
        {ShowPhase::Quiet, ShowPhase::Moderate},   {ShowPhase::Quiet, ShowPhase::Volley},
        {ShowPhase::Moderate, ShowPhase::Quiet},   {ShowPhase::Moderate, ShowPhase::Volley},
        {ShowPhase::Volley, ShowPhase::Quiet},     {ShowPhase::Volley, ShowPhase::Moderate},
        {ShowPhase::Volley, ShowPhase::Recovery},  {ShowPhase::Finale, ShowPhase::Recovery},
        {ShowPhase::Recovery, ShowPhase::Quiet},   {ShowPhase::Recovery, ShowPhase::Moderate},
    };
    Settings s;
    s.FinaleFrequency = 100;
    ShowDirector show = startShow(s, 0, 11);
    std::set<ShowPhase> seen = {show.phase};
    int finales = 0;
    double lastFinaleStart = -1;
    for (int step = 0; step < 120 * 60 * 15; ++step) {
        const ShowPhase before = show.phase;
        show.tick();
        clearEmission(show);
        if (show.phase == before)
            continue;
        seen.insert(show.phase);
        if (show.phase == ShowPhase::Finale) {
            ++finales;
            // The finale lasts 19.6 + 0.168 I + U (14 + 0.12 I) seconds (I = 60).
            EXPECT_GE(show.phaseEnd - show.time, 29.68 - 1e-3);
            EXPECT_LE(show.phaseEnd - show.time, 29.68 + 21.2 + 1e-3);
            // Later finales come 127.5 + 52.5 U seconds after the previous one started.
            EXPECT_GE(show.nextFinale - show.time, 127.5 - 1e-3);
            EXPECT_LE(show.nextFinale - show.time, 180.0 + 1e-3);
            // The gap between two actual starts is tested as well as the planned time, since a
            // finale that started early would pass the planned check.
            if (lastFinaleStart >= 0) {
                EXPECT_GE(show.time - lastFinaleStart, 127.5 - 0.01);
            }
            lastFinaleStart = show.time;
            continue;
        }
        EXPECT_TRUE(allowed.count({before, show.phase})) << static_cast<int>(before) << " -> "
                                                         << static_cast<int>(show.phase);
        if (before == ShowPhase::Finale) {
            // A pause of 3 to 5 s before the show goes on.
            EXPECT_GE(show.nextLaunch - show.time, 3.0 - 1e-6);
            EXPECT_LE(show.nextLaunch - show.time, 5.0 + 1e-6);
        }
    }
    // The first finale is due by 172.5 s and later ones at most 180 s apart, so the fourth comes
    // by 712.5 s, well within the 900 s simulated.
    EXPECT_GE(finales, 4);
    EXPECT_EQ(seen.size(), 6u); // every procedural phase
}

TEST(ShowDirector, LaunchPositionsStayInsideWidePanoramas) {
    // The layout's extent is in view units; launches are placed by azimuth.
    for (const int count : {1, 3, 5}) {
        const PanoramaLayout layout = screens(count);
        ShowDirector show = startShow(Settings{}, 0, 3, layout);
        Pcg32 r = seedPcg32(5, 17);
        for (int i = 0; i < 2000; ++i) {
            const float lateral = show.chooseLaunchPosition(r);
            // The returned position is an angle, while the layout bounds are tangents of angles.
            // For one screen the right bound is 0.476, its angle 0.445 rad, and 0.9 of that 0.400
            // rad, which is 0.423 in view units and inside the screen.
            EXPECT_GE(lateral, 0.9f * std::atan(layout.left) - 1e-5f) << count;
            EXPECT_LE(lateral, 0.9f * std::atan(layout.right) + 1e-5f) << count;
            EXPECT_GE(std::tan(lateral), layout.left) << count;
            EXPECT_LE(std::tan(lateral), layout.right) << count;
        }
        for (const float fraction : {0.0f, 0.5f, 1.0f}) {
            show.launchNow(1, 8.0f, fraction);
            const float lateral = show.plannedLaunches.back().lateral;
            EXPECT_NEAR(lateral, 0.9f * (std::atan(layout.left) + fraction * (std::atan(layout.right) - std::atan(layout.left))), 1e-5f);
            // An angle of 90 degrees or more has no place on the flat view: its tangent diverges
            // and then changes sign.
            EXPECT_LT(std::fabs(lateral), 1.5707963f);
        }
        // The outermost launch positions must fall into the first and last bins, so the bins cover
        // the range in use and no index runs past them.
        EXPECT_EQ(show.positionBin(0.9f * std::atan(layout.left)), 0);
        EXPECT_EQ(show.positionBin(0.9f * std::atan(layout.right)), kPositionBins - 1);
    }
}

TEST(ShowDirector, LaunchDistanceIsClamped) {
    ShowDirector show = startShow(Settings{});
    Pcg32 r = seedPcg32(1, 2);
    show.layout.top = 50.0f; // a view reaching nearly to the zenith brings every shell close
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(show.launchDistance(r, 12.0f, 1.8f), 220.0f);
    show.layout.top = 0.01f; // a flat strip pushes big shells far away
    int atLimit = 0;
    for (int i = 0; i < 200; ++i) {
        const float d = show.launchDistance(r, 12.0f, 1.8f);
        EXPECT_LE(d, 4000.0f);
        // The comparison adds 1 or 0. More than half of the draws must reach the limit, which
        // shows that the upper clamp really acts.
        atLimit += d == 4000.0f;
    }
    EXPECT_GT(atLimit, 100);
}

TEST(ShowDirector, CalibreSettings) {
    struct Case {
        int32_t averageSize, maximumSize;
        float lowest, highest;
    };
    // MaximumSize moves the top linearly from 2.5 to 12: 50 gives 2.5 + 9.5 x 0.5 = 7.25. A small
    // AverageSize lowers the top too, to 2.75 for 25, even though the maximum is 100.
    const Case cases[] = {{100, 0, 2.5f, 2.5f}, {100, 100, 2.5f, 12.0f}, {100, 50, 2.5f, 7.25f}, {25, 100, 2.5f, 2.75f}};
    for (const Case& c : cases) {
        Settings s;
        s.AverageSize = c.averageSize;
        s.MaximumSize = c.maximumSize;
        ShowDirector show = startShow(s);
        Pcg32 r = seedPcg32(8, 9);
        for (const ShowPhase phase : {ShowPhase::Opening, ShowPhase::Quiet, ShowPhase::Finale}) {
            for (int i = 0; i < 500; ++i) {
                const float calibre = show.chooseCalibre(r, phase);
                EXPECT_GE(calibre, c.lowest);
                EXPECT_LE(calibre, c.highest + 1e-5f);
            }
        }
    }
}

TEST(ShowDirector, DisabledAerialTypesBecomePeony) {
    Settings s;
    // Types 0 to 28 are the aerial ones. With every one of them off, the show falls back to type 1
    // instead of going silent, although that type is disabled as well.
    for (int t = 0; t < 29; ++t)
        s.types[static_cast<std::size_t>(t)].Enabled = 0;
    ShowDirector show = startShow(s);
    const auto launches = runAndCollectLaunches(show, 120.0);
    ASSERT_FALSE(launches.empty());
    for (const auto& [time, type] : launches)
        EXPECT_EQ(type, 1) << time;
}

TEST(ShowDirector, GroundSalvosNeedGroundEffects) {
    for (const int32_t groundEffects : {0, 1}) {
        Settings s;
        s.GroundEffects = groundEffects;
        // The waterfall is enabled in both runs, so the difference between them comes from
        // GroundEffects alone.
        s.types[kWaterfallType].Enabled = 1;
        ShowDirector show = startShow(s);
        Pcg32 r = seedPcg32(4, 4);
        // buildSalvo returns the plan without launching it, so both kinds can be built from the
        // same show.
        const std::vector<PlannedLaunch> volley = show.buildSalvo(SalvoKind::GroundVolley, ShowPhase::Quiet, r);
        const std::vector<PlannedLaunch> waterfall = show.buildSalvo(SalvoKind::WaterfallWithShells, ShowPhase::Quiet, r);
        if (groundEffects) {
            for (const PlannedLaunch& l : volley) {
                EXPECT_GE(l.type, 29);
                EXPECT_GE(l.distance, 160.0f);
                EXPECT_LT(l.distance, 300.0f);
            }
            ASSERT_EQ(waterfall.size(), 4u);
            EXPECT_EQ(waterfall[0].type, kWaterfallType);
            // The waterfall starts first and three shells follow: the first after 2.5 s and the
            // others 1.8 s apart, which puts the last at 6.1 s.
            EXPECT_NEAR(waterfall[3].time - waterfall[0].time, 2.5 + 1.8 * 2, 1e-9);
        } else {
            ASSERT_EQ(volley.size(), 1u); // a single shell
            EXPECT_LT(volley[0].type, 29);
            ASSERT_EQ(waterfall.size(), 2u); // a layered pair: the small shell nearer and lower
            EXPECT_NEAR(waterfall[1].distance, 0.6f * waterfall[0].distance, 1e-3f);
            EXPECT_NEAR(waterfall[1].heightScale, 0.8f * waterfall[0].heightScale, 1e-6f);
            EXPECT_GE(waterfall[0].calibre, 6.0f);
        }
    }
}

TEST(ShowDirector, BudgetFloors) {
    struct Case {
        uint32_t particles, fireworks;
        uint32_t showParticles;
        int32_t showFireworks;
    };
    // Budgets below 20000 particles or 4 fireworks are raised to those values, zero included;
    // larger ones pass unchanged.
    const Case cases[] = {{10000, 3, 20000, 4}, {0, 0, 20000, 4}, {650000, 70, 650000, 70}};
    for (const Case& c : cases) {
        EngineBudget budget;
        budget.particles = c.particles;
        budget.fireworks = c.fireworks;
        const ShowDirector show = startShow(Settings{}, 0, 1, screens(1), budget);
        EXPECT_EQ(show.particleBudget, c.showParticles);
        EXPECT_EQ(show.maxFireworks, c.showFireworks);
        // The budget can also change after the start. applyShowBudget must apply the same floors
        // as a restart.
        ShowDirector later = startShow(Settings{});
        applyShowBudget(later, budget);
        EXPECT_EQ(later.particleBudget, c.showParticles);
        EXPECT_EQ(later.maxFireworks, c.showFireworks);
    }
}

TEST(ShowDirector, Names) {
    const std::pair<int32_t, const char*> phases[] = {{0, "opening"}, {1, "quiet"}, {2, "moderate"}, {3, "volley"},
                                                      {4, "finale"}, {5, "recovery"}, {6, "scripted"},
                                                      {7, "?"}, {-1, "?"}};
    for (const auto& [phase, name] : phases)
        EXPECT_STREQ(showPhaseName(phase), name);
    // Looking up a scenario's own name must return its index, which also shows that no two
    // scenarios share a name.
    for (int32_t i = 0; i < kShowScenarioCount; ++i)
        EXPECT_EQ(findShowScenario(showScenarioName(i)), i);
    EXPECT_STREQ(showScenarioName(6), "max-stress");
    // An index past the end gives a placeholder string rather than a null pointer, and an unknown
    // name gives -1, which is not a valid index.
    EXPECT_STREQ(showScenarioName(14), "?");
    EXPECT_EQ(findShowScenario("nothing"), -1);
}

} // namespace
} // namespace vl
