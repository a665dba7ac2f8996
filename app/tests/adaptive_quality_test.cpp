/*
 * Checks the adaptive quality controller by feeding it made-up load times, without an engine or a
 * real clock. Most tests start from freshState, a 20 ms target over startBudget, and step the
 * level with stepQualityLevel or feed. They cover the load bands, the falling and rising of the
 * level, the budget derived from a level, and the choice between GPU time and frame time. Expected
 * numbers follow from that target and budget, so changing either means recomputing them.
 */
#include "app/adaptive_quality.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vl {
namespace {

EngineBudget startBudget() {
    EngineBudget budget;
    budget.particles = 600000;
    budget.fireworks = 70;
    budget.renderScale = 1.0f;
    budget.smokeScale = 0.5f;
    return budget;
}

AdaptiveQualityState freshState(double targetMs = 20.0) {
    AdaptiveQualityState state;
    resetAdaptiveQuality(state, targetMs, startBudget());
    return state;
}

// Feeds `seconds` of frames of `dt` at `loadMs`; returns how many level changes happened.
int feed(AdaptiveQualityState& state, double loadMs, double seconds, double dt = 0.125) {
    int changes = 0;
    // The small margin keeps rounding from adding a frame. The default step of 0.125 is exact in
    // binary, so 1.5 s is exactly 12 frames, which the tests at the time limits rely on.
    for (double t = 0; t < seconds - 1e-9; t += dt) {
        changes += stepQualityLevel(state, loadMs, dt) ? 1 : 0;
    }
    return changes;
}

TEST(AdaptiveQuality, BandsAroundTheTarget) {
    struct Case {
        double load;
        double overAfter, underAfter;
    };
    // Target 20 ms: overload above 18.4, headroom below 12.4; start with 1 s over and 1 s under.
    const Case cases[] = {
        {18.5, 1.25, 0.0},  // overloaded
        {18.4, 0.75, 0.75}, // exactly 0.92 x target is comfortable: both decay
        {12.4, 0.75, 0.75}, // exactly 0.62 x target is comfortable too
        {12.3, 0.0, 1.25},  // headroom
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.load);
        AdaptiveQualityState state = freshState();
        state.overTime = 1.0;
        state.underTime = 1.0;
        // A quarter second of overload takes overTime from 1.0 to 1.25 and clears underTime;
        // headroom does the reverse. A comfortable load takes 0.25 off both. No timer reaches its
        // limit, so the level must not change.
        EXPECT_FALSE(stepQualityLevel(state, c.load, 0.25));
        EXPECT_DOUBLE_EQ(state.overTime, c.overAfter);
        EXPECT_DOUBLE_EQ(state.underTime, c.underAfter);
    }
    AdaptiveQualityState state = freshState();
    state.overTime = 0.1;
    stepQualityLevel(state, 15.0, 0.25);
    EXPECT_EQ(state.overTime, 0.0); // comfortable decay stops at 0
}

TEST(AdaptiveQuality, LevelFallsAfterSustainedOverloadDownToItsFloor) {
    AdaptiveQualityState state = freshState();
    EXPECT_EQ(feed(state, 30.0, 1.5), 0); // 1.5 s is not more than 1.5 s
    // The 13th frame brings the overload to 1.625 s, past the limit, and the level drops from 1.0
    // to 0.85.
    EXPECT_EQ(feed(state, 30.0, 0.125), 1);
    EXPECT_FLOAT_EQ(state.level, 0.85f);
    EXPECT_EQ(state.overTime, 0.0);

    // Each level is 0.85 times the one before. The last product, 0.3205771 x 0.85 = 0.272, lies
    // below the floor and becomes 0.3.
    const float expected[] = {0.7225f, 0.614125f, 0.52200625f, 0.4437053f, 0.3771495f, 0.3205771f, 0.3f};
    for (float level : expected) {
        // 1.625 s is 13 frames, just enough for one drop, because the overload time starts from 0
        // after each change.
        EXPECT_EQ(feed(state, 30.0, 1.625), 1);
        EXPECT_NEAR(state.level, level, 1e-5);
    }
    EXPECT_EQ(feed(state, 30.0, 10.0), 0); // at the floor nothing changes any more
    EXPECT_FLOAT_EQ(state.level, 0.3f);
}

TEST(AdaptiveQuality, AlternatingFramesDropOnlyWhenOverloadDominates) {
    AdaptiveQualityState balanced = freshState();
    for (int i = 0; i < 200; ++i) {
        // 15 ms is inside the comfortable band, so it takes away the 0.1 s that the 30 ms frame
        // added, and the overload time never builds up.
        stepQualityLevel(balanced, i % 2 == 0 ? 30.0 : 15.0, 0.1);
    }
    EXPECT_FLOAT_EQ(balanced.level, 1.0f);

    AdaptiveQualityState mostlyOver = freshState();
    int changes = 0;
    for (int i = 0; i < 200; ++i) {
        // Two overloaded frames and one comfortable frame leave 0.1 s more in each group of three,
        // so the limit is passed after roughly 15 groups, well within 200 frames.
        changes += stepQualityLevel(mostlyOver, i % 3 == 2 ? 15.0 : 30.0, 0.1) ? 1 : 0;
    }
    EXPECT_GT(changes, 0);
    EXPECT_LT(mostlyOver.level, 1.0f);
}

