/*
 * Drives the budget search frame by frame against a fake engine whose GPU time is a plain function
 * of the budget, so the tested budgets can be worked out by hand. For each step the run sets a
 * budget through the engine's callbacks, lets it settle, then measures. Budgets grow by a factor
 * of 1.6 while they pass; after a failure the next one is the geometric mean of the bounds.
 * Settling and measuring are counted in onFrame calls, 60 to a second. The last test needs no
 * engine and checks how a stored calibration is looked up for a frame rate.
 */
#include "bench/calibration_run.h"
#include "bench/calibration_store.h"
#include "core/tests/test_folder.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

// A graphics card whose GPU time grows with the particle budget.
struct FakeEngine {
    // No search in these tests picks 777, so finding it unchanged shows that no budget was set.
    uint32_t budget = 777;
    std::vector<uint32_t> budgets; // every budget set, in order
    // The value of calls at each budget change; the difference between two neighbours is the
    // length of a step in frames.
    std::vector<int64_t> changedAtCall;
    // Advanced by runToEnd, not by the engine, so it stays 0 when a test calls onFrame directly.
    int64_t calls = 0;
    int resets = 0;
    std::vector<std::pair<int32_t, uint64_t>> restarts;
    bool timingsValid = true;
    // 20000 particles cost 1 ms, so the limit at 60 fps, 14.17 ms, is reached at 283333 particles.
    std::function<double(uint32_t)> gpuMsFor = [](uint32_t b) { return b / 20000.0; };

    // The callbacks capture this, so the fake must stay in place and outlive the returned engine.
    CalibrationEngine interface() {
        CalibrationEngine engine;
        engine.setParticleBudget = [this](uint32_t b) {
            budget = b;
            budgets.push_back(b);
            changedAtCall.push_back(calls);
        };
        engine.resetParticleBuffers = [this] { ++resets; };
        engine.restartShow = [this](int32_t scenario, uint64_t seed) {
            restarts.emplace_back(scenario, seed);
        };
        // Reports half the budget as rendered particles, so a test can tell bestParticles from
        // bestBudget.
        engine.lastFrame = [this] { return CalibrationFrame{timingsValid, gpuMsFor(budget), budget * 0.5}; };
        return engine;
    }
};

// Drives the run like its owner: one call per frame until it finishes.
void runToEnd(CalibrationRun& run, FakeEngine& fake, CalibrationEngine& engine, double frameMs = 16.7) {
    // The bound turns a search that never ends into a failed assertion instead of a hang. The call
    // that finishes the run is not counted.
    for (int i = 0; i < 200000 && !run.onFrame(engine, frameMs); ++i) {
        ++fake.calls;
    }
    // A failed ASSERT leaves only this helper; the calling test continues.
    ASSERT_TRUE(run.finished);
}

std::vector<uint32_t> stepBudgets(const CalibrationTarget& target) {
    std::vector<uint32_t> budgets;
    for (const CalibrationStep& step : target.steps) {
        budgets.push_back(step.budget);
    }
    return budgets;
}

TEST(CalibrationRun, EmptyTargetListFinishesWithoutTouchingTheEngine) {
    FakeEngine fake;
    CalibrationEngine engine = fake.interface();
    CalibrationRun run;
    EXPECT_TRUE(run.onFrame(engine, 16.0)) << "a run that was never started does nothing";
    run.start(engine, {}, 1.0, 1.0, 650000);
    // With no targets, start itself sets finished, before a single frame has been passed in.
    EXPECT_TRUE(run.finished);
    EXPECT_TRUE(run.onFrame(engine, 16.0));
    EXPECT_EQ(fake.budget, 777u);
    EXPECT_TRUE(run.results.empty());
}

TEST(CalibrationRun, GrowsUntilTheMaximumWhenEveryBudgetPasses) {
    FakeEngine fake;
    fake.gpuMsFor = [](uint32_t) { return 5.0; };
    CalibrationEngine engine = fake.interface();
    CalibrationRun run;
    run.start(engine, {60}, 1.0, 1.5, 650000);
    runToEnd(run, fake, engine);
    ASSERT_EQ(run.results.size(), 1u);
    const CalibrationTarget& target = run.results[0];
    // Each budget is 1.6 times the one before. After 491520 the next would be 786432, which is cut
    // to the maximum of 650000; passing there sets done.
    EXPECT_EQ(stepBudgets(target), (std::vector<uint32_t>{120000, 192000, 307200, 491520, 650000}));
    EXPECT_TRUE(target.done);
    EXPECT_EQ(target.bestBudget, 650000u);
    EXPECT_DOUBLE_EQ(target.bestParticles, 325000.0);
    EXPECT_DOUBLE_EQ(target.bestGpuMs, 5.0);
}

