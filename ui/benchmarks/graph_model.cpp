/*
 * Arithmetic and text for drawing one comparison of two benchmark records, either of which may be
 * null. For bars, barChartData gathers the categories, barScale derives an axis from them, and
 * axisTicks and barTickLabel turn that axis into marks and labels. For frame-time lines,
 * frameTimeScale sets the axis and frameTimePoints places the samples on it. Both scales go
 * through roundedScale, so a maximum is a whole number of steps and the last tick falls on it.
 * Nothing here keeps state between calls.
 */
#include "ui/benchmarks/graph_model.h"

#include "bench/frame_stats.h"
#include "core/c_number.h"
#include "core/text.h"

#include <algorithm>
#include <cmath>

namespace vl {
namespace {

// Takes the step from niceTickStep and raises the maximum to the next whole step: 112 gives a step
// of 50 and a maximum of 150.
AxisScale roundedScale(double wanted) {
    AxisScale scale;
    scale.step = niceTickStep(wanted);
    scale.maximum = std::ceil(wanted / scale.step) * scale.step;
    // Zero or NaN input ends up here, because a comparison with NaN is false. One step then stands
    // in as the maximum, since plotY and frameTimePoints divide by it.
    if (!(scale.maximum > 0.0)) {
        scale.maximum = scale.step;
    }
    return scale;
}

// "1.50" becomes "1.5" and "2.00" becomes "2". Text without a point is left alone, otherwise "100"
// would shrink to "1".
std::string withoutTrailingZeros(std::string text) {
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') {
            text.pop_back();
        }
        if (!text.empty() && text.back() == '.') {
            text.pop_back();
        }
    }
    return text;
}

BarChartData scenarioBars(const BenchmarkRecord* previous, const BenchmarkRecord* current) {
    BarChartData data;
    std::vector<std::string> names;
    // The current record comes first, so its scenarios keep their order and those found only in
    // the previous record follow.
    for (const BenchmarkRecord* record : {current, previous}) {
        if (record == nullptr) {
            continue;
        }
        for (const ScenarioResult& scenario : record->scenarios) {
            if (std::find(names.begin(), names.end(), scenario.name) == names.end()) {
                names.push_back(scenario.name);
            }
        }
    }
    for (const std::string& name : names) {
        BarCategory category;
        category.label = toWide(name);
        // A side without this scenario keeps its flag false, which tells a missing result apart
        // from a measured 0.
        if (const ScenarioResult* s = previous != nullptr ? previous->findScenario(name) : nullptr) {
            category.hasPrevious = true;
            category.previous = s->stats.avgFps;
        }
        if (const ScenarioResult* s = current != nullptr ? current->findScenario(name) : nullptr) {
            category.hasCurrent = true;
            category.current = s->stats.avgFps;
        }
        data.categories.push_back(std::move(category));
    }
    return data;
}

// When a record holds several results for one target, the first one counts.
const QualityResult* firstWithTarget(const BenchmarkRecord* record, int32_t target) {
    if (record == nullptr) {
        return nullptr;
    }
    for (const QualityResult& quality : record->quality) {
        if (quality.targetFps == target) {
            return &quality;
        }
    }
    return nullptr;
}

BarChartData particleBars(const BenchmarkRecord* previous, const BenchmarkRecord* current) {
    BarChartData data;
    data.particleMode = true;
    std::vector<int32_t> targets;
    for (const BenchmarkRecord* record : {previous, current}) {
        if (record == nullptr) {
            continue;
        }
        for (const QualityResult& quality : record->quality) {
            if (std::find(targets.begin(), targets.end(), quality.targetFps) == targets.end()) {
                targets.push_back(quality.targetFps);
            }
        }
    }
    // Sorting makes the bars run from the lowest frame rate to the highest, whichever record a
    // target came from.
    std::sort(targets.begin(), targets.end());
    for (int32_t target : targets) {
        BarCategory category;
        category.label = formatWide(L"%d FPS", target);
        if (const QualityResult* q = firstWithTarget(previous, target)) {
            category.hasPrevious = true;
            category.previous = q->maxParticles;
        }
        if (const QualityResult* q = firstWithTarget(current, target)) {
            category.hasCurrent = true;
            category.current = q->maxParticles;
        }
        data.categories.push_back(std::move(category));
    }
    return data;
}

} // namespace

