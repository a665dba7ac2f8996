#pragma once
// From the show's sound events to started voices: the listener's view of an
// event, loudness, the arrival-time heap, the choice of the loudest due
// sounds and of a voice, and the voice parameters (gain, pitch, pan, reverb
// send, distance filter). Main thread, except releaseVoice.

#include "audio/audio_engine.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vl {

struct PanoramaLayout;

// A sound event seen from the listener at (0, 1.7, 0) looking along +z.
struct QueuedSound {
    int32_t kind = 0;
    double time = 0;     // show time at which the sound leaves its source
    float distance = 0;  // metres from the listener
    float pan = 0;       // -1 left .. 1 right
    float strength = 0;
    int32_t count = 0;
    uint32_t seed = 0;
};

struct ScheduledSound {
    double playTime = 0; // show time at which the sound reaches the listener
    QueuedSound sound;
};

// What the scheduler knows of one voice. busyId: 0 = free, else the serial of
// the sound it plays; cleared by the output's thread when the sound ends.
struct VoiceState {
    std::atomic<uint32_t> busyId{0};
    float gain = 0;          // the gain it was started with
    double duration = 0;     // seconds of its sound at its pitch
    int64_t startTime = 0;   // steady clock, nanoseconds
};

// Everything the output needs to start one sound on one voice.
struct VoiceStart {
    int voice = 0;
    uint32_t serial = 0;        // the busy mark; the buffer's context value
    bool stopFirst = false;     // the voice was busy: stop it and flush its buffers
    float gain = 0;
    uint32_t outputChannels = 2; // columns of `matrix` used: min(channels, 8)
    float matrix[8] = {};
    bool reverbSend = false;
    float sends[2] = {};
    float filterFrequency = 1;  // low-pass, in the output's radian form 2 sin(π f / rate)
    float filterOneOverQ = 1;
    float ratio = 1;            // frequency ratio
    std::span<const int16_t> samples;
};

// How the scheduler starts a planned sound; false when the output failed.
struct VoiceStarter {
    void* context = nullptr;
    bool (*start)(void* context, const VoiceStart& start) = nullptr;
};

constexpr std::size_t kMaxPendingSounds = 4096;
constexpr std::size_t kMaxScheduledSounds = 4096;
constexpr std::size_t kMaxSoundsPerFrame = 8;
constexpr double kSpeedOfSound = 343.0;    // m/s
constexpr double kLateSoundLimit = 0.3;    // s: later sounds are dropped
constexpr double kClockJumpBack = 0.5;     // s: a larger step back restarts the schedule

QueuedSound queuedSoundFromEvent(const AudioEvent& event, const PanoramaLayout& layout);

// Base gain by kind × 100 / distance (25 .. 20000 m), at most 4.
float eventGain(const QueuedSound& sound);
bool louderThan(const ScheduledSound& a, const ScheduledSound& b);

// Heap of scheduled sounds, earliest playTime on top.
void pushScheduledSound(std::vector<ScheduledSound>& heap, const ScheduledSound& sound);
ScheduledSound popScheduledSound(std::vector<ScheduledSound>& heap);

// Keeps the `limit` loudest sounds, loudest first; with `limit` or fewer the order stays.
void keepLoudest(std::vector<ScheduledSound>& sounds, std::size_t limit);

// Size class: crackle by pop count, everything else by strength.
int soundSizeClass(int32_t kind, float strength, int32_t count);
uint32_t soundHash(uint32_t x);

// Pan law gains (left, right) for a pan in -1..1.
struct PanGains {
    float left = 0, right = 0;
};
PanGains panGains(float pan);

// Master volume actually applied.
float masterVolume(const AudioSettings& settings);

// Queues the frame's events (engine enabled, no device loss); drops events past the pending limit.
void queueSoundEvents(AudioEngine::Impl& impl, std::span<const AudioEvent> events, const PanoramaLayout& layout);

// One scheduling pass; `steadyNanoseconds` is the clock for voice ages, read once per frame.
void scheduleQueuedSounds(AudioEngine::Impl& impl, double now, int64_t steadyNanoseconds, VoiceStarter starter);

// Chooses a voice for one due sound and marks it busy; false when the sound is skipped.
bool planSoundStart(AudioEngine::Impl& impl, const ScheduledSound& sound, int64_t steadyNanoseconds,
                    VoiceStart& start);

// The output's end-of-buffer: frees the voice only while it still plays that sound. Any thread.
void releaseVoice(VoiceState& voice, uint32_t serial);

} // namespace vl