TEST(CalibrationRun, BisectsGeometricallyAfterTheFirstFailureAndNarrowsEachTarget) {
    FakeEngine fake; // 60 fps passes up to 283333, 120 fps up to 141666
    CalibrationEngine engine = fake.interface();
    CalibrationRun run;
    run.start(engine, {120, 60}, 1.0, 1.5, 8000000);
    // The run sorts its targets in ascending order, so the easiest comes first and its result can
    // set the start of the next.
    EXPECT_EQ(run.targets, (std::vector<int32_t>{60, 120}));
    runToEnd(run, fake, engine);
    ASSERT_EQ(run.results.size(), 2u);
    const CalibrationTarget& at60 = run.results[0];
    EXPECT_EQ(at60.targetFps, 60);
    // 307200 fails, so the next budget is sqrt(192000 * 307200) = 242862. That passes and raises
    // the lower bound, which gives sqrt(242862 * 307200) = 273143. The bounds are then a factor of
    // 1.125 apart, and the search ends.
    EXPECT_EQ(stepBudgets(at60), (std::vector<uint32_t>{120000, 192000, 307200, 242862, 273143}));
    EXPECT_EQ(at60.bestBudget, 273143u);
    EXPECT_FALSE(at60.done);
    // The harder target starts at half the easier one's best, grows, then bisects.
    const CalibrationTarget& at120 = run.results[1];
    // Starts at 273143 / 2 = 136571. 218513 fails, and so do both geometric means after it, so the
    // upper bound keeps falling and the first budget remains the best.
    EXPECT_EQ(stepBudgets(at120), (std::vector<uint32_t>{136571, 218513, 172749, 153598}));
    EXPECT_EQ(at120.bestBudget, 136571u);
    EXPECT_FALSE(at120.steps[1].ok);
    EXPECT_EQ(fake.budgets.back(), 153598u) << "the last tested budget stays in the engine";
    // Five steps and four steps: the best budget is not set again when the search ends.
    EXPECT_EQ(fake.budgets.size(), 9u);
    EXPECT_TRUE(fake.restarts.empty());
}

TEST(CalibrationRun, WithoutGpuTimingsEveryStepFailsAndTheNextTargetStartsAtTheMinimum) {
    FakeEngine fake;
    fake.timingsValid = false;
    CalibrationEngine engine = fake.interface();
    CalibrationRun run;
    run.start(engine, {60, 144}, 1.0, 1.0, 650000);
    runToEnd(run, fake, engine);
    // A step without valid GPU timings counts as failed. The lower bound stays at 40000, so the
    // second budget is sqrt(40000 * 120000) = 69282. At 45887 the bounds are still a factor of
    // 1.147 apart, which is wide enough for one more step.
    EXPECT_EQ(stepBudgets(run.results[0]), (std::vector<uint32_t>{120000, 69282, 52642, 45887, 42842}));
    EXPECT_EQ(run.results[0].bestBudget, 0u);
    EXPECT_EQ(run.results[0].steps[0].p95GpuMs, 0.0);
    EXPECT_EQ(run.results[0].steps[0].meanParticles, 0.0);
    // Frame times come from the argument of onFrame, so they are measured even without GPU
    // timings.
    EXPECT_GT(run.results[0].steps[0].p95FrameMs, 0.0);
    // 40000 fails; the interval [40000, 40000] is already narrow.
    EXPECT_EQ(stepBudgets(run.results[1]), (std::vector<uint32_t>{40000}));
}

TEST(CalibrationRun, PassLimitIsEightyFivePercentOfTheFramePeriod) {
    struct Case {
        double gpuMs;
        bool ok;
    };
    // The limit is 0.85 * 1000 / 60 = 14.1667 ms and is itself a pass, while 14.17 is just over.
    // Zero and negative times fail, since they would otherwise look like the fastest result.
    const Case cases[] = {{850.0 / 60.0, true}, {14.17, false}, {0.001, true}, {0.0, false}, {-1.0, false}};
    for (const Case& c : cases) {
        FakeEngine fake;
        fake.gpuMsFor = [&](uint32_t) { return c.gpuMs; };
        CalibrationEngine engine = fake.interface();
        CalibrationRun run;
        // One step is enough to judge the limit, and it keeps the search from going on to other
        // budgets.
        run.maxStepsPerTarget = 1;
        run.start(engine, {60}, 1.0, 1.0, 650000);
        runToEnd(run, fake, engine);
        EXPECT_EQ(run.results[0].steps.at(0).ok, c.ok) << c.gpuMs;
    }
}

