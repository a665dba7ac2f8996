#pragma once
// How often the show draws: the frame-rate target from the profile and the
// frame-rate choice, the present interval in display refreshes and the frame
// time the quality controllers aim at. Pure; any thread.

#include <cstdint>

namespace vl {

struct FramePacing {
    int32_t frameRate = 60;   // frames per second; 0 = uncapped
    int32_t interval = 1;     // display refreshes per frame; 0 when uncapped
    int32_t syncInterval = 1; // the present interval: `interval` with vertical sync, else 0
    double targetFrameMs = 16.6;
};

// `refreshRate` is the display's rate in Hz. The "maximum hardware
// performance" profile (3) runs uncapped and the "power saver" profile (4) at
// 30 frames per second, whatever the frame-rate choice says.
FramePacing framePacing(int32_t profile, int32_t frameRateChoice, bool vsync, int32_t refreshRate);

// How the engine presents under a pacing: in step with the display when the
// present interval is at least 1 (so vertical sync off never waits), with
// tearing allowed when it is 0.
struct PresentMode {
    bool presentSync = true;
    bool tearingAllowed = false;
};
PresentMode presentModeFor(const FramePacing& pacing);

} // namespace vl
