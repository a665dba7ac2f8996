/*
 * Formats the facts gathered for a frame into the overlay's lines. addFrameStatsFacts copies the
 * engine's figures into OverlayFacts, and overlayTextLines then only reads that structure, so all
 * facts must be in place before it is called. updateCpuShare is separate: it keeps its history in
 * a sample owned by the caller, who must pass the same one each time.
 */
#include "app/overlay_text.h"

#include "core/text.h"
#include "render/adapter_report.h"
#include "render/adapters.h"
#include "show/show_director.h"

#include <algorithm>
#include <cmath>

namespace vl {
namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr uint64_t kMiB = 1ull << 20;

// formatDriverVersion takes a whole adapter, so a temporary one carries the version; its other
// fields stay at their defaults.
std::wstring driverText(uint64_t version) {
    AdapterInfo adapter;
    adapter.driverVersion = version;
    return formatDriverVersion(adapter);
}

// `layout.views` must not be empty, since front() has no valid result then; overlayTextLines
// checks this before calling.
std::wstring viewLine(const PanoramaLayout& layout) {
    const PanoramaView& first = layout.views.front();
    // halfWidth is already an angle in radians, so doubling and converting is enough: 0.5 gives
    // about 57.3 degrees.
    const double across = 2.0 * first.halfWidth * kDegreesPerRadian;
    // Vertical extents are tangents, so each edge needs its own arctangent. With centre 0.5 and
    // half height 0.5 the edges are 1 and 0, which gives 45 degrees; doubling the arctangent of
    // the half height would give about 53.
    const double upDown =
        (std::atan(first.centreY + first.halfHeight) - std::atan(first.centreY - first.halfHeight)) *
        kDegreesPerRadian;
    // The first two figures describe the first view alone; the panorama figure spans the whole
    // layout, from its left to its right edge.
    return formatWide(L"view  %.1f x %.1f degrees (%ls)   panorama %.1f degrees across %zu screen(s)", across,
                      upDown, layout.physical ? L"true size" : L"manual",
                      static_cast<double>(layout.right - layout.left) * kDegreesPerRadian,
                      layout.views.size());
}

std::wstring skyLine(const OverlaySkyFacts& sky) {
    return formatWide(
        L"sky  %04d-%02d-%02d %02d:%02d local   %.4f, %.4f facing %.0f deg   %d stars to mag %.1f   "
        L"Moon %.0f%% lit, alt %.0f az %.0f",
        sky.year, sky.month, sky.day, sky.hour, sky.minute, sky.latitude, sky.longitude, sky.azimuth,
        sky.stars, sky.limitingMagnitude, sky.moonLitFraction * 100.0, sky.moonAltitude, sky.moonAzimuth);
}

std::wstring workerLine(const OverlayFacts& facts) {
    std::wstring line = formatWide(L"CPU use %.1f%% of all cores   workers %d   tasks:",
                                   facts.cpuSharePercent, facts.workerCount);
    // Keeps the line to a bounded length: of 32 slots the first 25 are printed, while the worker
    // count before them is still the full one.
    const size_t shown = std::min(facts.tasksRun.size(), kOverlayTaskSlots);
    for (size_t slot = 0; slot < shown; ++slot) {
        // uint64_t is a different type on different platforms; the cast makes the argument match
        // %llu on each.
        line += formatWide(L" %llu", static_cast<unsigned long long>(facts.tasksRun[slot]));
    }
    return line;
}

} // namespace

const char* qualityLabel(int32_t quality) {
    static const char* const kLabels[] = {"Automatic", "Low", "Medium", "High", "Ultra", "Maximum"};
    // The range test comes before the lookup, so a negative or too large value gives "?" and never
    // reads outside the six labels.
    return quality >= 0 && quality < 6 ? kLabels[quality] : "?";
}

