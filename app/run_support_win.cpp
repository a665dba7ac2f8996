/*
 * Helpers shared by the host's run loops: the clock, waits that end on input, the count of shown
 * frames, the show's seed and the start of the sound. The waits only notice messages and never
 * remove them, so the calling loop must dispatch them itself.
 */
#include "app/run_support_win.h"

#include "render/renderer.h"

#include <atomic>
#include <chrono>

namespace vl {
namespace {

constexpr DWORD kWakeMask = QS_ALLINPUT | QS_POINTER | QS_TOUCH;

std::atomic<uint64_t> framesShown{0};

bool inputPending() {
    // With no handles in the list, WAIT_OBJECT_0 stands for input; the timeout of 0 makes this a
    // check that does not block.
    return MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, kWakeMask) == WAIT_OBJECT_0;
}

bool hasWindowOutput(const Renderer& renderer) {
    for (const RenderOutput& output : renderer.outputs) {
        if (output.valid && output.hasWindow) {
            return true;
        }
    }
    return false;
}

} // namespace

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void waitForInput(DWORD timeoutMs) {
    // Only newly arrived input ends the wait. Messages already seen but left in the queue do not,
    // so the queue should be emptied first.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs, kWakeMask);
}

uint64_t hostFramesShown() {
    return framesShown.load();
}

void countHostFrame() {
    framesShown.fetch_add(1);
}

uint64_t runSeed(int32_t settingSeed) {
    if (settingSeed != 0) {
        // The sign is extended, so a setting of -1 becomes a seed with all 64 bits set.
        return static_cast<uint64_t>(static_cast<int64_t>(settingSeed));
    }
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    // The process id goes into the upper half, so two processes that read the same counter value
    // still get different seeds.
    return static_cast<uint64_t>(counter.QuadPart) ^ (static_cast<uint64_t>(GetCurrentProcessId()) << 32);
}

std::unique_ptr<AudioEngine> startSoundFor(const Settings& settings) {
    // A null result means silence, whether sound is switched off or fails to start, so callers
    // must check for it.
    if (settings.Sound == 0) {
        return nullptr;
    }
    std::unique_ptr<AudioEngine> audio = createAudioEngine();
    AudioSettings audioSettings;
    // The setting is a percentage: 50 becomes 0.5.
    audioSettings.volume = static_cast<float>(settings.Volume) * 0.01f;
    audioSettings.distanceDelay = settings.SoundDistanceDelay != 0;
    audioSettings.crackleSound = settings.CrackleSound != 0;
    if (!audio->start(audioSettings)) {
        return nullptr;
    }
    return audio;
}

// The swap chain offers no waitable handle here, so the frame-latency wait
// is taken in short slices with the message queue checked in between.
void waitForFrameOrInput(Renderer* renderer, DWORD timeoutMs) {
    // Without a valid window output there is no frame to wait for, so this returns at once and
    // does not slow the loop.
    if (renderer == nullptr || !hasWindowOutput(*renderer)) {
        return;
    }
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        // The deadline is tested last, so even a timeout of 0 takes one wait of up to 2 ms.
        if (renderer->waitFrameLatency(2) || inputPending() || GetTickCount64() >= deadline) {
            return;
        }
    }
}

} // namespace vl
