/*
 * Defines the segments of the fixed benchmark, merges the passes of a segment into one result, and
 * writes the texts and settings stored or printed with it. A quick run drops some segments,
 * shortens the rest and makes a single pass. When passes are merged, frame-time statistics come
 * from all frames together, loads are averaged over the passes, and peaks and memory take the
 * largest pass.
 */
#include "bench/fixed_benchmark_plan.h"

#include "bench/frame_stats.h"
#include "core/text.h"

#include <algorithm>

namespace vl {
namespace {

struct SegmentRow {
    BenchmarkSegment segment;
    bool inQuickRun;
};

// Each row gives name, scenario id and measured frames, then whether a quick run keeps it. A full
// pass measures 6 x 900 + 3600 = 9000 frames; a quick one keeps three segments of 600, so 1800.
// Segments run in this order.
constexpr SegmentRow kSegments[] = {
    {{"one-large", 1, 900}, true},    {{"many-small", 2, 900}, false},    {{"heavy-smoke", 3, 900}, false},
    {{"dense-finale", 4, 900}, true}, {{"particle-flood", 5, 900}, true}, {{"max-stress", 6, 900}, false},
    {{"show", 0, 3600}, false},
};

constexpr int32_t kQuickFrameLimit = 600;

// `field` is a pointer to a member of FrameStatsSummary. Every pass weighs the same, whatever its
// frame count, and no passes give 0.
template <typename Field> double meanOfPasses(const std::vector<MeasuredPass>& passes, Field field) {
    double sum = 0.0;
    for (const MeasuredPass& pass : passes) {
        sum += pass.stats.*field;
    }
    return passes.empty() ? 0.0 : sum / static_cast<double>(passes.size());
}

template <typename Field> auto largestOfPasses(const std::vector<MeasuredPass>& passes, Field field) {
    // Starts from zero in the field's own type, which is also the result for no passes. decltype
    // does not evaluate its operand, so front() is never called on an empty vector.
    auto largest = decltype(passes.front().stats.*field){};
    for (const MeasuredPass& pass : passes) {
        largest = std::max(largest, pass.stats.*field);
    }
    return largest;
}

} // namespace

std::vector<BenchmarkSegment> fixedBenchmarkSegments(bool quick) {
    std::vector<BenchmarkSegment> segments;
    for (const SegmentRow& row : kSegments) {
        if (quick && !row.inQuickRun) {
            continue;
        }
        BenchmarkSegment segment = row.segment;
        if (quick) {
            // Only shortens: a segment with fewer frames than the limit would keep its own count.
            segment.frames = std::min(segment.frames, kQuickFrameLimit);
        }
        segments.push_back(segment);
    }
    return segments;
}

int32_t fixedBenchmarkPasses(bool quick) {
    return quick ? 1 : 3;
}

// Three passes of 900 frames give a pool of 2700 samples. For the other figures, passes reading
// 4000, 4200 and 4100 give 4100 where the mean is used and 4200 where the largest is.
ScenarioResult combinePasses(const std::string& name, const std::vector<MeasuredPass>& passes) {
    FrameSamples pooled;
    for (const MeasuredPass& pass : passes) {
        pooled.frameMs.insert(pooled.frameMs.end(), pass.frameTimesMs.begin(), pass.frameTimesMs.end());
        // Summed along with the samples, so the pool's duration matches its frame count.
        pooled.seconds += pass.stats.seconds;
    }
    ScenarioResult result;
    result.name = name;
    // Only the frame-time statistics come from the pool; the pooled samples
    // carry no loads, so those are taken from the passes below.
    FrameStatsSummary& stats = result.stats;
    // Must come before the assignments below, since it replaces the whole summary, loads included.
    stats = summarizeFrames(pooled);
    stats.cpuMs = meanOfPasses(passes, &FrameStatsSummary::cpuMs);
    stats.gpuMs = meanOfPasses(passes, &FrameStatsSummary::gpuMs);
    stats.gpuSimMs = meanOfPasses(passes, &FrameStatsSummary::gpuSimMs);
    stats.gpuSparksMs = meanOfPasses(passes, &FrameStatsSummary::gpuSparksMs);
    stats.gpuSmokeMs = meanOfPasses(passes, &FrameStatsSummary::gpuSmokeMs);
    stats.gpuPostMs = meanOfPasses(passes, &FrameStatsSummary::gpuPostMs);
    stats.avgParticles = meanOfPasses(passes, &FrameStatsSummary::avgParticles);
    stats.particlesPerSecond = meanOfPasses(passes, &FrameStatsSummary::particlesPerSecond);
    stats.avgSmoke = meanOfPasses(passes, &FrameStatsSummary::avgSmoke);
    stats.peakParticles = largestOfPasses(passes, &FrameStatsSummary::peakParticles);
    stats.peakFireworks = largestOfPasses(passes, &FrameStatsSummary::peakFireworks);
    stats.ramMB = largestOfPasses(passes, &FrameStatsSummary::ramMB);
    stats.vramMB = largestOfPasses(passes, &FrameStatsSummary::vramMB);

    // The stored curve shows one pass: the only one, or the first of several. Joining them would
    // put separate runs end to end as if they were one.
    if (passes.size() == 1) {
        result.frameTimesMs = downsampleFrameTimes(pooled.frameMs);
    } else if (!passes.empty()) {
        result.frameTimesMs = downsampleFrameTimes(passes.front().frameTimesMs);
    }
    // The summaries of the single passes are kept unmerged and in order, so the spread between
    // them can still be seen.
    for (const MeasuredPass& pass : passes) {
        result.passes.push_back(pass.stats);
    }
    return result;
}

JsonValue fixedBenchmarkSettingsJson(int32_t width, int32_t height, int32_t passes, bool quick,
                                     const std::string& simModeText) {
    JsonValue settings = JsonValue::makeObject();
    settings.set("seed", JsonValue(static_cast<double>(kBenchmarkSeed)));
    settings.set("particleBudget", JsonValue(static_cast<double>(kFixedParticleBudget)));
    settings.set("timestep", JsonValue(std::string("1/60 s per frame (fixed)")));
    settings.set("presentation", JsonValue(std::string("borderless full screen, uncapped, tearing allowed")));
    settings.set("resolution", JsonValue(formatNarrow("%dx%d", width, height)));
    settings.set("passes", JsonValue(static_cast<double>(passes)));
    settings.set("quick", JsonValue(quick));
    // An empty mode is recorded as "gpu", so the field always holds a word.
    settings.set("simMode", JsonValue(simModeText.empty() ? std::string("gpu") : simModeText));
    settings.set("warmupFrames", JsonValue(static_cast<double>(kWarmupFrames)));
    return settings;
}

// The text contains the pass count, so quick and full runs at the same resolution get different
// configurations.
std::string fixedBenchmarkConfiguration(int32_t width, int32_t height, int32_t passes) {
    return formatNarrow("Fixed workload, seed %u, %u-particle budget, %dx%d SDR, all effects, %d pass(es)",
                        kBenchmarkSeed, kFixedParticleBudget, width, height, passes);
}

std::string fixedBenchmarkHeading(const HardwareInfo& hardware) {
    return formatNarrow("Velarion %s fixed benchmark on %s (%s), %dx%d\n", kBenchmarkSoftwareVersion,
                        hardware.gpuName.c_str(), hardware.driver.c_str(), hardware.width, hardware.height);
}

std::string scenarioSummaryLine(const ScenarioResult& scenario) {
    const FrameStatsSummary& s = scenario.stats;
    // Fixed column widths keep the lines of successive segments aligned; the longest segment name,
    // "particle-flood", has 14 characters and fits in the 16 reserved.
    return formatNarrow("  %-16s avg %7.1f fps  1%% low %7.1f  median %6.2f ms  p99 %6.2f ms  GPU %6.2f ms  "
                        "particles %8.0f\n",
                        scenario.name.c_str(), s.avgFps, s.low1Fps, s.medianMs, s.p99Ms, s.gpuMs,
                        s.avgParticles);
}

} // namespace vl
