/*
 * Starts and stops the sound output with the thread that renders the sound bank, and passes the
 * frame's events to the scheduler. Both a restart and a failed start go through stop(), which
 * therefore copes with a half-built state.
 */
#include "audio/audio_engine.h"

#include "audio/audio_engine_impl.h"

#include <chrono>

namespace vl {
namespace {

int64_t steadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool startOnOutput(void* context, const VoiceStart& start) {
    return startOutputVoice(*static_cast<AudioEngine::Impl*>(context), start);
}

// Room made up front spares the frames from allocating until a queue outgrows it.
void reserveQueues(AudioEngine::Impl& impl) {
    impl.pending.reserve(256);
    impl.work.reserve(256);
    impl.scheduled.reserve(512);
    impl.due.reserve(64);
}

} // namespace

void synthesizeSoundBank(AudioEngine::Impl& impl) {
    if (renderSoundBank(impl.bank, impl.stopRequested)) impl.bankReady.store(true, std::memory_order_release);
}

AudioEngine::AudioEngine() : impl_(std::make_unique<Impl>()) {}

AudioEngine::~AudioEngine() { stop(); }

std::unique_ptr<AudioEngine> createAudioEngine() { return std::make_unique<AudioEngine>(); }

bool AudioEngine::start(const AudioSettings& settings) {
    stop();
    Impl& impl = *impl_;
    impl.settings = settings;
    impl.deviceLost = false;
    impl.stopRequested = false;
    if (!startAudioOutput(impl)) {
        stop();
        return false;
    }
    reserveQueues(impl);
    impl.bankThread = std::thread([&impl] { synthesizeSoundBank(impl); });
    impl.enabled = true;
    return true;
}

void AudioEngine::stop() {
    Impl& impl = *impl_;
    // Set before the join, so the synthesis can end early instead of finishing the bank.
    impl.stopRequested = true;
    if (impl.bankThread.joinable()) impl.bankThread.join();
    // Voices play straight from the bank's memory, so they must be gone before the sounds are
    // freed.
    stopAudioOutput(impl);
    for (VoiceState& voice : impl.voices) voice.busyId = 0;
    // Swapping with an empty vector releases the memory; clear() would keep the capacity.
    for (std::vector<int16_t>& sound : impl.bank.sounds) std::vector<int16_t>().swap(sound);
    impl.bankReady = false;
    impl.enabled = false;
    {
        std::lock_guard lock(impl.queueMutex);
        impl.pending.clear();
    }
    impl.work.clear();
    impl.scheduled.clear();
    impl.due.clear();
}

void handOverSoundEvents(AudioEngine& audio, std::span<const AudioEvent> events, const PanoramaLayout& layout) {
    queueSoundEvents(audio.impl(), events, layout);
}

void scheduleSounds(AudioEngine& audio, double showTime) {
    AudioEngine::Impl& impl = audio.impl();
    scheduleQueuedSounds(impl, showTime, steadyNanoseconds(), VoiceStarter{&impl, startOnOutput});
}

} // namespace vl
