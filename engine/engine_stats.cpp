/*
 * Copies the renderer's counter words and timestamp intervals into plain records and joins them
 * into the flat statistics of a frame. readGpuMeasurements refreshes the caller's two records once
 * a readback exists, and gpuFrameStats later merges them without measuring anything itself.
 */
#include "engine/engine_stats.h"

#include "render/particle_buffers.h"
#include "render/renderer.h"

#include <algorithm>

namespace vl {

GpuCounters gpuCountersFromWords(const uint32_t* c) {
    GpuCounters counters;
    counters.valid = true;
    // Both halves of the double-buffered alive counts: the larger is the live count.
    counters.aliveSparks = std::max(c[kCounterSparkAliveA], c[kCounterSparkAliveB]);
    counters.aliveSmoke = std::max(c[kCounterSmokeAliveA], c[kCounterSmokeAliveB]);
    counters.freeSparkSlots = c[kCounterFreeSparks];
    counters.sparksDropped = c[kCounterSparkDropped];
    counters.smokeDropped = c[kCounterSmokeDropped];
    counters.sparksSpawned = c[kCounterSparkRequestsTaken];
    return counters;
}

void readGpuMeasurements(const Renderer& renderer, GpuCounters& counters, GpuTimings& timings) {
    // Before the first readback both records stay as they are, so counters.valid remains false in
    // a new engine and readers can tell no data from zero sparks.
    if (renderer.readbackFrames == 0) {
        return;
    }
    counters = gpuCountersFromWords(renderer.counterWords);
    timings.simMs = renderer.timestampInterval(0, 1);
    timings.sparksMs = renderer.timestampInterval(1, 2);
    timings.smokeMs = renderer.timestampInterval(2, 3);
    // Spans the three passes that are also timed one by one below, so adding postMs to persistMs,
    // bloomMs and compositeMs would count them twice.
    timings.postMs = renderer.timestampInterval(3, 6);
    timings.persistMs = renderer.timestampInterval(3, 4);
    timings.bloomMs = renderer.timestampInterval(4, 5);
    timings.compositeMs = renderer.timestampInterval(5, 6);
    // Runs to point 7, so it also includes the time after the composite, which no other field
    // shows.
    timings.totalMs = renderer.timestampInterval(0, 7);
}

GpuFrameStats gpuFrameStats(const GpuCounters& counters, const GpuTimings& timings) {
    GpuFrameStats s;
    s.valid = counters.valid;
    s.aliveSparks = counters.aliveSparks;
    s.aliveSmoke = counters.aliveSmoke;
    s.freeSparkSlots = counters.freeSparkSlots;
    s.sparksDropped = counters.sparksDropped;
    s.smokeDropped = counters.smokeDropped;
    s.sparksSpawned = counters.sparksSpawned;
    s.simMs = timings.simMs;
    s.sparksMs = timings.sparksMs;
    s.smokeMs = timings.smokeMs;
    s.postMs = timings.postMs;
    s.totalMs = timings.totalMs;
    s.persistMs = timings.persistMs;
    s.bloomMs = timings.bloomMs;
    s.compositeMs = timings.compositeMs;
    return s;
}

} // namespace vl