double niceTickStep(double range) {
    const double x = range * 0.25;
    if (!(x > 0.0) || !std::isfinite(x)) {
        return 1.0;
    }
    // d is the power of ten at or below x, so x / d lies from 1 up to 10. A range of 100 gives x =
    // 25 and d = 10, and 2.5 is the first factor that reaches it: step 25. A range of 30 gives
    // 7.5, above all four factors, so the step is 10.
    const double d = std::pow(10.0, std::floor(std::log10(x)));
    for (double factor : {1.0, 2.0, 2.5, 5.0}) {
        if (d * factor >= x) {
            return d * factor;
        }
    }
    return d * 10.0;
}

// Values from 1,000 up to 10,000 are still written in full, so 9500 stays "9500"; shortening
// starts at 10,000.
std::wstring formatCompactNumber(double value) {
    if (value >= 1000000.0) {
        return toWide(withoutTrailingZeros(formatFixed(value * 0.000001, 2)) + "M");
    }
    if (value >= 10000.0) {
        return toWide(formatFixed(value * 0.001, 0) + "K");
    }
    return toWide(formatFixed(value, value >= 100.0 ? 0 : 1));
}

std::vector<double> axisTicks(const AxisScale& scale) {
    std::vector<double> ticks;
    if (!(scale.step > 0.0)) {
        return ticks;
    }
    for (int k = 0;; ++k) {
        // Multiplying instead of adding the step repeatedly keeps rounding errors from piling up.
        // The small tolerance keeps the last tick when its product lands just above the maximum,
        // and the limit on k ends the loop for an infinite or huge maximum.
        const double v = k * scale.step;
        if (!(v <= scale.maximum + 1e-9) || k > 1000) {
            break;
        }
        ticks.push_back(v);
    }
    return ticks;
}

AxisScale frameTimeScale(const std::vector<double>& frameTimesMs) {
    // Using the 99.5th percentile keeps a few long frames from squeezing the rest of the line
    // flat; samples above the scale are clamped when plotted. With a percentile of 20 ms and a
    // median of 16 ms the candidates are 25, 32 and 2, so 32 is rounded up to 40 in steps of 10.
    const double wanted =
        std::max({1.25 * percentile(frameTimesMs, 99.5), 2.0 * percentile(frameTimesMs, 50.0), 2.0});
    return roundedScale(wanted);
}

std::wstring frameTimeTickLabel(double value, double step) {
    return toWide(formatFixed(value, step < 1.0 ? 1 : 0) + " ms");
}

// Pixel rows grow downwards, hence the subtraction: 25 of 100 on a plot of height 200 with its
// bottom at 300 gives 250. The maximum must be above 0.
int plotY(double value, double maximum, int bottom, int height) {
    // NaN has to be replaced before the clamp, which would pass it through to lround.
    const double clamped = std::clamp(std::isnan(value) ? 0.0 : value, 0.0, maximum);
    return bottom - static_cast<int>(std::lround(clamped / maximum * height));
}

std::vector<PlotPoint> frameTimePoints(const std::vector<float>& frameTimesMs, double maximum, int left,
                                       int right, int bottom, int height) {
    std::vector<PlotPoint> points;
    const size_t n = frameTimesMs.size();
    const float inverseMax = 1.0f / static_cast<float>(maximum);
    // Follows the same rules as plotY, with NaN at the bottom and large values at the top edge,
    // but keeps fractions of a pixel.
    auto yOf = [&](float value) {
        const float v = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, static_cast<float>(maximum));
        return static_cast<float>(bottom) - v * inverseMax * static_cast<float>(height);
    };
    // Handled apart because the spacing below divides by n - 1.
    if (n == 1) {
        const float y = yOf(frameTimesMs[0]);
        points.push_back({static_cast<float>(left), y});
        points.push_back({static_cast<float>(right), y});
        return points;
    }
    // Five samples over 100 pixels lie 25 apart, the last one on the right edge. With no samples n
    // - 1 wraps around, but the loop does not run and the result is empty.
    const float stepX = static_cast<float>(right - left) * (1.0f / static_cast<float>(n - 1));
    for (size_t k = 0; k < n; ++k) {
        points.push_back({static_cast<float>(left) + static_cast<float>(k) * stepX, yOf(frameTimesMs[k])});
    }
    return points;
}

// From 0 to 9 with dash 4 and period 6 the pieces are [0, 4) and [6, 9). A period of 0 or less is
// refused because x would never reach the right end.
std::vector<std::pair<int, int>> dashSegments(int left, int right, int dash, int period) {
    std::vector<std::pair<int, int>> segments;
    if (dash <= 0 || period <= 0) {
        return segments;
    }
    for (int x = left; x < right; x += period) {
        segments.emplace_back(x, std::min(x + dash, right));
    }
    return segments;
}

