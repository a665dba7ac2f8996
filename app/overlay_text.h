#pragma once
// The diagnostics overlay's text: what the show, the GPU, the CPU and the
// memory are doing, one line each, from facts gathered before each frame.
// The formatting is pure; gathering the facts from an engine is done by the
// host. Main thread.

#include "engine/engine_stats.h"
#include "show/panorama_layout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vl {

struct OverlaySkyFacts {
    int32_t year = 1970, month = 1, day = 1, hour = 0, minute = 0; // local time of the sky
    double latitude = 0, longitude = 0;                            // degrees
    double azimuth = 0;                                            // viewing direction, degrees
    int32_t stars = 0;                                             // catalogue stars in use
    double limitingMagnitude = 0;
    double moonLitFraction = 0;               // 0..1
    double moonAltitude = 0, moonAzimuth = 0; // degrees
};

struct OverlayFacts {
    double fps = 0;
    double frameMs = 0;
    // The engine's statistics of the previous frame.
    double showMs = 0, recordMs = 0;
    double gpuSimMs = 0, gpuSparksMs = 0, gpuSmokeMs = 0, gpuPostMs = 0, gpuTotalMs = 0;
    uint32_t aliveSparks = 0, aliveSmoke = 0, sparksSpawned = 0, sparksDropped = 0;
    uint32_t budgetParticles = 0, budgetCapacity = 0, budgetFireworks = 0;
    float renderScale = 1.0f, smokeScale = 0.5f;
    uint32_t phase = 0;
    int32_t activeBursts = 0, peakActiveBursts = 0;
    uint32_t shellsInFlight = 0, groundEffects = 0;
    uint64_t launchCount = 0;
    // The adapter and the output.
    std::wstring adapterName;
    uint64_t driverVersion = 0; // four 16-bit parts, most significant first
    uint32_t shaderModel = 0;   // (major << 4) | minor
    bool waveOps = false;
    int32_t width = 0, height = 0; // first view, pixels
    bool hdr = false;              // any view draws into an HDR output
    PanoramaLayout layout;
    bool hasSky = false;
    OverlaySkyFacts sky;
    uint64_t videoMemoryUsed = 0, videoMemoryBudget = 0, privateBytes = 0; // bytes
    std::string cpuBrand;
    int32_t logicalProcessors = 1, physicalCores = 1, performanceCores = 1, efficiencyCores = 0;
    bool simdPath = false;
    double cpuSharePercent = 0;
    int32_t workerCount = 0;
    std::vector<uint64_t> tasksRun; // per pool slot, slot 0 = the creating thread
    int32_t quality = 0;
};

inline constexpr size_t kOverlayTaskSlots = 25;

std::vector<std::wstring> overlayTextLines(const OverlayFacts& facts);

// The facts that come from the engine's statistics of its previous frame.
// The particle figures count the GPU's and the CPU pool's together.
void addFrameStatsFacts(const EngineFrameStats& stats, OverlayFacts& facts);

// "Automatic" .. "Maximum" for 0..5, "?" otherwise.
const char* qualityLabel(int32_t quality);

// The process's share of all cores, resampled at most every half second.
struct CpuShareSample {
    double lastWallSeconds = 0;
    double lastCpuSeconds = 0;
    double lastSharePercent = 0;
};
// `now` on the steady clock and the process's CPU seconds (read only when a
// new sample is due) give the share shown; 0 until the second sample.
double updateCpuShare(CpuShareSample& sample, double nowSeconds, double (*processCpuSeconds)(),
                      int32_t logicalProcessors);

} // namespace vl
