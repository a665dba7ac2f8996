/*
 * Checks the functions around a budget search: sizing the particle pool, choosing frame-rate
 * targets, and turning search results into records, calibration entries and console text. The
 * tests build CalibrationTarget values by hand, so no search runs here. A bestBudget of 0 marks a
 * target that held no budget at all. The quality record keeps such a target as not sustained,
 * while a calibration entry stores the smallest budget, 40000, in its place.
 */
#include "bench/budget_search_plan.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

// The expected figures fit one slot per 360 bytes and a pool of two thirds of the slots, held
// between 200000 and 8000000. For 512 MiB, 536870912 / 360 gives 1491308 slots, and two thirds of
// that is 994205. A budget of 0 counts as unknown rather than tiny, so it gets 1398101 instead of
// the minimum.
TEST(BudgetSearchPlan, PoolFollowsTheVideoMemoryBudget) {
    struct Case {
        bool software;
        uint64_t budget;
        uint32_t pool;
    };
    const Case cases[] = {
        {false, 8ull << 30, 8000000},  // 23860929 slots, clamped
        {false, 0, 1398101},           // unknown budget
        {false, 512ull << 20, 994205}, // 1491308 slots
        {true, 8ull << 30, 200000},    // the software adapter
        {false, 1ull << 20, 200000},   // tiny budget raised to the minimum
        {false, ~0ull, 8000000},       // no overflow on absurd budgets
    };
    for (const Case& c : cases) {
        EXPECT_EQ(budgetSearchPool(c.software, c.budget), c.pool) << c.budget;
    }
}

// Quality uses a fixed list even on a 144 Hz display. Calibration takes 60 and adds the refresh
// rate when it is far enough above: 61 adds nothing, 62 becomes a second target.
TEST(BudgetSearchPlan, TargetsByKindAndRefreshRate) {
    EXPECT_EQ(budgetSearchTargets(BudgetSearchKind::Quality, 144), (std::vector<int32_t>{30, 60, 120, 240}));
    EXPECT_EQ(budgetSearchTargets(BudgetSearchKind::Calibration, 144), (std::vector<int32_t>{60, 144}));
    EXPECT_EQ(budgetSearchTargets(BudgetSearchKind::Calibration, 62), (std::vector<int32_t>{60, 62}));
    EXPECT_EQ(budgetSearchTargets(BudgetSearchKind::Calibration, 61), (std::vector<int32_t>{60}));
    EXPECT_EQ(budgetSearchTargets(BudgetSearchKind::Calibration, 60), (std::vector<int32_t>{60}));
    // EXPECT_STREQ compares the text of the C strings, where EXPECT_EQ would compare their
    // pointers.
    EXPECT_STREQ(budgetSearchPlan(BudgetSearchKind::Quality).recordKind, "quality");
    EXPECT_EQ(budgetSearchPlan(BudgetSearchKind::Quality).scenario, 6);
    EXPECT_STREQ(budgetSearchPlan(BudgetSearchKind::Calibration).recordKind, "calibration");
    EXPECT_EQ(budgetSearchPlan(BudgetSearchKind::Calibration).scenario, 4);
}

// The values fit budget / 9000 held between 20 and 300: 900000 gives 100, 40000 would give 4 and
// is raised to 20, and 4000000 would give 444 and is cut to 300.
TEST(BudgetSearchPlan, FireworksCapFollowsTheBudget) {
    EXPECT_EQ(fireworksForBudget(0), 20);
    EXPECT_EQ(fireworksForBudget(40000), 20);
    EXPECT_EQ(fireworksForBudget(900000), 100);
    EXPECT_EQ(fireworksForBudget(4000000), 300);
}

// Leaves the steps of the target at their default, because the functions tested here are checked
// on the summary fields alone.
CalibrationTarget target(int32_t fps, uint32_t budget, double particles, double gpuMs, bool done) {
    CalibrationTarget t;
    t.targetFps = fps;
    t.bestBudget = budget;
    t.bestParticles = particles;
    t.bestGpuMs = gpuMs;
    t.done = done;
    return t;
}

