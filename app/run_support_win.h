#pragma once
// What the saver, the preview and the watch window share: the run seed, the
// optional sound, and the wait before a frame. Main thread.

#include "audio/audio_engine.h"
#include "settings/settings.h"

#include <cstdint>
#include <memory>
#include <windows.h>

namespace vl {

class Renderer;

// The setting when it is not 0, else the performance counter XOR the process
// id shifted into the high half.
uint64_t runSeed(int32_t settingSeed);

// A started audio engine when the settings ask for sound, else null (also
// when it cannot start: the run is silent).
std::unique_ptr<AudioEngine> startSoundFor(const Settings& settings);

// Frames the host's windows have shown in this process (the preview counts
// the pictures it painted). Any thread may read it.
uint64_t hostFramesShown();
void countHostFrame();

// A steady clock in seconds.
double steadySeconds();

// Waits up to `timeoutMs` for input (all input, pointer and touch).
void waitForInput(DWORD timeoutMs);

// Waits up to `timeoutMs` until the renderer can start a frame, returning
// early when input arrives. No wait without a window output.
void waitForFrameOrInput(Renderer* renderer, DWORD timeoutMs);

} // namespace vl
