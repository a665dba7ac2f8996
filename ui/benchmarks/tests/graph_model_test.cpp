/*
 * Checks the arithmetic behind the benchmark graphs without drawing anything: axis steps and
 * labels, pixel positions, label placement, bar categories and captions. Scales are derived from
 * the data first, and their maximum is then what turns values into pixels. Expected numbers are
 * worked out by hand, so a change to a rounding rule or margin shows up in several tests.
 */
#include "ui/benchmarks/graph_model.h"

#include "fixtures.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vl {
namespace {

TEST(TickStep, RoundsAQuarterUpToNiceSteps) {
    // A quarter of 50 is 12.5, which goes up to 20, while a quarter of 10 is already the nice step
    // 2.5. Zero, negative and NaN ranges give 1, so a step is never zero.
    const std::pair<double, double> cases[] = {{10, 2.5}, {3, 1}, {0, 1},   {100, 25},  {-5, 1},
                                               {NAN, 1},  {4, 1}, {50, 20}, {0.4, 0.1}, {1e9, 2.5e8}};
    for (const auto& [range, step] : cases) {
        EXPECT_DOUBLE_EQ(niceTickStep(range), step) << range;
    }
}

TEST(CompactNumbers, ScaleByMagnitude) {
    // Millions keep up to two decimals without trailing zeros, and thousands are whole. 9999 is
    // still written out in full. 7.25 is an exact tie between 7.2 and 7.3 and goes to the even
    // digit.
    const std::pair<double, const wchar_t*> cases[] = {
        {1500000, L"1.5M"}, {2000000, L"2M"}, {1234567, L"1.23M"}, {12345, L"12K"},
        {9999, L"9999"},    {100, L"100"},    {99.94, L"99.9"},    {7.25, L"7.2"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(formatCompactNumber(value), text) << value;
    }
}

TEST(FrameTimeScale, CoversPercentileMedianAndFloor) {
    // 99.5th percentile 40 ms, median 16 ms: max(50, 32, 2) = 50, step 20, top 60.
    std::vector<double> values(1000, 16.0);
    // The last ten of 1000 values are one percent, enough to put the 99.5th percentile at 40 while
    // the median stays 16.
    for (size_t i = 990; i < values.size(); ++i) {
        values[i] = 40.0;
    }
    const AxisScale scale = frameTimeScale(values);
    EXPECT_DOUBLE_EQ(scale.step, 20.0);
    EXPECT_DOUBLE_EQ(scale.maximum, 60.0);
    EXPECT_EQ(axisTicks(scale), (std::vector<double>{0, 20, 40, 60}));
    int below = 0;
    // The lines lie at about 16.7, 8.3 and 33.3 ms, all under the top of 60.
    for (const ReferenceLine& line : frameRateReferenceLines()) {
        below += line.ms < scale.maximum ? 1 : 0;
    }
    EXPECT_EQ(below, 3); // 60, 120 and 30 FPS are all drawn

    const AxisScale tiny = frameTimeScale({0.1, 0.2});
    EXPECT_DOUBLE_EQ(tiny.maximum, 2.0); // the 2 ms floor
    EXPECT_EQ(frameTimeTickLabel(0.5, tiny.step), L"0.5 ms");
    EXPECT_EQ(frameTimeTickLabel(20, 20), L"20 ms");
}

TEST(PlotGeometry, ValuesClampIntoThePlot) {
    // The arguments are value, axis maximum, bottom and plot height; y grows downwards. 30 of 60
    // is half of 100 pixels, so 200 - 50 = 150. NaN lands on the bottom line.
    EXPECT_EQ(plotY(0, 60, 200, 100), 200);
    EXPECT_EQ(plotY(30, 60, 200, 100), 150);
    EXPECT_EQ(plotY(600, 60, 200, 100), 100); // clamped at the top
    EXPECT_EQ(plotY(-5, 60, 200, 100), 200);
    EXPECT_EQ(plotY(NAN, 60, 200, 100), 200);

    const std::vector<PlotPoint> single = frameTimePoints({30.0f}, 60, 10, 110, 200, 100);
    ASSERT_EQ(single.size(), 2u); // a single value is a horizontal line
    EXPECT_FLOAT_EQ(single[0].x, 10.0f);
    EXPECT_FLOAT_EQ(single[1].x, 110.0f);
    EXPECT_FLOAT_EQ(single[1].y, 150.0f);
    // Points are spread evenly from left edge 10 to right edge 110, which puts the middle one at
    // 60. The 90 ms value exceeds the maximum and is held at the top, y = 100.
    const std::vector<PlotPoint> three = frameTimePoints({0.0f, 60.0f, 90.0f}, 60, 10, 110, 200, 100);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_FLOAT_EQ(three[1].x, 60.0f);
    EXPECT_FLOAT_EQ(three[2].x, 110.0f);
    EXPECT_FLOAT_EQ(three[2].y, 100.0f);
    EXPECT_TRUE(frameTimePoints({}, 60, 10, 110, 200, 100).empty());
}

TEST(PlotGeometry, DashesStopAtTheRightEdge) {
    // Dashes are 3 long and start every 6 pixels; the third would end at 15 and is cut at 14.
    EXPECT_EQ(dashSegments(0, 14, 3, 6), (std::vector<std::pair<int, int>>{{0, 3}, {6, 9}, {12, 14}}));
    EXPECT_TRUE(dashSegments(5, 5, 3, 6).empty());
    // A zero period gives no dashes; stepping by it would never reach the end.
    EXPECT_TRUE(dashSegments(0, 10, 0, 0).empty());
}

TEST(PlotGeometry, ReferenceLabelsThatWouldOverprintAreDropped) {
    // The 60, 120 and 30 FPS lines of a plot 200 pixels high with its bottom at 300.
    auto ys = [](double maximum) {
        std::vector<int> out;
        for (const ReferenceLine& line : frameRateReferenceLines()) {
            out.push_back(plotY(line.ms, maximum, 300, 200));
        }
        return out;
    };
    struct Case {
        double maximum;
        std::vector<bool> kept;
    };
    const Case cases[] = {
        {60.0, {true, true, true}},    // lines far apart: every label
        {200.0, {true, false, true}},  // 120 FPS would sit on the 60 FPS line and label
        {600.0, {false, false, true}}, // three lines within 11 pixels: only the top one is named
    };
    // For a maximum of 200, the 30, 60 and 120 FPS lines sit about 33, 17 and 8 pixels above the
    // bottom. The gap of 17 leaves room for a label, the gap of 8 does not. Flags follow input
    // order, but the upper line wins even when it comes later in the list.
    for (const Case& c : cases) {
        EXPECT_EQ(keptReferenceLabels(ys(c.maximum), 11, 1), c.kept) << c.maximum;
    }
    // The lower label reaches up to one pixel below the upper line, or onto it.
    EXPECT_EQ(keptReferenceLabels({100, 113}, 11, 1), (std::vector<bool>{true, true}));
    // A distance of 13 keeps both labels; at 12 the lower one is dropped.
    EXPECT_EQ(keptReferenceLabels({100, 112}, 11, 1), (std::vector<bool>{true, false}));
    EXPECT_TRUE(keptReferenceLabels({}, 11, 1).empty());
}

TEST(PlotGeometry, TheHintMovesBelowATitleItDoesNotFitBeside) {
    EXPECT_EQ(hintPlace(400, 230, 90, 16), HintPlace::BesideTitle);
    // 230 + 90 + 16 = 336, so one pixel less sends the hint below.
    EXPECT_EQ(hintPlace(336, 230, 90, 16), HintPlace::BesideTitle); // exactly enough
    EXPECT_EQ(hintPlace(335, 230, 90, 16), HintPlace::BelowTitle);
    EXPECT_EQ(hintPlace(0, 230, 90, 16), HintPlace::BelowTitle);
}

TEST(BarChart, ParticleModeSortsTargetsAcrossBothRecords) {
    BenchmarkRecord previous = test::makeRecord("p", "quality", "a", "t");
    previous.quality = {test::makeQuality(120, 400000), test::makeQuality(30, 2000000)};
    BenchmarkRecord current = test::makeRecord("c", "fixed", "b", "t");
    current.scenarios = {test::makeScenario("quiet", 60)};
    current.quality = {};
    BenchmarkRecord quality = test::makeRecord("q", "quality", "b", "t");
    // The second 60 FPS entry, with a single particle, must not replace the first.
    quality.quality = {test::makeQuality(240, 100000), test::makeQuality(60, 900000),
                       test::makeQuality(60, 1)};

    const BarChartData data = barChartData(&previous, &quality);
    ASSERT_TRUE(data.particleMode);
    ASSERT_EQ(data.categories.size(), 4u);
    // Targets of both records are merged in numeric order; sorting the labels as text would put
    // 120 before 30.
    const wchar_t* labels[] = {L"30 FPS", L"60 FPS", L"120 FPS", L"240 FPS"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(data.categories[i].label, labels[i]);
    }
    EXPECT_TRUE(data.categories[0].hasPrevious);
    EXPECT_FALSE(data.categories[0].hasCurrent);
    EXPECT_DOUBLE_EQ(data.categories[1].current, 900000); // the first result of a target

    // One side with budgets is enough for particle mode.
    EXPECT_TRUE(barChartData(&previous, &current).particleMode);
    // With no quality results on either side, the chart falls back to scenario bars.
    EXPECT_FALSE(barChartData(&current, &current).particleMode);

    const AxisScale scale = barScale(data);
    EXPECT_DOUBLE_EQ(scale.step, 1000000.0); // 2,000,000 x 1.12 / 4 = 560,000 -> 1e6
    // 2,000,000 x 1.12 = 2,240,000, rounded up to a whole number of steps.
    EXPECT_DOUBLE_EQ(scale.maximum, 3000000.0);
    EXPECT_EQ(barTickLabel(3000000, scale.step), L"3M");
    EXPECT_EQ(barTickLabel(50, 25), L"50");
    EXPECT_EQ(barTickLabel(0.5, 0.25), L"0.5");
}

TEST(BarChart, ScenarioModeUsesFirstScenarioOfEachName) {
    BenchmarkRecord previous = test::makeRecord("p", "fixed", "a", "t");
    previous.scenarios = {test::makeScenario("finale", 40), test::makeScenario("quiet", 100),
                          test::makeScenario("quiet", 1)};
    BenchmarkRecord current = test::makeRecord("c", "fixed", "b", "t");
    current.scenarios = {test::makeScenario("quiet", 120, {16.0f})};
    const BarChartData data = barChartData(&previous, &current);
    ASSERT_FALSE(data.particleMode);
    ASSERT_EQ(data.categories.size(), 2u);
    // The current record's scenarios come first, so "quiet" leads although the previous record
    // starts with "finale".
    EXPECT_EQ(data.categories[0].label, L"quiet");
    EXPECT_DOUBLE_EQ(data.categories[0].previous, 100);
    EXPECT_DOUBLE_EQ(data.categories[0].current, 120);
    EXPECT_FALSE(data.categories[1].hasCurrent);
    // Frame times on one side are enough, and a null record counts as having none.
    EXPECT_TRUE(anyFrameTimes(&previous, &current));
    EXPECT_FALSE(anyFrameTimes(&previous, nullptr));
    // 1 x 1.12 / 4 = 0.28 gives a step of 0.5, and 1.12 rounds up to 1.5.
    EXPECT_DOUBLE_EQ(barScale(BarChartData{}).maximum, 1.5); // nothing positive counts as 1
}

TEST(Captions, NameTheCardDateAndEstimate) {
    BenchmarkRecord record = test::makeRecord("a", "fixed", "10de:1:0:0", "2026-03-04T05:06:07Z");
    // Without a GPU name the key is shown instead, and the timestamp is cut to the minute.
    EXPECT_EQ(graphRecordCaption(L"Previous", record, nullptr),
              L"Previous: 10de:1:0:0  \u00b7  2026-03-04 05:06");
    record.hardware.gpuName = "Card";
    record.estimated = true;
    EXPECT_EQ(graphRecordCaption(L"Current", record, nullptr),
              L"Current: Card  \u00b7  2026-03-04 05:06  (estimated)");
    EXPECT_EQ(emptyGraphText(true), L"No benchmark results yet. Run a benchmark to start the history.");
    EXPECT_EQ(emptyGraphText(false), L"Choose results to compare.");
}

} // namespace
} // namespace vl