// The two scales are fixed at 0.5 and 1.0, so a test must pass the same pair to qualityResultFor
// for the results to compare equal.
QualityResult quality(int32_t fps, uint32_t particles, double achieved, double gpuMs, int32_t fireworks,
                      bool sustained, std::string note) {
    QualityResult q;
    q.targetFps = fps;
    q.maxParticles = particles;
    q.smokeScale = 0.5f;
    q.renderScale = 1.0f;
    q.achievedFps = achieved;
    q.gpuMs = gpuMs;
    q.maxFireworks = fireworks;
    q.sustained = sustained;
    q.note = std::move(note);
    return q;
}

// The achieved rate is 1000 / bestGpuMs, so 12.5 ms gives 80 fps and 20 ms gives 50. A zero budget
// gives 0 fps and 0 particles, even though the target carries 9 ms and 1234 particles.
TEST(BudgetSearchPlan, QualityResultsAndConsoleLinesPerTarget) {
    struct Case {
        CalibrationTarget target;
        QualityResult expected;
        std::string line;
    };
    // In the first case the record cuts 401234.9 particles to 401234, while the console line
    // rounds them to 401235. The fireworks cap follows the budget and not the rendered particles:
    // 491520 / 9000 gives 54, where 401234 would give 44. The done flag of the second case is what
    // selects the headroom texts.
    const std::vector<Case> cases{
        {target(60, 491520, 401234.9, 12.5, false),
         quality(60, 401234, 80.0, 12.5, 54, true, "budget 491520"),
         "   60 fps: 491520 particle budget, 401235 particles rendered, GPU 12.50 ms\n"},
        {target(30, 8000000, 7000000, 20, true),
         quality(30, 7000000, 50.0, 20, 300, true, "GPU had headroom at the largest pool tested"),
         "   30 fps: 8000000 particle budget, 7000000 particles rendered, GPU 20.00 ms (headroom left)\n"},
        {target(240, 0, 1234, 9, false),
         quality(240, 0, 0.0, 9, 20, false, "not reached even at the smallest budget tested (40,000)"),
         "  240 fps: not sustained even at the smallest budget\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qualityResultFor(c.target, 0.5f, 1.0f), c.expected) << c.target.targetFps;
        EXPECT_EQ(budgetTargetLine(c.target), c.line);
    }
}

TEST(BudgetSearchPlan, RecordSettingsAndTexts) {
    const BudgetSearchPlan& plan = budgetSearchPlan(BudgetSearchKind::Quality);
    const JsonValue settings = budgetSearchSettingsJson(plan);
    // Comparing the names as a list checks their order in the record as well as their presence.
    std::vector<std::string> keys;
    for (const auto& member : settings.members) {
        keys.push_back(member.first);
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"scenario", "seed", "criterion", "warmupSeconds", "probeSeconds"}));
    EXPECT_EQ(settings.member("scenario").text, "max-stress");
    EXPECT_EQ(settings.member("probeSeconds").number, 4.0);
    EXPECT_EQ(budgetSearchPlan(BudgetSearchKind::Calibration).measureSeconds, 2.5);
    EXPECT_EQ(budgetSearchConfiguration(plan),
              "Maximum sustainable particle budget per frame-rate target (search, max-stress scene)");
    EXPECT_EQ(
        budgetSearchHeading(plan, "Card X", 4, 994205),
        "Maximum quality benchmark on Card X: searching the sustainable particle budget for 4 target(s), up "
        "to 994205 particles\n");
}

// Holds the values that calibrationEntryFor copies into an entry; the id comes back inside the
// entry's details.
BenchmarkRecord calibrationRecord() {
    BenchmarkRecord record;
    record.id = "20261231T010203Z-0001";
    record.kind = "calibration";
    record.timestamp = "2026-12-31T01:02:03Z";
    record.hardware.gpuKey = "10de:2684:16f310de:a1";
    record.hardware.gpuName = "Card X";
    record.hardware.driver = "31.0.15.1";
    record.hardware.width = 2560;
    record.hardware.height = 1440;
    return record;
}

