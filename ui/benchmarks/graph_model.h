#pragma once
// The numbers behind the graph panel: axis steps and scales, the bar chart's
// categories, point positions of the frame-time lines and the captions.
// Drawing itself is platform code; this is arithmetic and text.
#include "bench/benchmark_record.h"
#include "ui/benchmarks/record_texts.h"

#include <string>
#include <vector>

namespace vl {

// A quarter of `range` rounded up to 1, 2, 2.5, 5 or 10 times a power of ten;
// 1 when that quarter is not positive (or not a number).
double niceTickStep(double range);

// "1.5M", "12K", "250", "7.5".
std::wstring formatCompactNumber(double value);

struct AxisScale {
    double maximum = 1.0; // a whole number of steps
    double step = 1.0;
};
// The values 0, step, 2 x step ... up to the maximum.
std::vector<double> axisTicks(const AxisScale& scale);

// Frame times: the larger of 1.25 x the 99.5th percentile, 2 x the median
// and 2 ms, rounded up to whole steps.
AxisScale frameTimeScale(const std::vector<double>& frameTimesMs);
// "%.0f ms", or "%.1f ms" when the step is below 1.
std::wstring frameTimeTickLabel(double value, double step);

// The y of a value on a plot whose bottom is `bottom` and height `height`.
int plotY(double value, double maximum, int bottom, int height);

// Point k of n frame times spread from `left` to `right` (single precision,
// as the line drawing takes them). A single value gives the two ends of a
// horizontal line.
struct PlotPoint {
    float x = 0.0f;
    float y = 0.0f;
};
std::vector<PlotPoint> frameTimePoints(const std::vector<float>& frameTimesMs, double maximum, int left,
                                       int right, int bottom, int height);

// Dashes of a horizontal reference line: [start, end) pieces of `dash`
// pixels every `period` pixels from `left`, the last one cut at `right`.
std::vector<std::pair<int, int>> dashSegments(int left, int right, int dash, int period);

struct ReferenceLine {
    double ms;
    const wchar_t* label;
};
// 60, 120 and 30 FPS, in drawing order.
const std::vector<ReferenceLine>& frameRateReferenceLines();

// Which reference-line labels are drawn, for lines at `lineYs` (in drawing
// order). A label stands bottom-aligned `gap` pixels above its line and is
// `textHeight` high; it is left out when it would overprint a label kept
// before it or another reference line, as happens on a large scale where the
// lines lie a few pixels apart.
std::vector<bool> keptReferenceLabels(const std::vector<int>& lineYs, int textHeight, int gap);

// Where a graph's "lower is better" or "higher is better" hint goes: on the
// title's line, right-aligned, when both fit there with `gap` between them,
// else on a line of its own below the title.
enum class HintPlace { BesideTitle, BelowTitle };
HintPlace hintPlace(int width, int titleWidth, int hintWidth, int gap);

// One group of two bars.
struct BarCategory {
    std::wstring label;
    bool hasPrevious = false;
    double previous = 0.0;
    bool hasCurrent = false;
    double current = 0.0;
};
struct BarChartData {
    bool particleMode = false; // budgets per frame-rate target instead of FPS per scenario
    std::vector<BarCategory> categories;
};
BarChartData barChartData(const BenchmarkRecord* previous, const BenchmarkRecord* current);
// The largest value x 1.12 (1 when nothing is positive), rounded up to whole steps.
AxisScale barScale(const BarChartData& data);
// "%.0f" (step of 1 or more) or "%.1f", and compact from 10,000 up.
std::wstring barTickLabel(double value, double step);

// True when any scenario of either record holds frame times.
bool anyFrameTimes(const BenchmarkRecord* previous, const BenchmarkRecord* current);

// "Previous: <card>  ·  <date>" with "  (estimated)" for an estimated record.
std::wstring graphRecordCaption(const wchar_t* word, const BenchmarkRecord& record, UtcToLocal toLocal);

// The panel's text when neither record is chosen.
std::wstring emptyGraphText(bool historyEmpty);

} // namespace vl