TEST(AdaptiveQuality, HeadroomRaisesFromTheFloorToFullInThirteenSteps) {
    AdaptiveQualityState state = freshState();
    state.level = 0.3f;
    EXPECT_EQ(feed(state, 5.0, 6.0), 0); // 6 s is not more than 6 s
    EXPECT_EQ(feed(state, 5.0, 0.125), 1);
    // The first rise is 0.034. Equal steps of that size would need 21 rises to cover 0.7, so the
    // 13 expected below also pin that later rises are larger.
    EXPECT_NEAR(state.level, 0.334f, 1e-6);
    int steps = 1;
    // The bound on steps ends the loop if the level never reaches 1.
    while (state.level < 1.0f && steps < 50) {
        EXPECT_EQ(feed(state, 5.0, 6.125), 1);
        ++steps;
    }
    EXPECT_EQ(steps, 13);
    EXPECT_EQ(state.level, 1.0f);
    EXPECT_EQ(feed(state, 5.0, 20.0), 0);
}

TEST(AdaptiveQuality, BudgetForLevelCutsScalesOnlyAtLowLevels) {
    struct Case {
        float level;
        uint32_t particles;
        float smoke, render;
    };
    const Case cases[] = {
        {1.0f, 600000, 0.5f, 1.0f},         {0.85f, 510000, 0.5f, 1.0f},
        {0.6f, 360000, 0.5f, 1.0f},         // 0.6 keeps the smoke
        {0.52200625f, 313203, 0.25f, 1.0f}, // below 0.6: smoke halved
        {0.45f, 270000, 0.25f, 1.0f},       // 0.45 keeps the render scale
        {0.4437053f, 266223, 0.25f, 0.75f}, {0.3f, 180000, 0.25f, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        AdaptiveQualityState state = freshState();
        state.level = c.level;
        EngineBudget current = startBudget();
        current.capacity = 2000000;
        // Differs from the 70 in startBudget, as the capacity is set apart too, to show that both
        // values come from the current budget and not from the level.
        current.fireworks = 33;
        const EngineBudget next = budgetForLevel(state, current);
        // Repeats the float product and its truncation: 600000 x 0.52200625 is 313203.75 and gives
        // 313203. The next check allows a difference of 1 from the table's value.
        EXPECT_EQ(next.particles, static_cast<uint32_t>(600000.0f * c.level));
        EXPECT_NEAR(next.particles, c.particles, 1);
        EXPECT_FLOAT_EQ(next.smokeScale, c.smoke);
        EXPECT_FLOAT_EQ(next.renderScale, c.render);
        EXPECT_EQ(next.fireworks, 33u);
        EXPECT_EQ(next.capacity, 2000000u);
    }
    // The floors of the cut scales.
    AdaptiveQualityState low = freshState();
    // The cuts from the table would give 0.15 for smoke and 0.45 for the render scale, so the
    // floors of 0.25 and 0.5 must take over.
    low.level = 0.3f;
    low.baseSmokeScale = 0.3f;
    low.baseRenderScale = 0.6f;
    const EngineBudget floored = budgetForLevel(low, startBudget());
    EXPECT_FLOAT_EQ(floored.smokeScale, 0.25f);
    EXPECT_FLOAT_EQ(floored.renderScale, 0.5f);
}

TEST(AdaptiveQuality, UsesTheGpuTimeOnlyWhenOneWasMeasured) {
    EXPECT_EQ(adaptiveLoadMs(12.5, 30.0), 12.5);
    EXPECT_EQ(adaptiveLoadMs(0.005, 30.0), 30.0);
    // The limit itself does not count as a measurement; the GPU time must be above 0.01 ms.
    EXPECT_EQ(adaptiveLoadMs(0.01, 30.0), 30.0);

    AdaptiveQualityState state = freshState();
    EngineBudget next;
    bool changed = false;
    // Thirteen frames are the fewest that pass 1.5 s. Had the 0.005 ms been taken as the load, it
    // would count as headroom and nothing would change.
    for (int i = 0; i < 13 && !changed; ++i) {
        changed = adaptiveQualityStep(state, 0.005, startBudget(), 30.0, 0.125, next);
    }
    EXPECT_TRUE(changed); // the 30 ms frame time overloads a 20 ms target
    EXPECT_EQ(next.particles, 510000u);
}

} // namespace
} // namespace vl