const std::vector<ReferenceLine>& frameRateReferenceLines() {
    // The order matters beyond drawing: keptReferenceLabels favours earlier entries, so the 60 FPS
    // label wins when labels collide.
    static const std::vector<ReferenceLine> lines = {
        {1000.0 / 60.0, L"60 FPS"}, {1000.0 / 120.0, L"120 FPS"}, {1000.0 / 30.0, L"30 FPS"}};
    return lines;
}

// With a text height of 12, a gap of 2 and lines at 200, 210 and 180, the first label covers [186,
// 198) and is kept. The second, [196, 208), runs into it and is dropped. The third, [166, 178), is
// kept.
std::vector<bool> keptReferenceLabels(const std::vector<int>& lineYs, int textHeight, int gap) {
    struct Span {
        int top, bottom; // [top, bottom)
    };
    // Spans are half-open, so labels that merely touch do not collide.
    auto overlap = [](Span a, Span b) { return a.top < b.bottom && b.top < a.bottom; };
    std::vector<bool> kept(lineYs.size(), false);
    std::vector<Span> keptLabels;
    for (size_t i = 0; i < lineYs.size(); ++i) {
        const Span label{lineYs[i] - gap - textHeight, lineYs[i] - gap};
        bool clear = true;
        for (const Span& other : keptLabels) {
            clear = clear && !overlap(label, other);
        }
        // Checks later lines too, since every line counts as an obstacle even when its own label
        // is dropped.
        for (size_t j = 0; j < lineYs.size(); ++j) {
            clear = clear && (j == i || !overlap(label, Span{lineYs[j], lineYs[j] + 1}));
        }
        // Only kept labels are recorded, so a dropped one never blocks those after it.
        if (clear) {
            kept[i] = true;
            keptLabels.push_back(label);
        }
    }
    return kept;
}

// An exact fit still counts as beside the title: 180 + 10 + 110 in a width of 300.
HintPlace hintPlace(int width, int titleWidth, int hintWidth, int gap) {
    return titleWidth + gap + hintWidth <= width ? HintPlace::BesideTitle : HintPlace::BelowTitle;
}

// One quality result on either side switches the whole chart to particle budgets; scenario
// averages of both records are then left out.
BarChartData barChartData(const BenchmarkRecord* previous, const BenchmarkRecord* current) {
    const bool quality = (previous != nullptr && !previous->quality.empty()) ||
                         (current != nullptr && !current->quality.empty());
    return quality ? particleBars(previous, current) : scenarioBars(previous, current);
}

AxisScale barScale(const BarChartData& data) {
    double largest = 0.0;
    for (const BarCategory& category : data.categories) {
        if (category.hasPrevious && category.previous > largest) {
            largest = category.previous;
        }
        if (category.hasCurrent && category.current > largest) {
            largest = category.current;
        }
    }
    // An infinite value also falls back to 1, so that the axis stays finite.
    if (!(largest > 0.0) || !std::isfinite(largest)) {
        largest = 1.0;
    }
    // The extra 12 percent leaves room above the tallest bar even when its value lies exactly on a
    // step.
    return roundedScale(largest * 1.12);
}

// The choice goes by each value and not by the axis, so steps of 5000 read "0", "5000", "10K".
std::wstring barTickLabel(double value, double step) {
    if (value >= 10000.0) {
        return formatCompactNumber(value);
    }
    return toWide(formatFixed(value, step >= 1.0 ? 0 : 1));
}

bool anyFrameTimes(const BenchmarkRecord* previous, const BenchmarkRecord* current) {
    for (const BenchmarkRecord* record : {previous, current}) {
        if (record == nullptr) {
            continue;
        }
        for (const ScenarioResult& scenario : record->scenarios) {
            if (!scenario.frameTimesMs.empty()) {
                return true;
            }
        }
    }
    return false;
}

std::wstring graphRecordCaption(const wchar_t* word, const BenchmarkRecord& record, UtcToLocal toLocal) {
    std::wstring caption = std::wstring(word) + L": " + recordGpuText(record) + L"  \u00b7  " +
                           formatRecordTimestamp(record.timestamp, toLocal);
    if (record.estimated) {
        caption += L"  (estimated)";
    }
    return caption;
}

std::wstring emptyGraphText(bool historyEmpty) {
    return historyEmpty ? L"No benchmark results yet. Run a benchmark to start the history."
                        : L"Choose results to compare.";
}

} // namespace vl
