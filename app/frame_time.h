#pragma once
// One pass of a host's loop, from two readings of the steady clock: the time
// that really passed, which the overlay shows, and the step the show
// advances by, which is limited so that a stall never makes the show jump.
// Pure; any thread.

namespace vl {

inline constexpr double kMaxFrameStepSeconds = 0.1;

struct FrameTime {
    double measuredSeconds = 0; // now - previous, never negative
    double stepSeconds = 0;     // measuredSeconds, at most kMaxFrameStepSeconds

    double measuredMs() const { return measuredSeconds * 1000.0; }
    double stepMs() const { return stepSeconds * 1000.0; }
    // Frames per second at the measured time (from at least 0.1 ms).
    double fps() const;
};

FrameTime frameTimeBetween(double previousSeconds, double nowSeconds);

} // namespace vl
