#pragma once
// The statistics of an engine's last frame, read by the overlay text,
// adaptive quality, the calibration and the benchmarks. Plain data.

#include "show/show_director.h"

#include <cstdint>

namespace vl {

class Renderer;

// The renderer's particle counters of the frame read back last.
struct GpuCounters {
    bool valid = false;
    uint32_t aliveSparks = 0;
    uint32_t aliveSmoke = 0;
    uint32_t freeSparkSlots = 0;
    uint32_t sparksDropped = 0;
    uint32_t smokeDropped = 0;
    uint32_t sparksSpawned = 0;
};

// Milliseconds between the frame's timestamp points, 0 where a point is missing.
struct GpuTimings {
    double simMs = 0;
    double sparksMs = 0;
    double smokeMs = 0;
    double postMs = 0;
    double totalMs = 0;
    double persistMs = 0;
    double bloomMs = 0;
    double compositeMs = 0;
};

// The counters followed by the timings, as the statistics carry them.
struct GpuFrameStats {
    bool valid = false;
    uint32_t aliveSparks = 0;
    uint32_t aliveSmoke = 0;
    uint32_t freeSparkSlots = 0;
    uint32_t sparksDropped = 0;
    uint32_t smokeDropped = 0;
    uint32_t sparksSpawned = 0;
    double simMs = 0;
    double sparksMs = 0;
    double smokeMs = 0;
    double postMs = 0;
    double totalMs = 0;
    double persistMs = 0;
    double bloomMs = 0;
    double compositeMs = 0;
};
GpuFrameStats gpuFrameStats(const GpuCounters& counters, const GpuTimings& timings);

struct ShowFrameStats {
    ShowStats stats;
    uint64_t launchCount = 0;
    uint64_t burstCount = 0;
    int32_t peakActiveBursts = 0;
};

struct EngineFrameStats {
    double frameMs = 0;
    double showMs = 0;
    double recordMs = 0;
    double cpuSimMs = 0;
    uint32_t cpuParticles = 0;     // sparks alive in the CPU pool
    uint32_t cpuSmoke = 0;         // smoke puffs alive in the CPU pool
    uint32_t cpuSparksSpawned = 0; // sparks the CPU pool took on in the frame
    float cpuShare = 0;
    int32_t simMode = 1;
    GpuFrameStats gpu;
    ShowFrameStats show;
    EngineBudget appliedBudget;
    uint32_t outputCount = 0;
    int32_t width = 0, height = 0; // pixel size of the first view
};

// What a frame had alive and took on, on the GPU and in the CPU
// pool together: the figures a user reads as the show's particles.
inline uint32_t liveSparks(const EngineFrameStats& s) {
    return s.gpu.aliveSparks + s.cpuParticles;
}
inline uint32_t liveSmoke(const EngineFrameStats& s) {
    return s.gpu.aliveSmoke + s.cpuSmoke;
}
inline uint32_t sparksSpawned(const EngineFrameStats& s) {
    return s.gpu.sparksSpawned + s.cpuSparksSpawned;
}

// Counters from the 64 counter words of a readback; `valid` set.
GpuCounters gpuCountersFromWords(const uint32_t* words);

// Refreshes `counters` and `timings` from what the renderer's last frame
// start read back (nothing before the third frame).
void readGpuMeasurements(const Renderer& renderer, GpuCounters& counters, GpuTimings& timings);

} // namespace vl
