/*
 * Turns the samples of a measured run into a FrameStatsSummary and shrinks frame-time lists for
 * storage. summarizeFrames drives the work: it settles the run's seconds, derives the frame rate
 * from them, then adds frame-time, CPU, GPU and memory figures. Empty lists are caught before a
 * division or an iterator access, and sorting is done on copies, so the samples keep their order.
 */
#include "bench/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace vl {
namespace {

double sumOf(const std::vector<double>& values) {
    double sum = 0.0;
    for (const double value : values) {
        sum += value;
    }
    return sum;
}

// Averages one member of the samples, picked by a pointer to member such as
// &GpuFrameSample::simMs. It divides by the number of GPU samples, which can be lower than the
// number of frames, since only frames with valid timings have one.
template <typename Field> double meanOfGpu(const std::vector<GpuFrameSample>& samples, Field field) {
    if (samples.empty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (const GpuFrameSample& sample : samples) {
        sum += sample.*field;
    }
    return sum / static_cast<double>(samples.size());
}

// Leaves `out` as it is for an empty list, where minmax_element would return end iterators that
// must not be dereferenced.
void summarizeFrameTimes(const std::vector<double>& frameMs, FrameStatsSummary& out) {
    if (frameMs.empty()) {
        return;
    }
    const auto [smallest, largest] = std::minmax_element(frameMs.begin(), frameMs.end());
    out.minMs = *smallest;
    out.maxMs = *largest;
    out.avgMs = meanOf(frameMs);
    out.medianMs = percentile(frameMs, 50.0);
    out.p95Ms = percentile(frameMs, 95.0);
    out.p99Ms = percentile(frameMs, 99.0);
    out.low1Fps = lowFps(frameMs, 0.01);
    out.low01Fps = lowFps(frameMs, 0.001);
}

void summarizeGpu(const FrameSamples& samples, FrameStatsSummary& out) {
    const std::vector<GpuFrameSample>& gpu = samples.gpu;
    out.gpuMs = meanOfGpu(gpu, &GpuFrameSample::totalMs);
    out.gpuSimMs = meanOfGpu(gpu, &GpuFrameSample::simMs);
    out.gpuSparksMs = meanOfGpu(gpu, &GpuFrameSample::sparksMs);
    out.gpuSmokeMs = meanOfGpu(gpu, &GpuFrameSample::smokeMs);
    out.gpuPostMs = meanOfGpu(gpu, &GpuFrameSample::postMs);
    out.avgParticles = meanOfGpu(gpu, &GpuFrameSample::liveParticles);
    out.avgSmoke = meanOfGpu(gpu, &GpuFrameSample::liveSmoke);
    double spawned = 0.0;
    for (const GpuFrameSample& sample : gpu) {
        out.peakParticles = std::max(out.peakParticles, sample.liveParticles);
        spawned += sample.spawnedParticles;
    }
    // Throughput needs the real measured time; the frame-time fallback of the
    // frame rate would count stalls between frames as nothing.
    out.particlesPerSecond = samples.seconds > 0.0 ? spawned / samples.seconds : 0.0;
}

} // namespace

double percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    p = std::clamp(p, 0.0, 100.0);
    const size_t last = values.size() - 1;
    // Four values and p = 50 give position 1.5, so the result lies halfway between the sorted
    // values at indexes 1 and 2.
    const double position = static_cast<double>(last) * p * 0.01;
    const size_t index = static_cast<size_t>(std::floor(position));
    // At the last index there is no upper neighbour; the limit makes both neighbours the same
    // element.
    const size_t next = std::min(index + 1, last);
    return values[index] + (values[next] - values[index]) * (position - static_cast<double>(index));
}

double lowFps(const std::vector<double>& frameTimesMs, double fraction) {
    const size_t n = frameTimesMs.size();
    if (n == 0) {
        return 0.0;
    }
    // The small epsilon keeps an exact product (1000 x 0.01) from rounding up.
    const double wanted = std::ceil(static_cast<double>(n) * fraction - 1e-9);
    // At least one frame counts: 50 frames at 0.01 want ceil(0.5) = 1, and 1050 frames want
    // ceil(10.5) = 11.
    const size_t count = std::clamp<size_t>(wanted > 1.0 ? static_cast<size_t>(wanted) : 1, 1, n);
    std::vector<double> slowest(frameTimesMs);
    std::partial_sort(slowest.begin(), slowest.begin() + static_cast<std::ptrdiff_t>(count), slowest.end(),
                      std::greater<double>());
    double sum = 0.0;
    for (size_t i = 0; i < count; ++i) {
        sum += slowest[i];
    }
    // This is frames over their total time, not a mean of rates: slowest frames of 20 and 30 ms
    // give 2 * 1000 / 50 = 40 fps.
    return sum > 0.0 ? static_cast<double>(count) * 1000.0 / sum : 0.0;
}

double meanOf(const std::vector<double>& values) {
    return values.empty() ? 0.0 : sumOf(values) / static_cast<double>(values.size());
}

FrameStatsSummary summarizeFrames(const FrameSamples& samples) {
    FrameStatsSummary out;
    out.frames = static_cast<int32_t>(std::min<size_t>(samples.frameMs.size(), INT32_MAX));
    // Without a measured time, the sum of the frame times in milliseconds stands in, converted to
    // seconds.
    out.seconds = samples.seconds > 0.0 ? samples.seconds : sumOf(samples.frameMs) / 1000.0;
    out.avgFps = out.seconds > 0.0 ? static_cast<double>(samples.frameMs.size()) / out.seconds : 0.0;
    summarizeFrameTimes(samples.frameMs, out);
    out.cpuMs = meanOf(samples.cpuMs);
    summarizeGpu(samples, out);
    for (const int32_t fireworks : samples.fireworks) {
        out.peakFireworks = std::max(out.peakFireworks, fireworks);
    }
    // The shift by 20 bits divides by 1048576 and drops the fraction.
    out.ramMB = static_cast<double>(samples.privateBytes >> 20);
    out.vramMB = static_cast<double>(samples.videoBytes >> 20);
    return out;
}

std::vector<float> downsampleFrameTimes(const std::vector<double>& values) {
    const size_t n = values.size();
    std::vector<float> reduced;
    if (n <= kStoredFrameTimes) {
        reduced.reserve(n);
        for (const double value : values) {
            reduced.push_back(static_cast<float>(value));
        }
        return reduced;
    }
    reduced.reserve(kStoredFrameTimes);
    for (size_t i = 0; i < kStoredFrameTimes; ++i) {
        // Each run begins where the previous one ended, so no value is skipped or used twice. With
        // 1500 values the first two runs are [0, 2) and [2, 5). No run is empty, because n is
        // above kStoredFrameTimes here, and max_element therefore has a value to return.
        const size_t begin = n * i / kStoredFrameTimes;
        const size_t end = n * (i + 1) / kStoredFrameTimes;
        reduced.push_back(
            static_cast<float>(*std::max_element(values.begin() + static_cast<std::ptrdiff_t>(begin),
                                                 values.begin() + static_cast<std::ptrdiff_t>(end))));
    }
    return reduced;
}

} // namespace vl