// Nine lines are always present; the view and sky lines appear only when their facts exist, so the
// position of the lines after them is not fixed.
std::vector<std::wstring> overlayTextLines(const OverlayFacts& facts) {
    std::vector<std::wstring> lines;
    lines.push_back(
        formatWide(L"VELARION %ls   %.1f fps   frame %.2f ms", L"1.4.2", facts.fps, facts.frameMs));
    lines.push_back(
        formatWide(L"CPU  show %.2f ms  record %.2f ms   GPU  sim %.2f  sparks %.2f  smoke %.2f  post "
                   L"%.2f  total %.2f ms",
                   facts.showMs, facts.recordMs, facts.gpuSimMs, facts.gpuSparksMs, facts.gpuSmokeMs,
                   facts.gpuPostMs, facts.gpuTotalMs));
    lines.push_back(
        formatWide(L"particles %u / budget %u (capacity %u)   smoke %u   spawned/frame %u   dropped %u",
                   facts.aliveSparks, facts.budgetParticles, facts.budgetCapacity, facts.aliveSmoke,
                   facts.sparksSpawned, facts.sparksDropped));
    // The temporary string from toWide lives until the end of the full statement, so its c_str()
    // pointer stays valid while the line is formatted.
    lines.push_back(formatWide(
        L"show: %ls   bursts %d (peak %d)   shells rising %d   devices %d   launches %llu",
        toWide(showPhaseName(static_cast<int32_t>(facts.phase))).c_str(), facts.activeBursts,
        facts.peakActiveBursts, static_cast<int>(facts.shellsInFlight), static_cast<int>(facts.groundEffects),
        static_cast<unsigned long long>(facts.launchCount)));
    lines.push_back(formatWide(L"GPU  %ls  driver %ls  SM %ls  waves %ls  %dx%d  %ls",
                               facts.adapterName.c_str(), driverText(facts.driverVersion).c_str(),
                               shaderModelText(facts.shaderModel).c_str(), facts.waveOps ? L"on" : L"off",
                               facts.width, facts.height, facts.hdr ? L"HDR" : L"SDR"));
    if (!facts.layout.views.empty()) {
        lines.push_back(viewLine(facts.layout));
    }
    if (facts.hasSky) {
        lines.push_back(skyLine(facts.sky));
    }
    // Whole-number division rounds down: 1572864 bytes, or 1.5 MiB, shows as 1 MB.
    lines.push_back(formatWide(L"VRAM in use %llu MB of %llu MB budget   RAM %llu MB",
                               static_cast<unsigned long long>(facts.videoMemoryUsed / kMiB),
                               static_cast<unsigned long long>(facts.videoMemoryBudget / kMiB),
                               static_cast<unsigned long long>(facts.privateBytes / kMiB)));
    lines.push_back(formatWide(L"CPU  %ls  %d logical / %d cores (%dP+%dE)  %ls",
                               toWide(facts.cpuBrand).c_str(), facts.logicalProcessors, facts.physicalCores,
                               facts.performanceCores, facts.efficiencyCores,
                               facts.simdPath ? L"AVX2" : L"scalar"));
    lines.push_back(workerLine(facts));
    lines.push_back(formatWide(
        L"quality %ls  render scale %.0f%%  smoke %.0f%%  max fireworks %d   keys: D overlay  "
        L"F finale  S screenshot  Space pause",
        toWide(qualityLabel(facts.quality)).c_str(), static_cast<double>(facts.renderScale) * 100.0,
        static_cast<double>(facts.smokeScale) * 100.0, static_cast<int>(facts.budgetFireworks)));
    return lines;
}

// Sets only what the engine's statistics hold. The frame rate, adapter, layout, sky, memory and
// processor facts are left untouched and must be filled by the caller.
void addFrameStatsFacts(const EngineFrameStats& stats, OverlayFacts& facts) {
    facts.showMs = stats.showMs;
    facts.recordMs = stats.recordMs;
    facts.gpuSimMs = stats.gpu.simMs;
    facts.gpuSparksMs = stats.gpu.sparksMs;
    facts.gpuSmokeMs = stats.gpu.smokeMs;
    facts.gpuPostMs = stats.gpu.postMs;
    facts.gpuTotalMs = stats.gpu.totalMs;
    facts.aliveSparks = liveSparks(stats);
    facts.aliveSmoke = liveSmoke(stats);
    facts.sparksSpawned = sparksSpawned(stats);
    facts.sparksDropped = stats.gpu.sparksDropped;
    // The budget figures and both scales come from the budget the engine applied, not from the
    // user's settings.
    facts.budgetParticles = stats.appliedBudget.particles;
    facts.budgetCapacity = stats.appliedBudget.capacity;
    facts.budgetFireworks = stats.appliedBudget.fireworks;
    facts.renderScale = stats.appliedBudget.renderScale;
    facts.smokeScale = stats.appliedBudget.smokeScale;
    facts.phase = stats.show.stats.phase;
    facts.activeBursts = stats.show.stats.activeBursts;
    facts.peakActiveBursts = stats.show.peakActiveBursts;
    facts.shellsInFlight = stats.show.stats.shellsInFlight;
    facts.groundEffects = stats.show.stats.groundEffects;
    facts.launchCount = stats.show.launchCount;
    facts.width = stats.width;
    facts.height = stats.height;
}

// Divides the CPU time used since the last sample by the time all processors offered. 4 CPU
// seconds in 1 s of wall time on 16 processors give 4 / 16 * 100 = 25 percent.
double updateCpuShare(CpuShareSample& sample, double nowSeconds, double (*processCpuSeconds)(),
                      int32_t logicalProcessors) {
    const double elapsed = nowSeconds - sample.lastWallSeconds;
    // Calls that come sooner return the stored share, so the figure stays readable and the process
    // times are not queried on every frame.
    if (elapsed > 0.5) {
        const double cpuSeconds = processCpuSeconds();
        // A last wall time of 0 marks a sample never taken. The first one only sets the baseline,
        // as there is no earlier CPU reading to subtract.
        if (sample.lastWallSeconds > 0) {
            // A processor count of 0 or less is treated as 1, which keeps the divisor above zero.
            sample.lastSharePercent =
                (cpuSeconds - sample.lastCpuSeconds) / (elapsed * std::max(logicalProcessors, 1)) * 100.0;
        }
        // Both readings are stored together so that the next differences cover the same interval.
        sample.lastWallSeconds = nowSeconds;
        sample.lastCpuSeconds = cpuSeconds;
    }
    return sample.lastSharePercent;
}

} // namespace vl