TEST(CalibrationRun, SettleTimesCountCallsNotRealTime) {
    FakeEngine fake;
    fake.gpuMsFor = [](uint32_t b) { return b <= 192000 ? 5.0 : 50.0; };
    CalibrationEngine engine = fake.interface();
    CalibrationRun run;
    run.start(engine, {60}, 1.0, 1.5, 650000);
    // Twelve real seconds would be only 12 calls at this frame time, but the first step is still
    // expected to settle for 720.
    runToEnd(run, fake, engine, 1000.0); // one-second frames change nothing
    ASSERT_EQ(fake.budgets, (std::vector<uint32_t>{120000, 192000, 307200, 242862, 215938}));
    // The settle time of 1.0 is 60 calls and the measuring time of 1.5 is 90. The last span
    // follows the failure at 307200, so it settles for 2.5 * 60 = 150 calls.
    const auto span = [&](size_t i) { return fake.changedAtCall[i + 1] - fake.changedAtCall[i]; };
    EXPECT_NEAR(span(0), 720 + 90, 2) << "the first measurement settles 12 s";
    EXPECT_NEAR(span(1), 60 + 90, 2) << "after a pass: the settle time";
    EXPECT_NEAR(span(2), 60 + 90, 2);
    EXPECT_NEAR(span(3), 150 + 90, 2) << "after a failure: 2.5 times the settle time";
    EXPECT_EQ(run.results[0].steps[0].p95FrameMs, 1000.0);
}

TEST(CalibrationRun, RestartingTheShowAtEveryBudgetSettlesTheFullTime) {
    FakeEngine fake;
    fake.gpuMsFor = [](uint32_t) { return 5.0; };
    CalibrationEngine engine = fake.interface();
    CalibrationRun run;
    // The restart settings are members of the run and are set before start, which applies the
    // first budget.
    run.restartShow = true;
    run.restartScenario = 6;
    run.restartSeed = 20261123;
    run.start(engine, {60}, 4.0, 4.0, 200000);
    runToEnd(run, fake, engine);
    EXPECT_EQ(fake.budgets, (std::vector<uint32_t>{120000, 192000, 200000}));
    EXPECT_EQ(fake.resets, 3);
    EXPECT_EQ(fake.restarts, (std::vector<std::pair<int32_t, uint64_t>>(3, {6, 20261123})));
    // The settle time passed in is 4.0, or 240 calls, yet this later step settles for the full 720
    // because the show begins anew; the other 240 are the measurement.
    EXPECT_NEAR(fake.changedAtCall[2] - fake.changedAtCall[1], 720 + 240, 2);

    // A new start clears the earlier results.
    run.start(engine, {30}, 4.0, 4.0, 100000);
    ASSERT_EQ(run.results.size(), 1u);
    EXPECT_EQ(run.results[0].targetFps, 30);
    EXPECT_EQ(fake.budgets.back(), 100000u) << "a maximum below 120000 is the first budget";
}

TEST(CalibrationRun, LookupTakesTheBudgetForTheFrameRate) {
    test::TestFolder folder;
    // lookupCalibration takes no store, so the entries reach it through a file in the data folder.
    test::setEnvironment(L"VL_DATA_DIR", folder.path().c_str());
    CalibrationStore store;
    CalibrationEntry entry;
    entry.gpuKey = "10de:2684:00000000:a1";
    entry.driver = "31.0.15.5222";
    entry.width = 1920;
    entry.height = 1080;
    entry.particles60 = 100000;
    entry.particlesTarget = 70000;
    entry.targetFps = 144;
    entry.maxFireworks = 40;
    entry.smokeScale = 0.75f;
    store.add(entry);
    // The second entry differs only in its size and target rate, so the resolution alone decides
    // which one a lookup finds.
    entry.width = 3840;
    entry.height = 2160;
    entry.targetFps = 60;
    store.add(entry);
    ASSERT_TRUE(store.save());

    struct Case {
        int32_t width;
        int32_t targetFps;
        uint32_t particles;
    };
    // Up to 60 fps the answer is based on particles60: 30 fps gives 1.6 times as much, and 1 fps
    // gives no more than that. A rate of 0 is treated as 60. Above 60 the lower particlesTarget
    // applies, even at 61. The 3840 entry was measured for 60 fps only, so 144 falls back to its
    // particles60.
    const Case cases[] = {
        {1920, 60, 100000}, {1920, 30, 160000}, {1920, 1, 160000},   {1920, 0, 100000},
        {1920, 144, 70000}, {1920, 61, 70000},  {3840, 144, 100000}, {3840, 30, 160000},
    };
    for (const Case& c : cases) {
        CalibratedBudget budget;
        ASSERT_TRUE(
            lookupCalibration(entry.gpuKey, entry.driver, c.width, c.width * 9 / 16, c.targetFps, budget));
        EXPECT_EQ(budget.particleBudget, c.particles) << c.width << " at " << c.targetFps;
        EXPECT_EQ(budget.maxFireworks, 40);
        EXPECT_EQ(budget.smokeScale, 0.75f);
    }
    // Starts from recognisable values, because a failed lookup must leave the caller's budget as
    // it was.
    CalibratedBudget untouched{1, 2, 3.0f};
    EXPECT_FALSE(lookupCalibration(entry.gpuKey, "other driver", 1920, 1080, 60, untouched));
    EXPECT_FALSE(lookupCalibration(entry.gpuKey, entry.driver, 1280, 720, 60, untouched));
    EXPECT_EQ(untouched.particleBudget, 1u);
    EXPECT_EQ(untouched.maxFireworks, 2);
    test::setEnvironment(L"VL_DATA_DIR", nullptr);
}

} // namespace
} // namespace vl
