/*
 * Builds the comparison of two records as a flat list of rows. compareRecords takes the scenario
 * names of both records and adds one row per entry of statMetrics for each name, then appends the
 * quality rows if either side has budget-search results. The callers of addComparisonRow decide
 * whether a side has a value, and addComparisonRow alone works out the percentage. Row order
 * follows the names and tables, not the size of the changes.
 */
#include "bench/record_comparison.h"

#include <algorithm>
#include <cmath>

namespace vl {
namespace {

// One statistic to compare. `value` reads it from a summary, and higherIsBetter decides the sign
// of the change.
struct StatMetric {
    const char* label;
    const char* unit;
    bool higherIsBetter;
    int32_t decimals; // 0 = whole number with thousands separators
    bool optional;    // present only when greater than 0
    double (*value)(const FrameStatsSummary&);
};

const std::vector<StatMetric>& statMetrics() {
    using S = const FrameStatsSummary&;
    // Built on the first call and shared afterwards. The lambdas capture nothing, which lets them
    // convert to the plain function pointer in StatMetric. The order here is the row order within
    // a scenario.
    static const std::vector<StatMetric> metrics = {
        {"Average FPS", "fps", true, 1, false, [](S s) { return s.avgFps; }},
        {"1% low FPS", "fps", true, 1, false, [](S s) { return s.low1Fps; }},
        {"0.1% low FPS", "fps", true, 1, true, [](S s) { return s.low01Fps; }},
        {"Median frame time", "ms", false, 2, false, [](S s) { return s.medianMs; }},
        {"99th-percentile frame time", "ms", false, 2, false, [](S s) { return s.p99Ms; }},
        {"Worst frame time", "ms", false, 2, true, [](S s) { return s.maxMs; }},
        {"CPU time per frame", "ms", false, 2, true, [](S s) { return s.cpuMs; }},
        {"GPU time per frame", "ms", false, 2, true, [](S s) { return s.gpuMs; }},
        {"GPU simulation", "ms", false, 2, true, [](S s) { return s.gpuSimMs; }},
        {"GPU sparks", "ms", false, 2, true, [](S s) { return s.gpuSparksMs; }},
        {"GPU smoke", "ms", false, 2, true, [](S s) { return s.gpuSmokeMs; }},
        {"GPU post-processing", "ms", false, 2, true, [](S s) { return s.gpuPostMs; }},
        {"Particle throughput", "particles/s", true, 0, true, [](S s) { return s.particlesPerSecond; }},
        {"Average particles", "particles", true, 0, true, [](S s) { return s.avgParticles; }},
        {"Peak particles", "particles", true, 0, true, [](S s) { return s.peakParticles; }},
        {"Peak simultaneous fireworks", "fireworks", true, 0, true,
         [](S s) { return static_cast<double>(s.peakFireworks); }},
        {"System memory", "MB", false, 0, true, [](S s) { return s.ramMB; }},
        {"Video memory", "MB", false, 0, true, [](S s) { return s.vramMB; }},
    };
    return metrics;
}

// The 60-fps settings of a budget search, compared after the budgets.
struct QualityMetric {
    const char* label;
    const char* unit;
    bool higherIsBetter;
    int32_t decimals;
    double (*value)(const QualityResult&);
    bool (*present)(const QualityResult&);
};

using Q = const QualityResult&;
// For settings that count as present whenever the search result itself exists.
bool always(Q) {
    return true;
}

const QualityMetric kQualityAt60[] = {
    {"Smoke quality at 60 FPS (smoke scale)", "x", true, 2, [](Q q) { return double{q.smokeScale}; }, always},
    {"Render scale at 60 FPS", "x", true, 2, [](Q q) { return double{q.renderScale}; }, always},
    {"Max simultaneous fireworks at 60 FPS", "fireworks", true, 0,
     [](Q q) { return static_cast<double>(q.maxFireworks); }, always},
    // A GPU time of 0 means the search had no GPU timings.
    {"GPU time at 60 FPS workload", "ms", false, 2, [](Q q) { return q.gpuMs; },
     [](Q q) { return q.gpuMs > 0.0; }},
};

// A missing scenario has no value; an optional metric needs a positive one;
// a 0 of a scenario that measured no frames is no measurement either.
bool metricPresent(const StatMetric& metric, const ScenarioResult* scenario, double value) {
    // Written as a negated comparison so that NaN counts as absent too, which `value <= 0.0` would
    // miss.
    if (scenario == nullptr || (metric.optional && !(value > 0.0))) {
        return false;
    }
    // With frames at 0, an average of 58 fps still counts as present, while 0 or NaN does not.
    return scenario->stats.frames > 0 || (value != 0.0 && !std::isnan(value));
}

std::vector<std::string> scenarioNames(const BenchmarkRecord& base, const BenchmarkRecord& current) {
    std::vector<std::string> names;
    // The current record goes first, so its scenario order sets the order of the groups; names
    // found only in the base follow.
    for (const BenchmarkRecord* record : {&current, &base}) {
        for (const ScenarioResult& scenario : record->scenarios) {
            if (std::find(names.begin(), names.end(), scenario.name) == names.end()) {
                names.push_back(scenario.name);
            }
        }
    }
    return names;
}

// Either pointer may be null when that record lacks the scenario. The 0.0 used in its place is
// marked absent by metricPresent, and the row is added even when neither side has a value.
void addScenarioRows(std::vector<ComparisonRow>& rows, const std::string& name, const ScenarioResult* base,
                     const ScenarioResult* current) {
    for (const StatMetric& metric : statMetrics()) {
        const double baseValue = base != nullptr ? metric.value(base->stats) : 0.0;
        const double currentValue = current != nullptr ? metric.value(current->stats) : 0.0;
        addComparisonRow(rows, name, metric.label, metric.unit, metric.higherIsBetter, metric.decimals,
                         metricPresent(metric, base, baseValue), baseValue,
                         metricPresent(metric, current, currentValue), currentValue);
    }
}

// The first match wins if a target occurs twice. The pointer refers into `record`, so it must not
// outlive that record or a change to its quality list.
const QualityResult* qualityFor(const BenchmarkRecord& record, int32_t targetFps) {
    for (const QualityResult& result : record.quality) {
        if (result.targetFps == targetFps) {
            return &result;
        }
    }
    return nullptr;
}

// The four fixed targets are listed even without results, and others are added once each: a result
// for 90 gives 30, 60, 90, 120, 240.
std::vector<int32_t> qualityTargets(const BenchmarkRecord& base, const BenchmarkRecord& current) {
    std::vector<int32_t> targets = {30, 60, 120, 240};
    for (const BenchmarkRecord* record : {&base, &current}) {
        for (const QualityResult& result : record->quality) {
            if (std::find(targets.begin(), targets.end(), result.targetFps) == targets.end()) {
                targets.push_back(result.targetFps);
            }
        }
    }
    std::sort(targets.begin(), targets.end());
    return targets;
}

void addQualityRows(std::vector<ComparisonRow>& rows, const BenchmarkRecord& base,
                    const BenchmarkRecord& current) {
    const std::string key = kQualityGroupKey;
    for (const int32_t target : qualityTargets(base, current)) {
        const QualityResult* b = qualityFor(base, target);
        const QualityResult* c = qualityFor(current, target);
        addComparisonRow(rows, key, "Max particles sustained at " + std::to_string(target) + " FPS",
                         "particles", true, 0, b != nullptr, b != nullptr ? b->maxParticles : 0.0,
                         c != nullptr, c != nullptr ? c->maxParticles : 0.0);
    }
    // If a record has no result for 60, its side is absent in each row below.
    const QualityResult* b = qualityFor(base, 60);
    const QualityResult* c = qualityFor(current, 60);
    for (const QualityMetric& metric : kQualityAt60) {
        // The null test must come before metric.present, which dereferences its argument.
        addComparisonRow(rows, key, metric.label, metric.unit, metric.higherIsBetter, metric.decimals,
                         b != nullptr && metric.present(*b), b != nullptr ? metric.value(*b) : 0.0,
                         c != nullptr && metric.present(*c), c != nullptr ? metric.value(*c) : 0.0);
    }
}

} // namespace

void addComparisonRow(std::vector<ComparisonRow>& rows, const std::string& key, const std::string& label,
                      const std::string& unit, bool higherIsBetter, int32_t decimals, bool hasBase,
                      double base, bool hasCurrent, double current) {
    ComparisonRow row;
    row.key = key;
    row.label = label;
    row.unit = unit;
    row.higherIsBetter = higherIsBetter;
    row.decimals = decimals;
    row.hasBase = hasBase;
    row.hasCurrent = hasCurrent;
    // An absent side is stored as 0 whatever the caller passed.
    row.base = hasBase ? base : 0.0;
    row.current = hasCurrent ? current : 0.0;
    row.bothPresent = hasBase && hasCurrent;
    if (row.bothPresent && std::isfinite(row.base) && std::isfinite(row.current) && row.base != 0.0) {
        // The operands swap so that an improvement is positive either way: 50 to 60 fps gives +20
        // percent, and 20 to 16 ms also gives +20 percent.
        const double change = higherIsBetter ? row.current - row.base : row.base - row.current;
        // Dividing by the magnitude keeps a negative base from flipping the sign.
        row.changePercent = change / std::fabs(row.base) * 100.0;
        row.hasChange = true;
    }
    rows.push_back(std::move(row));
}

std::vector<ComparisonRow> compareRecords(const BenchmarkRecord& base, const BenchmarkRecord& current) {
    std::vector<ComparisonRow> rows;
    for (const std::string& name : scenarioNames(base, current)) {
        addScenarioRows(rows, name, base.findScenario(name), current.findScenario(name));
    }
    // Without this test, two records with no search results would still get rows for the fixed
    // targets, empty on both sides.
    if (!base.quality.empty() || !current.quality.empty()) {
        addQualityRows(rows, base, current);
    }
    return rows;
}

} // namespace vl
