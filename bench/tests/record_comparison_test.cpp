/*
 * Checks how two benchmark records are set side by side as rows, with a base value, a current
 * value and a change in percent. Scenarios are matched by name and give 18 rows each; quality
 * results are matched by target frame rate and form a group of their own. A row remains when one
 * side has no value, so the presence flags, not the numbers, tell whether something was measured.
 * The tests go from a single row to whole scenarios, then to zeros that mean no measurement, and
 * last to the quality group.
 */
#include "bench/record_comparison.h"
#include "bench/tests/record_fixtures.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vl {
namespace {

ScenarioResult scenarioNamed(const std::string& name, const FrameStatsSummary& stats) {
    ScenarioResult scenario;
    scenario.name = name;
    scenario.stats = stats;
    return scenario;
}

// Finds a row by group and label, so a test need not know its position. The reference points into
// the vector passed in and is valid as long as that vector is.
const ComparisonRow& rowLabelled(const std::vector<ComparisonRow>& rows, const std::string& key,
                                 const std::string& label) {
    for (const ComparisonRow& row : rows) {
        if (row.key == key && row.label == label) {
            return row;
        }
    }
    // Static, because the function returns a reference that must outlive the call. A missing row
    // is reported as a failure and the test goes on with an empty row.
    static const ComparisonRow none;
    ADD_FAILURE() << "no row " << key << " / " << label;
    return none;
}

TEST(RecordComparison, ChangeIsPositiveForAnImprovementInEitherDirection) {
    struct Case {
        bool higherIsBetter;
        bool hasBase;
        double base;
        bool hasCurrent;
        double current;
        bool hasChange;
        double change;
    };
    const double nan = std::nan("");
    const double inf = INFINITY;
    // The change is divided by the size of the base, not by its signed value: from -50 to -40 is
    // +10 / 50 = 20 percent, an improvement. For a lower-is-better row the sign turns, so 10 to 8
    // gives +20. A base of zero, a value that is not finite and an absent side each leave the row
    // without a change.
    const Case cases[] = {
        {false, true, 10.0, true, 8.0, true, 20.0},   {true, true, 50.0, true, 40.0, true, -20.0},
        {true, true, -50.0, true, -40.0, true, 20.0}, {true, true, 0.0, true, 5.0, false, 0.0},
        {true, true, nan, true, 5.0, false, 0.0},     {true, true, 5.0, true, inf, false, 0.0},
        {true, false, 5.0, true, 6.0, false, 0.0},    {true, true, 5.0, false, 6.0, false, 0.0},
    };
    for (const Case& c : cases) {
        std::vector<ComparisonRow> rows;
        addComparisonRow(rows, "k", "l", "u", c.higherIsBetter, 2, c.hasBase, c.base, c.hasCurrent,
                         c.current);
        ASSERT_EQ(rows.size(), 1u);
        const ComparisonRow& row = rows[0];
        EXPECT_EQ(row.hasChange, c.hasChange) << c.base << " -> " << c.current;
        // Rows without a change must hold 0 here, not a leftover or a NaN.
        EXPECT_DOUBLE_EQ(row.changePercent, c.change) << c.base << " -> " << c.current;
        EXPECT_EQ(row.bothPresent, c.hasBase && c.hasCurrent);
        // The absent side is passed as 5 or 6 on purpose: the number given must be dropped and not
        // shown.
        if (!c.hasBase) {
            EXPECT_EQ(row.base, 0.0) << "an absent value reads as 0";
        }
        if (!c.hasCurrent) {
            EXPECT_EQ(row.current, 0.0);
        }
    }
}

TEST(RecordComparison, ScenariosOfBothRecordsGiveEighteenRowsEach) {
    BenchmarkRecord base;
    // Each record has one scenario the other lacks, and the shared one stands at a different
    // position in each.
    base.scenarios = {scenarioNamed("one-large", test::sampleStats(0)), scenarioNamed("only-base", {})};
    BenchmarkRecord current;
    current.scenarios = {scenarioNamed("show", test::sampleStats(0)),
                         scenarioNamed("one-large", test::sampleStats(10))};
    const std::vector<ComparisonRow> rows = compareRecords(base, current);
    // Three names in total, with the shared one counted once. The rows below are indexed up to 53,
    // so a wrong size has to end the test.
    ASSERT_EQ(rows.size(), 3u * 18u);
    // The current record's scenarios come first, in its own order, and those found just in the
    // base follow.
    EXPECT_EQ(rows[0].key, "show");
    EXPECT_EQ(rows[18].key, "one-large");
    EXPECT_EQ(rows[36].key, "only-base");
    // Rows of a scenario only in the current record have no base and no change.
    for (size_t i = 0; i < 18; ++i) {
        EXPECT_FALSE(rows[i].hasBase);
        EXPECT_TRUE(rows[i].hasCurrent) << rows[i].label;
        EXPECT_FALSE(rows[i].hasChange);
    }
    const char* labels[] = {"Average FPS",
                            "1% low FPS",
                            "0.1% low FPS",
                            "Median frame time",
                            "99th-percentile frame time",
                            "Worst frame time",
                            "CPU time per frame",
                            "GPU time per frame",
                            "GPU simulation",
                            "GPU sparks",
                            "GPU smoke",
                            "GPU post-processing",
                            "Particle throughput",
                            "Average particles",
                            "Peak particles",
                            "Peak simultaneous fireworks",
                            "System memory",
                            "Video memory"};
    // The shared scenario fills rows 18 to 35, and each of them has values on both sides and
    // therefore a change.
    for (size_t i = 0; i < 18; ++i) {
        EXPECT_EQ(rows[18 + i].label, labels[i]);
        EXPECT_TRUE(rows[18 + i].hasChange) << labels[i];
    }
    const ComparisonRow& fps = rows[18];
    EXPECT_EQ(fps.unit, "fps");
    EXPECT_EQ(fps.decimals, 1);
    // The average rate goes from 0.5 to 10.5, and 10 / 0.5 is 2000 percent.
    EXPECT_DOUBLE_EQ(fps.base, 0.5);
    EXPECT_DOUBLE_EQ(fps.current, 10.5);
    EXPECT_DOUBLE_EQ(fps.changePercent, 2000.0);
    const ComparisonRow& median = rows[18 + 3];
    EXPECT_FALSE(median.higherIsBetter);
    // The median rises from 3 to 13 ms. As lower is better, the change is negative, about -333
    // percent.
    EXPECT_DOUBLE_EQ(median.changePercent, (3.0 - 13.0) / 3.0 * 100.0);
    EXPECT_EQ(rows[18 + 15].base, 17.0) << "peak fireworks read from the integer";
    EXPECT_EQ(rows[18 + 12].unit, "particles/s");
    EXPECT_EQ(rows[18 + 12].decimals, 0);
}

TEST(RecordComparison, ValuesOfZeroCountAsAbsentWhereTheyMeanNoMeasurement) {
    // The two summaries differ in their frame count and in the zeros it gives meaning to; the p99
    // of 12 ms is the same in both.
    FrameStatsSummary measured; // frames measured, but no GPU timings
    measured.frames = 100;
    measured.avgFps = 0.0;
    measured.medianMs = 0.0;
    measured.p99Ms = 12.0;
    FrameStatsSummary unmeasured; // no frames at all
    unmeasured.p99Ms = 12.0;
    BenchmarkRecord base;
    base.scenarios = {scenarioNamed("a", measured)};
    BenchmarkRecord current;
    current.scenarios = {scenarioNamed("a", unmeasured)};
    const std::vector<ComparisonRow> rows = compareRecords(base, current);
    struct Case {
        const char* label;
        bool hasBase;
        bool hasCurrent;
    };
    // Two kinds of rows treat 0 differently. A plain one accepts it if frames were measured, so
    // the base has an average of 0 fps and the current record has none. An optional one takes 0 as
    // no value even with 100 frames.
    const Case cases[] = {
        {"Average FPS", true, false}, // not optional: 0 counts only with frames
        {"Median frame time", true, false},
        {"99th-percentile frame time", true, true}, // a non-zero value counts without frames
        {"GPU time per frame", false, false},       // optional: 0 is no value
        {"0.1% low FPS", false, false},
    };
    for (const Case& c : cases) {
        const ComparisonRow& row = rowLabelled(rows, "a", c.label);
        EXPECT_EQ(row.hasBase, c.hasBase) << c.label;
        EXPECT_EQ(row.hasCurrent, c.hasCurrent) << c.label;
        // A change may appear only where both sides are present.
        EXPECT_FALSE(row.hasChange && !(c.hasBase && c.hasCurrent)) << c.label;
    }
    EXPECT_FALSE(rowLabelled(rows, "a", "Average FPS").hasChange);
}

TEST(RecordComparison, QualityRowsCoverTheStandardTargetsAndAnyOther) {
    BenchmarkRecord none;
    none.scenarios = {scenarioNamed("a", test::sampleStats(0))};
    // The quality group is left out altogether if neither record has results for it, which leaves
    // the 18 scenario rows.
    EXPECT_EQ(compareRecords(none, none).size(), 18u) << "no quality results, no quality rows";

    // Neither record gets a scenario here, so every row returned belongs to the quality group.
    BenchmarkRecord base;
    QualityResult q;
    q.targetFps = 144;
    q.maxParticles = 300000;
    // The record holds a copy, so q can be reused for the other side without altering this one.
    base.quality = {q};
    BenchmarkRecord current;
    q.targetFps = 60;
    q.maxParticles = 450000;
    q.smokeScale = 0.75f;
    q.renderScale = 1.0f;
    q.maxFireworks = 50;
    q.gpuMs = 0.0;
    current.quality = {q};
    const std::vector<ComparisonRow> rows = compareRecords(base, current);
    std::vector<std::string> labels;
    for (const ComparisonRow& row : rows) {
        EXPECT_EQ(row.key, kQualityGroupKey);
        labels.push_back(row.label);
    }
    // The targets 30, 60, 120 and 240 get a row in any case; 144 is added because the base has it,
    // and is sorted in between. The four detail rows at the end belong to the 60 FPS target.
    EXPECT_EQ(labels, (std::vector<std::string>{
                          "Max particles sustained at 30 FPS", "Max particles sustained at 60 FPS",
                          "Max particles sustained at 120 FPS", "Max particles sustained at 144 FPS",
                          "Max particles sustained at 240 FPS", "Smoke quality at 60 FPS (smoke scale)",
                          "Render scale at 60 FPS", "Max simultaneous fireworks at 60 FPS",
                          "GPU time at 60 FPS workload"}));
    // No result for 30 FPS on either side still leaves its row, with both values absent.
    EXPECT_FALSE(rows[0].hasBase || rows[0].hasCurrent);
    // Each result appears on its own side: 60 FPS was measured in the current record, 144 FPS in
    // the base.
    EXPECT_TRUE(rows[1].hasCurrent && !rows[1].hasBase);
    EXPECT_EQ(rows[1].current, 450000.0);
    EXPECT_TRUE(rows[3].hasBase && !rows[3].hasCurrent);
    EXPECT_EQ(rows[3].unit, "particles");
    EXPECT_DOUBLE_EQ(rows[5].current, 0.75);
    EXPECT_EQ(rows[5].decimals, 2);
    EXPECT_EQ(rows[7].current, 50.0);
    EXPECT_FALSE(rows[8].hasCurrent) << "a GPU time of 0 is no measurement";
    EXPECT_FALSE(rows[8].higherIsBetter);

    base.quality[0].targetFps = -5;
    // A target is taken as it stands, even a negative one; sorted by number, -5 comes ahead of 30.
    EXPECT_EQ(compareRecords(base, current)[0].label, "Max particles sustained at -5 FPS");
}

} // namespace
} // namespace vl
