/*
 * Holds the state that emitters write to and the settings they read, and compares the output of
 * two runs. context() ties the fixture's lists, ring and cursor to an EmissionContext, so output
 * stays in the fixture, which has to outlive the context. Settings and time are copied when the
 * context is made: set them first, and ask for a new context after a change.
 */
#pragma once
// A director's worth of emission state for tests of the emitters.

#include "show/emission.h"

#include <cstring>
#include <vector>

namespace vl {

struct EmissionFixture {
    EmissionLists lists;
    // The -1 lies before the starting time of 10, so each slot begins free.
    std::vector<double> expiry = std::vector<double>(kEmitterSlots, -1.0);
    uint32_t cursor = 0;
    std::vector<FlashLight> lights;
    std::vector<DelayedBurst> delayed;
    double time = 10.0;
    float trailAmount = 1.0f;
    float smokeAmount = 1.0f;
    float loadScale = 1.0f;
    bool breakFlash = true;
    bool crackleEnabled = true;
    bool splitsEnabled = true;

    EmissionContext context() {
        EmissionContext c{lists, expiry, cursor};
        c.flashLights = &lights;
        c.delayedBursts = &delayed;
        c.trailAmount = trailAmount;
        c.smokeAmount = smokeAmount;
        c.loadScale = loadScale;
        c.flickerAmount = 1.0f;
        c.breakFlash = breakFlash;
        // Smoke has no switch of its own here: an amount of 0 turns it off.
        c.smokeEnabled = smokeAmount > 0.0f;
        c.time = time;
        c.crackleEnabled = crackleEnabled;
        c.splitsEnabled = splitsEnabled;
        return c;
    }

    // Every slot busy until `until`.
    void fillRing(double until) { expiry.assign(kEmitterSlots, until); }
};

// Data of an empty vector may be null, which memcmp must not be given, so that case is settled
// first. Padding bytes would be compared too, so use this only for types without padding.
template <typename T>
bool sameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Goes field by field, so padding cannot make equal events differ. A field added to AudioEvent
// must be added here as well, or its differences go unseen.
inline bool sameEvents(const std::vector<AudioEvent>& a, const std::vector<AudioEvent>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].time != b[i].time || !(a[i].position == b[i].position) ||
            a[i].strength != b[i].strength || a[i].count != b[i].count || a[i].seed != b[i].seed)
            return false;
    }
    return true;
}

// Exact comparison without tolerance, as two runs of one seed must agree to the last bit of
// rounding.
inline bool sameLights(const std::vector<FlashLight>& a, const std::vector<FlashLight>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!(a[i].position == b[i].position) || !(a[i].colour == b[i].colour) || a[i].time != b[i].time ||
            a[i].flash != b[i].flash || a[i].glow != b[i].glow || a[i].glowDuration != b[i].glowDuration ||
            a[i].radiusGrowth != b[i].radiusGrowth || a[i].radiusTime != b[i].radiusTime)
            return false;
    }
    return true;
}

} // namespace vl
