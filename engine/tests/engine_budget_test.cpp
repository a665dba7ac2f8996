/*
 * Checks the budget rules without a device, by running tables of cases through them. The first
 * table covers chooseBudget, from settings and adapter to a complete start budget. The second
 * sends later requests through budgetWithinCapacity and hands the result to applyShowBudget, so it
 * also pins where the show's own numbers part from the engine's.
 */
#include "engine/engine_budget.h"

#include "settings/settings.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

constexpr uint64_t kGiB = 1ull << 30;
constexpr uint64_t kMiB = 1ull << 20;

// In the rows that nothing caps, capacity is 1.5 times the particles: 650000 gives 975000. A small
// budget still gets 131072. Where memory or the upper bound caps the capacity, the particles
// follow at two thirds of it, rounded down: 242725 gives 161816.
TEST(EngineBudget, StartBudgetFromPresetAdapterAndMemory) {
    struct Case {
        const char* what;
        int32_t quality, maxParticlesK, maxFireworks, renderScalePercent;
        BudgetAdapter adapter;
        bool smallRun;
        EngineBudget expected;
    };
    // The fields are the software flag, the unified memory flag, then dedicated and shared memory
    // in bytes. With zeros in both sizes, as here, the discrete rows get their preset uncut.
    const BudgetAdapter warp{true, false, 0, 0};
    const BudgetAdapter discrete{false, false, 0, 0};
    // clang-format off
    const Case cases[] = {
        {"automatic on the software adapter", 0, 0, 0, 0, warp, false, {150000, 30, 0.5f, 0.25f, 225000, 65536}},
        {"automatic, unified memory", 0, 0, 0, 0, {false, true, 0, kGiB}, false, {320000, 45, 1.0f, 0.35f, 480000, 65536}},
        {"unified memory with little shared memory", 0, 0, 0, 0, {false, true, 0, 100 * kMiB}, false,
         {161816, 45, 1.0f, 0.35f, 242725, 65536}},
        {"automatic, discrete card", 0, 0, 0, 0, discrete, false, {650000, 70, 1.0f, 0.5f, 975000, 65536}},
        {"maximum with 8 GiB", 5, 0, 0, 0, {false, false, 8 * kGiB, 0}, false,
         {2600000, 180, 1.0f, 0.75f, 3900000, 131072}},
        {"ultra without a memory budget", 4, 0, 0, 0, discrete, false, {1300000, 110, 1.0f, 0.5f, 1950000, 131072}},
        {"maximum on the software adapter, which has no memory budget", 5, 0, 0, 0, warp, false,
         {1398101, 180, 0.5f, 0.75f, 2097152, 131072}},
        {"maximum on a 256 MiB card", 5, 0, 0, 0, {false, false, 256 * kMiB, 0}, false,
         {497102, 180, 1.0f, 0.75f, 745654, 131072}},
        {"50 thousand particles on high", 3, 50, 0, 0, discrete, false, {50000, 70, 1.0f, 0.5f, 131072, 65536}},
        {"the largest particle setting", 5, 16000, 0, 0, {false, false, 8 * kGiB, 0}, false,
         {5592405, 180, 1.0f, 0.75f, 8388608, 131072}},
        {"fireworks setting", 1, 0, 99, 0, discrete, false, {150000, 99, 1.0f, 0.25f, 225000, 65536}},
        {"render scale 10 %", 2, 0, 0, 10, discrete, false, {320000, 45, 0.25f, 0.35f, 480000, 65536}},
        {"render scale 150 %", 2, 0, 0, 150, discrete, false, {320000, 45, 1.0f, 0.35f, 480000, 65536}},
        {"render scale 80 % wins on the software adapter", 1, 0, 0, 80, warp, false,
         {150000, 30, 0.8f, 0.25f, 225000, 65536}},
        {"preview", 5, 500, 99, 0, warp, true, {60000, 12, 0.5f, 0.5f, 131072, 131072}},
        {"a quality beyond the presets", 7, 0, 0, 0, discrete, false, {400000, 60, 1.0f, 0.5f, 600000, 131072}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Settings are made anew for each row, so whatever the four fields below do not set stays
        // at its default.
        Settings s;
        s.Quality = c.quality;
        s.MaxParticlesK = c.maxParticlesK;
        s.MaxFireworks = c.maxFireworks;
        s.RenderScale = c.renderScalePercent;
        const EngineBudget b = chooseBudget(s, c.adapter, c.smallRun);
        EXPECT_EQ(b.particles, c.expected.particles) << c.what;
        EXPECT_EQ(b.fireworks, c.expected.fireworks) << c.what;
        // The scales are compared with a float tolerance, the counts exactly.
        EXPECT_FLOAT_EQ(b.renderScale, c.expected.renderScale) << c.what;
        EXPECT_FLOAT_EQ(b.smokeScale, c.expected.smokeScale) << c.what;
        EXPECT_EQ(b.capacity, c.expected.capacity) << c.what;
        EXPECT_EQ(b.smokeCapacity, c.expected.smokeCapacity) << c.what;
        // Holds for every row apart from its exact numbers, so a mistyped expectation cannot hide
        // a budget too large for its buffers.
        EXPECT_LE(b.particles, particleLimit(b.capacity)) << c.what;
    }
}

TEST(EngineBudget, LaterBudgetsMoveInsideTheCapacities) {
    // Two thirds of 1048576 is 699050.67, so 699050 is the most any request can get: 900000 is cut
    // to it, 699051 loses one, and 10000 passes.
    const EngineBudget current{400000, 60, 1.0f, 0.5f, 1048576, 65536};
    struct Case {
        EngineBudget requested;
        uint32_t particles, showParticles;
        int32_t showFireworks;
    };
    const Case cases[] = {
        {{900000, 80, 0.75f, 0.35f, 8388608, 131072}, 699050, 699050, 80}, // capacity is the engine's own
        {{10000, 3, 0.5f, 0.25f, 0, 0}, 10000, 20000, 4},                  // the show plans with its floors
        {{699051, 60, 1.0f, 0.5f, 1048576, 65536}, 699050, 699050, 60},
    };
    for (const Case& c : cases) {
        const EngineBudget b = budgetWithinCapacity(current, c.requested);
        EXPECT_EQ(b.particles, c.particles);
        // The budget keeps the requested fireworks even where the show raises them: the second row
        // stays at 3 here while the director below gets 4.
        EXPECT_EQ(b.fireworks, c.requested.fireworks);
        EXPECT_FLOAT_EQ(b.renderScale, c.requested.renderScale);
        EXPECT_FLOAT_EQ(b.smokeScale, c.requested.smokeScale);
        // Capacities come from the running engine, whether the request names larger ones or zeros.
        EXPECT_EQ(b.capacity, current.capacity);
        EXPECT_EQ(b.smokeCapacity, current.smokeCapacity);
        // A new director for each row, so that no value is left over from the row before.
        ShowDirector show;
        applyShowBudget(show, b);
        EXPECT_EQ(show.particleBudget, c.showParticles);
        EXPECT_EQ(show.maxFireworks, c.showFireworks);
    }
}

} // namespace
} // namespace vl
