/*
 * Checks the calibration done when the saver opens, from the choice of frame rates to the stored
 * entry and the budget used. The results are ordered: the first belongs to 60 fps and the last to
 * the display's own rate, and both the entry and the budget rely on that order. A single result
 * plays both parts. The measurements are made up, so nothing is rendered.
 */
#include "app/opening_calibration.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

// Builds one result; a `best` of 0 means that no budget passed at this rate.
CalibrationTarget target(int32_t fps, uint32_t best) {
    CalibrationTarget t;
    t.targetFps = fps;
    t.bestBudget = best;
    return t;
}

TEST(OpeningCalibration, TargetsFollowTheDisplayRate) {
    EXPECT_EQ(openingCalibrationTargets(60), (std::vector<int32_t>{60}));
    // A rate 1 above 60 gets no target of its own; 62 is the first that does.
    EXPECT_EQ(openingCalibrationTargets(61), (std::vector<int32_t>{60}));
    EXPECT_EQ(openingCalibrationTargets(62), (std::vector<int32_t>{60, 62}));
    EXPECT_EQ(openingCalibrationTargets(144), (std::vector<int32_t>{60, 144}));
}

TEST(OpeningCalibration, EntryFromTheFirstAndLastTargets) {
    const std::vector<CalibrationTarget> results = {target(60, 900000), target(144, 400000)};
    const CalibrationEntry entry =
        openingCalibrationEntry(results, "10de:2684:12345678:a1", "Card", "31.0.15.1", 2560, 1440, 0.35f);
    EXPECT_EQ(entry.gpuKey, "10de:2684:12345678:a1");
    EXPECT_EQ(entry.gpuName, "Card");
    EXPECT_EQ(entry.driver, "31.0.15.1");
    EXPECT_EQ(entry.width, 2560);
    EXPECT_EQ(entry.height, 1440);
    EXPECT_EQ(entry.softwareVersion, "1.4.2");
    EXPECT_EQ(entry.particles60, 900000u);
    EXPECT_EQ(entry.particlesTarget, 400000u);
    EXPECT_EQ(entry.targetFps, 144);
    EXPECT_FLOAT_EQ(entry.smokeScale, 0.35f);
    EXPECT_FLOAT_EQ(entry.renderScale, 1.0f);
    // 900000 particles at 9000 for each firework give 100. The 60 fps result counts here, as
    // 400000 would give 44.
    EXPECT_EQ(entry.maxFireworks, 100);
    EXPECT_EQ(entry.details.member("source").dump(), "\"screensaver opening calibration\"");
}

TEST(OpeningCalibration, FireworksAreClamped) {
    EXPECT_EQ(fireworksForParticles(0), 20u);
    // The division by 9000 rounds down: 188999 gives 20 and 189000 gives 21. The limits are 20 and
    // 300, so 0 particles still give 20 fireworks.
    EXPECT_EQ(fireworksForParticles(188999), 20u);
    EXPECT_EQ(fireworksForParticles(189000), 21u);
    EXPECT_EQ(fireworksForParticles(2700000), 300u);
    EXPECT_EQ(fireworksForParticles(9000000), 300u);
}

TEST(OpeningCalibration, BudgetFromTheDisplayRateOnlyWhenPresentingEveryRefresh) {
    const std::vector<CalibrationTarget> results = {target(60, 900000), target(144, 400000)};
    EngineBudget current;
    current.renderScale = 0.75f;
    struct Case {
        int32_t syncInterval, refresh;
        uint32_t particles;
    };
    // Only an interval of 1 shows a frame at each refresh, so only then does the 144 fps result
    // apply. Intervals 2 and 0 take the 60 fps result, and so does a display at 61 Hz.
    const Case cases[] = {{1, 144, 400000}, {2, 144, 900000}, {0, 144, 900000}, {1, 61, 900000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.syncInterval << " at " << c.refresh);
        const EngineBudget budget = openingCalibrationBudget(results, current, c.syncInterval, c.refresh);
        EXPECT_EQ(budget.particles, c.particles);
        EXPECT_EQ(budget.fireworks, fireworksForParticles(c.particles));
        // Calibration replaces the particles and fireworks but keeps the render scale of the
        // current budget.
        EXPECT_FLOAT_EQ(budget.renderScale, 0.75f);
    }
}

TEST(OpeningCalibration, ATargetWithoutAPassingBudgetCountsAsTheSmallestBudget) {
    // The only result is both first and last, so the smallest budget must appear in both fields of
    // the entry instead of 0.
    const std::vector<CalibrationTarget> results = {target(60, 0)};
    const CalibrationEntry entry = openingCalibrationEntry(results, "k", "n", "d", 640, 480, 0.5f);
    EXPECT_EQ(entry.particles60, kCalibrationMinBudget);
    EXPECT_EQ(entry.particlesTarget, kCalibrationMinBudget);
    EXPECT_EQ(openingCalibrationBudget(results, EngineBudget{}, 1, 60).particles, kCalibrationMinBudget);
}

} // namespace
} // namespace vl
