#pragma once
// Runs a show headless the way the engine frame drives it (advance, read the
// emission lists, empty them) and keeps a trace of everything it emitted: a
// hash over every launch, burst, descriptor upload, spark and smoke request
// and sound event, and counts per phase. Two runs with the same seed,
// settings and frame steps must give the same trace.

#include "show/cpu_particle_pool.h"
#include "show/show_director.h"

#include <array>
#include <cstdint>

namespace vl {

struct PhaseTrace {
    uint64_t frames = 0;
    uint64_t launches = 0;
    uint64_t groundLaunches = 0;
    std::array<uint64_t, kFireworkTypeCount> shellLaunches{}; // by type
    std::array<uint64_t, kFireworkTypeCount> bursts{};        // shell bursts by type
    std::array<uint64_t, kFireworkTypeCount> delayedBursts{}; // secondary bursts by type
    uint64_t uploads = 0;
    uint64_t sparkRequests = 0;
    uint64_t sparks = 0;
    uint64_t smokeRequests = 0;
    uint64_t smokePuffs = 0;
    std::array<uint64_t, 7> sounds{}; // by AudioKind
    uint64_t composed = 0; // bursts composed, secondary ones included
    // With simulated particles: the most sparks alive at the end of a frame,
    // and the frames that ended with more than the show's budget.
    uint32_t peakParticles = 0;
    uint64_t framesOverBudget = 0;
};

struct ShowTrace {
    uint64_t hash = 14695981039346656037ull;
    std::array<PhaseTrace, kShowPhaseCount> phases{};
    uint64_t frames = 0;
};

// Advances `show` by `frames` frames of `frameSeconds` each, folding the
// frame's output into `trace` and emptying the lists as the engine does.
// With `measuredShare` above 0 the frame also reports a measured particle
// count of that share of the estimate, as the engine does once it measures.
void traceShow(ShowDirector& show, int64_t frames, double frameSeconds, ShowTrace& trace,
               float measuredShare = 0.0f);

// The same with the show's requests simulated on `particles`, whose live
// spark count goes back to the show as its measured count two frames late,
// as the engine reads its GPU counters of a frame slot.
void traceShow(ShowDirector& show, int64_t frames, double frameSeconds, ShowTrace& trace,
               CpuParticlePool& particles);

} // namespace vl
