/*
 * Steps a show frame by frame and folds what it emitted into a running hash and into counters for
 * the current phase. The tags of shells and delayed bursts are taken before and after the advance,
 * and comparing them by seed tells what was launched and what burst. The emission lists stay
 * filled until the frame loop empties them, so the particle simulation can read them in between.
 * Both loops share this frame step and differ in where the measured particle count comes from.
 */
#include "show/tools/show_trace_log.h"

#include <algorithm>
#include <vector>

namespace vl {
namespace {

// FNV-1a: xor a byte, then multiply, so the order of the bytes and of the calls shapes the result.
// Reordering any mix call changes the trace hash.
void mix(uint64_t& hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
}

// T must have no padding: sizeof takes in padding bytes too, and their unspecified content could
// give equal runs different hashes.
template <typename T>
void mixValue(uint64_t& hash, const T& value) {
    mix(hash, &value, sizeof(value));
}

// Records without padding go in whole; the others field by field.
void mixSound(uint64_t& hash, const AudioEvent& e) {
    mixValue(hash, e.kind);
    mixValue(hash, e.time);
    mixValue(hash, e.position);
    mixValue(hash, e.strength);
    mixValue(hash, e.count);
    mixValue(hash, e.seed);
}

void mixShell(uint64_t& hash, const ShellInFlight& s) {
    mixValue(hash, s.burst.type);
    mixValue(hash, s.burst.seed);
    mixValue(hash, s.position);
    mixValue(hash, s.velocity);
    mixValue(hash, s.burstTime);
}

void mixLight(uint64_t& hash, const FlashLight& l) {
    mixValue(hash, l.position);
    mixValue(hash, l.colour);
    mixValue(hash, l.time);
    mixValue(hash, l.flash);
    mixValue(hash, l.glow);
    mixValue(hash, l.glowDuration);
}

// The seed serves as the identity of a shell or delayed burst between two snapshots; the type is
// carried along for the counters.
struct Tagged {
    uint32_t seed;
    int32_t type;
};

bool hasSeed(const std::vector<Tagged>& list, uint32_t seed) {
    return std::any_of(list.begin(), list.end(), [&](const Tagged& t) { return t.seed == seed; });
}

std::vector<Tagged> shellTags(const ShowDirector& show) {
    std::vector<Tagged> tags;
    for (const ShellInFlight& s : show.shells)
        tags.push_back({s.burst.seed, s.burst.type});
    return tags;
}

std::vector<Tagged> delayedTags(const ShowDirector& show) {
    std::vector<Tagged> tags;
    for (const DelayedBurst& d : show.delayedBursts)
        tags.push_back({d.request.seed, d.request.type});
    return tags;
}

// Keeps the index inside the per-type arrays: a type of -1 is counted under 0, one past the end
// under the last.
std::size_t typeIndex(int32_t type) { return static_cast<std::size_t>(std::clamp(type, 0, kFireworkTypeCount - 1)); }

// Counts the entries of `before` that are gone from `after`, by type.
void countGone(const std::vector<Tagged>& before, const std::vector<Tagged>& after,
               std::array<uint64_t, kFireworkTypeCount>& byType) {
    // With seeds {5, 9} before and {9, 12} after, the type of 5 is counted; 12 is new and is
    // ignored here.
    for (const Tagged& t : before)
        if (!hasSeed(after, t.seed))
            ++byType[typeIndex(t.type)];
}

void countEmission(const EmissionLists& lists, PhaseTrace& phase, uint64_t& hash) {
    for (const EmitterUpload& u : lists.uploads)
        mixValue(hash, u);
    for (const Emitter& e : lists.sparkRequests) {
        mixValue(hash, e);
        phase.sparks += e.count;
    }
    for (const SmokeEmitter& s : lists.smokeRequests) {
        mixValue(hash, s);
        phase.smokePuffs += s.count;
    }
    for (const AudioEvent& e : lists.soundEvents) {
        mixSound(hash, e);
        // A kind outside the counters has already gone into the hash; it is just not counted.
        if (e.kind >= 0 && e.kind < static_cast<int32_t>(phase.sounds.size()))
            ++phase.sounds[static_cast<std::size_t>(e.kind)];
    }
    mixValue(hash, lists.frameEmitters);
    mixValue(hash, lists.frameSmoke);
    phase.uploads += lists.uploads.size();
    phase.sparkRequests += lists.sparkRequests.size();
    phase.smokeRequests += lists.smokeRequests.size();
}

void clearEmission(EmissionLists& lists) {
    lists.uploads.clear();
    lists.sparkRequests.clear();
    lists.smokeRequests.clear();
    lists.soundEvents.clear();
    lists.frameEmitters = 0;
    lists.frameSmoke = 0;
}

// One frame as the engine runs it, folded into the trace; the lists are left
// for the caller to read and empty.
PhaseTrace& traceFrame(ShowDirector& show, double frameSeconds, ShowTrace& trace) {
    // Snapshots are copies, because the advance changes the show's own lists.
    const std::vector<Tagged> shellsBefore = shellTags(show);
    const std::vector<Tagged> delayedBefore = delayedTags(show);
    const uint64_t launchesBefore = show.launchCount;
    const uint64_t burstsBefore = show.burstCount;
    show.advance(frameSeconds);

    // Read after the advance, so a frame in which the phase changes counts wholly towards the new
    // one.
    PhaseTrace& phase = trace.phases[static_cast<std::size_t>(show.phase)];
    ++phase.frames;
    ++trace.frames;
    const std::vector<Tagged> shellsAfter = shellTags(show);
    uint64_t newShells = 0;
    for (const Tagged& t : shellsAfter)
        if (!hasSeed(shellsBefore, t.seed)) {
            ++phase.shellLaunches[typeIndex(t.type)];
            ++newShells;
        }
    countGone(shellsBefore, shellsAfter, phase.bursts);
    countGone(delayedBefore, delayedTags(show), phase.delayedBursts);
    const uint64_t launched = show.launchCount - launchesBefore;
    phase.launches += launched;
    // Launches that added no shell to the list count as ground launches: 5 launches with 3 new
    // shells give 2. The min keeps the unsigned subtraction from wrapping should there be more new
    // shells than launches.
    phase.groundLaunches += launched - std::min(launched, newShells);
    phase.composed += show.burstCount - burstsBefore;

    countEmission(show.emission, phase, trace.hash);
    for (const ShellInFlight& s : show.shells)
        mixShell(trace.hash, s);
    for (const FlashLight& l : show.flashLights)
        mixLight(trace.hash, l);
    mixValue(trace.hash, show.launchCount);
    mixValue(trace.hash, show.burstCount);
    mixValue(trace.hash, show.phase);
    mixValue(trace.hash, show.stats.estimatedLoad);
    return phase;
}

// The frame's requests on the processor, as the engine's CPU mode routes them.
uint32_t simulateFrame(const ShowDirector& show, float frameSeconds, uint32_t frame,
                       CpuParticlePool& particles) {
    for (const EmitterUpload& upload : show.emission.uploads)
        particles.uploadEmitter(upload.slot, upload.burst);
    for (const Emitter& request : show.emission.sparkRequests)
        particles.addSparkRequest(request);
    for (const SmokeEmitter& request : show.emission.smokeRequests)
        particles.addSmokeRequest(request);
    // Runs after the advance, so time and wind are those the frame ended with.
    particles.simulate(makeSimConstants(show.settings, frameSeconds, show.time, show.wind, frame), nullptr);
    return static_cast<uint32_t>(particles.columnCount() + particles.effectSparks().size());
}

} // namespace

void traceShow(ShowDirector& show, int64_t frames, double frameSeconds, ShowTrace& trace, float measuredShare) {
    for (int64_t f = 0; f < frames; ++f) {
        traceFrame(show, frameSeconds, trace);
        clearEmission(show.emission);
        // With a share of 0 the measured fields stay as the caller left them. Otherwise the
        // product is cut to a whole number: a load of 3 at 0.5 reports 1.
        if (measuredShare > 0.0f) {
            show.measuredParticles = static_cast<uint32_t>(static_cast<float>(show.stats.estimatedLoad) * measuredShare);
            show.measuredValid = true;
        }
    }
}

void traceShow(ShowDirector& show, int64_t frames, double frameSeconds, ShowTrace& trace,
               CpuParticlePool& particles) {
    std::array<uint32_t, 2> unread{}; // the counts of the two frames still in flight
    for (int64_t f = 0; f < frames; ++f) {
        PhaseTrace& phase = traceFrame(show, frameSeconds, trace);
        const uint32_t alive =
            simulateFrame(show, static_cast<float>(frameSeconds), static_cast<uint32_t>(f), particles);
        // Must follow simulateFrame, which reads these lists.
        clearEmission(show.emission);
        phase.peakParticles = std::max(phase.peakParticles, alive);
        phase.framesOverBudget += alive > show.particleBudget ? 1 : 0;
        // Frames 0 and 1 only fill the queue, leaving {a0, a1}. Frame 2 hands over a0 after its
        // own advance, so the advance of frame 3 is the first to see it.
        if (f >= 2) {
            show.measuredParticles = unread[0];
            show.measuredValid = true;
        }
        unread = {unread[1], alive};
    }
}

} // namespace vl