// The first target supplies particles60 and the last one supplies particlesTarget and targetFps,
// so the results must be passed with 60 fps in front.
TEST(BudgetSearchPlan, CalibrationEntryTakesTheFirstAndLastTargets) {
    const BenchmarkRecord record = calibrationRecord();
    const CalibrationEntry both = calibrationEntryFor(
        record, {target(60, 900000, 1, 1, false), target(144, 300000, 1, 1, false)}, 0.75f);
    EXPECT_EQ(both.gpuKey, record.hardware.gpuKey);
    EXPECT_EQ(both.gpuName, "Card X");
    EXPECT_EQ(both.driver, "31.0.15.1");
    EXPECT_EQ(both.width, 2560);
    EXPECT_EQ(both.height, 1440);
    EXPECT_EQ(both.timestamp, record.timestamp);
    EXPECT_EQ(both.softwareVersion, "1.4.2");
    EXPECT_EQ(both.particles60, 900000u);
    EXPECT_EQ(both.particlesTarget, 300000u);
    EXPECT_EQ(both.targetFps, 144);
    // The cap comes from the first target: 900000 / 9000 is 100, while the last target's 300000
    // would give 33.
    EXPECT_EQ(both.maxFireworks, 100);
    EXPECT_FLOAT_EQ(both.smokeScale, 0.75f);
    EXPECT_FLOAT_EQ(both.renderScale, 1.0f);
    EXPECT_EQ(both.details.member("id").text, record.id);
    EXPECT_EQ(calibrationSavedLine({target(60, 900000, 1, 1, false), target(144, 300000, 1, 1, false)}),
              "Calibration saved: 900000 particles at 60 fps, 300000 at 144 fps\n");

    // With a single target, first and last are the same result, so both budgets in the entry are
    // equal.
    const CalibrationEntry one = calibrationEntryFor(record, {target(60, 4000000, 1, 1, true)}, 0.5f);
    EXPECT_EQ(one.particlesTarget, one.particles60);
    EXPECT_EQ(one.targetFps, 60);
    EXPECT_EQ(one.maxFireworks, 300);
}

TEST(BudgetSearchPlan, UnsustainedTargetsAreStoredAsTheSmallestBudget) {
    // A zero budget would make the automatic quality run a show without sparks.
    const CalibrationEntry entry = calibrationEntryFor(
        calibrationRecord(), {target(60, 0, 0, 0, false), target(144, 0, 0, 0, false)}, 0.5f);
    // Both zero budgets become 40000, while targetFps still comes from the last target although it
    // was not reached.
    EXPECT_EQ(entry.particles60, 40000u);
    EXPECT_EQ(entry.particlesTarget, 40000u);
    EXPECT_EQ(entry.targetFps, 144);
    EXPECT_EQ(entry.maxFireworks, 20);
}

// A search in which a target held nothing must not read as if it had: the
// smallest budget is still stored, and the message says why.
TEST(BudgetSearchPlan, ATargetThatSustainedNothingIsReportedAsSuch) {
    struct Case {
        std::vector<CalibrationTarget> results;
        const char* line;
    };
    // Targets that held are joined by a comma. Once one has failed, the parts are joined by
    // semicolons and each failed target names the budget used instead. The last case holds exactly
    // 40000, which counts as sustained because its bestBudget is not 0; as the only result it is
    // printed as both first and last.
    const Case cases[] = {
        {{target(60, 0, 0, 0, false)},
         "Calibration saved: 60 fps was not reached even at the smallest budget; using 40000 particles\n"},
        {{target(60, 150000, 1, 1, false), target(144, 0, 0, 0, false)},
         "Calibration saved: 150000 particles at 60 fps; 144 fps was not reached even at the smallest "
         "budget; "
         "using 40000 particles\n"},
        {{target(60, 0, 0, 0, false), target(144, 0, 0, 0, false)},
         "Calibration saved: 60 fps was not reached even at the smallest budget; using 40000 particles; 144 "
         "fps "
         "was not reached even at the smallest budget; using 40000 particles\n"},
        {{target(60, 40000, 1, 1, false)}, "Calibration saved: 40000 particles at 60 fps, 40000 at 60 fps\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(calibrationSavedLine(c.results), c.line);
    }
    // An empty list gives an empty text, so there is no first or last result to read in that case.
    EXPECT_EQ(calibrationOutcomeText({}), "");
    // The record keeps the truth too.
    const QualityResult result = qualityResultFor(target(60, 0, 0, 0, false), 0.5f, 1.0f);
    EXPECT_FALSE(result.sustained);
    EXPECT_EQ(result.note, "not reached even at the smallest budget tested (40,000)");
}

} // namespace
} // namespace vl
