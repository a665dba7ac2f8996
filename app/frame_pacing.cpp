/*
 * Turns a frame rate into whole display refreshes per frame, then derives the target time and
 * present mode from that count.
 */
#include "app/frame_pacing.h"

#include "settings/settings.h"

#include <algorithm>
#include <cmath>

namespace vl {

FramePacing framePacing(int32_t profile, int32_t frameRateChoice, bool vsync, int32_t refreshRate) {
    int32_t choice = frameRateChoice;
    if (profile == 3) {
        choice = 8; // unlimited
    } else if (profile == 4) {
        choice = 2; // 30 frames per second
    }
    FramePacing pacing;
    pacing.frameRate = frameRateForChoice(choice, refreshRate);
    if (pacing.frameRate == 0) {
        pacing.interval = 0;
        pacing.syncInterval = 0;
        // Uncapped, a 144 Hz display aims at about 6.9 ms; rates below 60 count as 60.
        pacing.targetFrameMs = 1000.0 / std::max(refreshRate, 60);
        return pacing;
    }
    // 60 frames at 144 Hz is 2.4 refreshes, rounded to 2, so the target becomes about 13.9 ms.
    const long refreshesPerFrame = std::lround(static_cast<double>(refreshRate) / pacing.frameRate);
    pacing.interval = static_cast<int32_t>(std::max(refreshesPerFrame, 1L));
    pacing.targetFrameMs = pacing.interval * 1000.0 / std::max(refreshRate, 1);
    pacing.syncInterval = vsync ? pacing.interval : 0;
    return pacing;
}

PresentMode presentModeFor(const FramePacing& pacing) {
    PresentMode mode;
    mode.presentSync = pacing.syncInterval >= 1;
    mode.tearingAllowed = pacing.syncInterval == 0;
    return mode;
}

} // namespace vl
