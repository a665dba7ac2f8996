#pragma once
// The state behind an AudioEngine, shared by its start/stop, the frame's
// scheduling, the synthesis thread and the platform output. Threads: the main
// thread owns everything except what each field's comment says.

#include "audio/audio_engine.h"
#include "audio/sound_bank.h"
#include "audio/sound_scheduling.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace vl {

constexpr int kVoiceCount = 32;

// The platform's sound output (XAudio2 on Windows, nothing natively).
struct AudioOutput;

struct AudioEngine::Impl {
    AudioSettings settings;
    std::atomic<bool> enabled{false};
    std::atomic<bool> deviceLost{false};    // set by the output's thread on a critical error
    uint32_t channels = 2;                  // output channels of the final mix
    bool reverbAvailable = false;
    AudioOutput* output = nullptr;          // owned; freed by stopAudioOutput
    std::array<VoiceState, kVoiceCount> voices;
    uint32_t voiceSerial = 0;               // last busy mark handed out
    SoundBank bank;                         // written by the synthesis thread until bankReady
    std::thread bankThread;
    std::atomic<bool> bankReady{false};
    std::atomic<bool> stopRequested{false};
    std::mutex queueMutex;                  // guards pending
    std::vector<QueuedSound> pending;
    std::vector<QueuedSound> work;
    std::vector<ScheduledSound> scheduled;  // min-heap by playTime
    std::vector<ScheduledSound> due;
    double lastClock = 0;
};

// The body of the synthesis thread: fills the bank, then sets bankReady
// (release) unless a stop was requested first.
void synthesizeSoundBank(AudioEngine::Impl& impl);

// Platform output, main thread. startAudioOutput sets output, channels and
// reverbAvailable; on failure it logs and returns false, leaving what it made
// for stopAudioOutput. stopAudioOutput frees everything and may run twice.
bool startAudioOutput(AudioEngine::Impl& impl);
void stopAudioOutput(AudioEngine::Impl& impl);
// Starts one planned sound on its voice; false when submitting or starting failed.
bool startOutputVoice(AudioEngine::Impl& impl, const VoiceStart& start);

} // namespace vl
