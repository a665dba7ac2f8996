/*
 * Turns two clock readings into a measured time and a capped step: 2 s apart gives 2.0 and 0.1,
 * while equal or backward readings give 0 for both.
 */
#include "app/frame_time.h"

#include <algorithm>

namespace vl {

double FrameTime::fps() const {
    // The floor of 0.0001 s avoids a division by zero, so a measured time of 0 gives 10000.
    return 1.0 / std::max(measuredSeconds, 0.0001);
}

FrameTime frameTimeBetween(double previousSeconds, double nowSeconds) {
    FrameTime time;
    time.measuredSeconds = std::max(nowSeconds - previousSeconds, 0.0);
    time.stepSeconds = std::min(time.measuredSeconds, kMaxFrameStepSeconds);
    return time;
}

} // namespace vl
