/*
 * Turns show events into voice starts, timed by distance and limited to the loudest.
 * queueSoundEvents adds sounds to `pending` under the mutex; scheduleQueuedSounds swaps them into
 * `work`, moves them to a heap ordered by play time, and takes out those that are due. For each
 * one kept, planSoundStart claims a voice and fills a VoiceStart, which goes to the caller's
 * starter. A voice belongs to the serial in its `busyId`, where 0 means free, until releaseVoice
 * is called with that serial.
 */
#include "audio/sound_scheduling.h"

#include "audio/audio_engine_impl.h"
#include "show/panorama_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vl {
namespace {

constexpr float kListenerHeight = 1.7f;
constexpr float kMinGain = 0.0001f;
constexpr float kMaxGain = 4.0f;
constexpr float kOutputRate = float(kSoundSampleRate);

// Reversed on purpose: the standard heap functions keep the greatest element in front, and here
// that must be the earliest play time.
bool earlierLater(const ScheduledSound& a, const ScheduledSound& b) { return a.playTime > b.playTime; }

float clampedStrength(float strength) {
    return std::isfinite(strength) ? std::clamp(strength, 0.0f, 1.0f) : 0.5f;
}

// The gain at distance 100, which eventGain scales by 100 / d. Kind 4 and unknown kinds share the
// default.
float baseGain(int32_t kind, float strength) {
    const float s = clampedStrength(strength);
    switch (kind) {
    case 0: return 0.352f + 0.24f * s;
    case 1: return 0.56f + 0.56f * s;
    case 2: return 1.6f;
    case 3: return 0.56f;
    case 5: return 0.4f;
    case 6: return 0.8f;
    default: return 0.48f;
    }
}

template <typename T, std::size_t N>
int nearestIndex(const T (&references)[N], T value) {
    int best = 0;
    for (int i = 1; i < int(N); ++i) {
        // Strictly nearer only: ties go to the smaller index.
        if (std::fabs(float(references[i] - value)) < std::fabs(float(references[best] - value))) best = i;
    }
    return best;
}

// Remaining share of a busy voice's sound times the gain it started with.
float remainingLoudness(const VoiceState& voice, int64_t now) {
    // A voice with no duration scores 0 and is the first to be taken over. A 2 s sound of gain 0.8
    // with 1.5 s played scores 0.25 × 0.8 = 0.2.
    if (voice.duration <= 0) return 0.0f;
    const double elapsed = double(now - voice.startTime) * 1e-9;
    return float(std::clamp(1.0 - elapsed / voice.duration, 0.0, 1.0)) * voice.gain;
}

// The first free voice, else the one with least remaining loudness below `gain`; -1 when none.
int chooseVoice(const AudioEngine::Impl& impl, int64_t now, float gain, bool& wasBusy) {
    for (int i = 0; i < kVoiceCount; ++i) {
        if (impl.voices[std::size_t(i)].busyId.load(std::memory_order_acquire) == 0) {
            wasBusy = false;
            return i;
        }
    }
    int quietest = 0;
    float lowest = remainingLoudness(impl.voices[0], now);
    for (int i = 1; i < kVoiceCount; ++i) {
        const float score = remainingLoudness(impl.voices[std::size_t(i)], now);
        if (score < lowest) {
            lowest = score;
            quietest = i;
        }
    }
    wasBusy = true;
    // A sound only as loud as the quietest remainder does not replace it.
    return lowest >= gain ? -1 : quietest;
}

void fillVoiceMix(const AudioEngine::Impl& impl, const QueuedSound& sound, VoiceStart& start) {
    const PanGains pan = panGains(sound.pan);
    start.outputChannels = std::min(impl.channels, 8u);
    std::fill(std::begin(start.matrix), std::end(start.matrix), 0.0f);
    if (start.outputChannels >= 2) {
        start.matrix[0] = pan.left;
        start.matrix[1] = pan.right;
    } else {
        // One channel gets the folded sum: a centred sound gives (0.7071 + 0.7071) × 0.7071, about
        // 1.
        start.matrix[0] = (pan.left + pan.right) * 0.7071f;
    }
    start.reverbSend = impl.reverbAvailable;
    if (start.reverbSend) {
        const float d = std::isfinite(sound.distance) ? sound.distance : 1000.0f;
        // Far sounds get more reverb: the send grows from 0.09 at distance 100 to 0.3 at 1600 and
        // beyond.
        const float weight = std::clamp((d - 100.0f) / 1500.0f, 0.0f, 1.0f);
        const float send = 0.21f * weight + 0.09f;
        start.sends[0] = (1.0f + pan.left) * send;
        start.sends[1] = (1.0f + pan.right) * send;
    }
    const float d = std::isfinite(sound.distance) ? std::max(sound.distance, 0.0f) : 20000.0f;
    // Distance dulls the sound: the cutoff is 10000 Hz at 150 and reaches the 800 Hz floor at
    // 3600. The coefficient below is capped at 1, which it reaches at 8000 Hz, so sounds nearer
    // than 225 all get 1.
    const float cutoff = std::clamp(20000.0f / (1.0f + d / 150.0f), 800.0f, 20000.0f);
    start.filterFrequency = std::min(2.0f * std::sin(std::numbers::pi_v<float> * cutoff / kOutputRate), 1.0f);
    start.filterOneOverQ = 1.0f;
}

void takePendingSounds(AudioEngine::Impl& impl) {
    // Does not wait: if another thread holds the mutex, the sounds stay in `pending` until a later
    // frame. The swap relies on `work` being empty, which scheduleWork ensures by clearing it.
    std::unique_lock lock(impl.queueMutex, std::try_to_lock);
    if (lock.owns_lock()) impl.pending.swap(impl.work);
}

void scheduleWork(AudioEngine::Impl& impl) {
    for (const QueuedSound& sound : impl.work) {
        // Checked only here, so crackles already in the heap still play after the setting is
        // turned off.
        if (sound.kind == 3 && !impl.settings.crackleSound) continue;
        if (impl.scheduled.size() >= kMaxScheduledSounds) break;
        ScheduledSound entry;
        entry.sound = sound;
        entry.playTime = sound.time;
        if (impl.settings.distanceDelay && std::isfinite(sound.distance)) {
            entry.playTime += double(std::max(sound.distance, 0.0f)) / kSpeedOfSound;
        }
        pushScheduledSound(impl.scheduled, entry);
    }
    impl.work.clear();
}

void collectDueSounds(AudioEngine::Impl& impl, double now) {
    impl.due.clear();
    const bool bankReady = impl.bankReady.load(std::memory_order_acquire);
    while (!impl.scheduled.empty() && impl.scheduled.front().playTime <= now) {
        const ScheduledSound sound = popScheduledSound(impl.scheduled);
        // Sounds that fall due before the bank is ready, or are found too late, are removed and
        // dropped, so they do not pile up and burst out together.
        if (bankReady && now - sound.playTime <= kLateSoundLimit) impl.due.push_back(sound);
    }
}

} // namespace

QueuedSound queuedSoundFromEvent(const AudioEvent& event, const PanoramaLayout& layout) {
    QueuedSound sound;
    sound.kind = event.kind;
    sound.time = event.time;
    const float x = event.position.x, y = event.position.y - kListenerHeight, z = event.position.z;
    sound.distance = std::sqrt(x * x + y * y + z * z);
    const float centre = (layout.left + layout.right) / 2.0f;
    // The floor keeps the division valid for a layout of no width.
    const float halfSpan = std::max(0.1f, (layout.right - layout.left) / 2.0f);
    // The direction is 0 along +z and grows towards +x; the layout's edges map to -1 and 1. With
    // edges at -1 and 1 radian, x = z gives about 0.785.
    const float pan = (std::atan2(x, z) - centre) / halfSpan;
    sound.pan = std::isnan(pan) ? -1.0f : std::clamp(pan, -1.0f, 1.0f);
    sound.strength = event.strength;
    sound.count = event.count;
    sound.seed = event.seed;
    return sound;
}

float eventGain(const QueuedSound& sound) {
    // A distance that is not finite counts as the farthest. Kind 2 at 25 or nearer would give 1.6
    // × 4 = 6.4 and is capped at 4.
    const float d = std::isfinite(sound.distance) ? std::clamp(sound.distance, 25.0f, 20000.0f) : 20000.0f;
    return std::min(baseGain(sound.kind, sound.strength) * 100.0f / d, kMaxGain);
}

bool louderThan(const ScheduledSound& a, const ScheduledSound& b) {
    return eventGain(a.sound) > eventGain(b.sound);
}

void pushScheduledSound(std::vector<ScheduledSound>& heap, const ScheduledSound& sound) {
    heap.push_back(sound);
    std::push_heap(heap.begin(), heap.end(), earlierLater);
}

// The heap must not be empty. pop_heap moves the earliest sound to the back, where it can be
// removed.
ScheduledSound popScheduledSound(std::vector<ScheduledSound>& heap) {
    std::pop_heap(heap.begin(), heap.end(), earlierLater);
    const ScheduledSound top = heap.back();
    heap.pop_back();
    return top;
}

void keepLoudest(std::vector<ScheduledSound>& sounds, std::size_t limit) {
    // A short list keeps its order; only a cut list comes back sorted, loudest first.
    if (sounds.size() <= limit) return;
    // A heap of the loudest so far whose top is the quietest of them.
    const auto heapEnd = sounds.begin() + std::ptrdiff_t(limit);
    std::make_heap(sounds.begin(), heapEnd, louderThan);
    for (auto it = heapEnd; it != sounds.end(); ++it) {
        // With a limit of 2 and gains 0.5, 0.2, 0.9, the top is 0.2; 0.9 replaces it, leaving 0.9
        // and 0.5.
        if (louderThan(*it, sounds.front())) {
            std::pop_heap(sounds.begin(), heapEnd, louderThan);
            *(heapEnd - 1) = *it;
            std::push_heap(sounds.begin(), heapEnd, louderThan);
        }
    }
    sounds.resize(limit);
    std::sort(sounds.begin(), sounds.end(), louderThan);
}

// A crackle with a known count goes by pops: 31 is as near to 22 as to 40 and gives class 0, while
// 32 gives class 1. Otherwise strength decides: 0.35 gives class 1.
int soundSizeClass(int32_t kind, float strength, int32_t count) {
    if (kind == 3 && count > 0) return nearestIndex(kCracklePopCounts, int(count));
    return nearestIndex(kClassStrengths, clampedStrength(strength));
}

uint32_t soundHash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

PanGains panGains(float pan) {
    // The squares of both gains add up to 1, so loudness holds across the pan range; the centre
    // gives 0.7071 each.
    const float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    const float theta = (p + 1.0f) * std::numbers::pi_v<float> / 4.0f;
    return {std::cos(theta), std::sin(theta)};
}

float masterVolume(const AudioSettings& settings) {
    return std::isfinite(settings.volume) ? std::clamp(settings.volume, 0.0f, 1.0f) : 0.0f;
}

void queueSoundEvents(AudioEngine::Impl& impl, std::span<const AudioEvent> events, const PanoramaLayout& layout) {
    if (events.empty() || !impl.enabled.load() || impl.deviceLost.load()) return;
    std::lock_guard lock(impl.queueMutex);
    for (const AudioEvent& event : events) {
        // Once the queue is full, the rest of the batch is dropped.
        if (impl.pending.size() >= kMaxPendingSounds) break;
        impl.pending.push_back(queuedSoundFromEvent(event, layout));
    }
}

// On true the voice is already claimed, so the caller must start it or release it. Every false
// return comes before the claim and leaves the voices unchanged.
bool planSoundStart(AudioEngine::Impl& impl, const ScheduledSound& scheduled, int64_t steadyNanoseconds,
                    VoiceStart& start) {
    const QueuedSound& sound = scheduled.sound;
    const float gain = eventGain(sound);
    if (gain < kMinGain) return false;
    const int kind = std::clamp(int(sound.kind), 0, kSoundKinds - 1);
    const float strength = clampedStrength(sound.strength);
    const int sizeClass = soundSizeClass(sound.kind, sound.strength, sound.count);
    const int variant = int(soundHash(sound.seed) & 3u);
    const std::vector<int16_t>& samples = impl.bank.at(kind, sizeClass, variant);
    if (samples.empty()) return false;
    bool wasBusy = false;
    const int voiceIndex = chooseVoice(impl, steadyNanoseconds, gain, wasBusy);
    if (voiceIndex < 0) return false;

    impl.voiceSerial += 1;
    // Skips 0 when the counter wraps, because 0 marks a free voice.
    if (impl.voiceSerial == 0) impl.voiceSerial = 1;
    VoiceState& voice = impl.voices[std::size_t(voiceIndex)];
    voice.busyId.store(impl.voiceSerial, std::memory_order_release);
    voice.gain = gain;
    voice.startTime = steadyNanoseconds;

    // Maps 16 hash bits to 0.96 up to 1.04. Changing the seed first keeps the detune from
    // following the variant choice.
    const float jitter = float(soundHash(sound.seed ^ 0xA5A5A5A5u) & 0xFFFFu) * 1.2207217e-6f + 0.96f;
    // A sound stronger than its class plays lower and longer: strength 0.7 in class 0.5 gives
    // 2^-0.1, about 0.93.
    const float pitch = std::exp2((kClassStrengths[sizeClass] - strength) * 0.5f);
    const float ratio = std::clamp(pitch * jitter, 0.5f, 2.0f);
    voice.duration = double(samples.size()) / double(kSoundSampleRate) / double(ratio);

    start.voice = voiceIndex;
    start.serial = impl.voiceSerial;
    start.stopFirst = wasBusy;
    start.gain = gain;
    start.ratio = ratio;
    start.samples = samples;
    fillVoiceMix(impl, sound, start);
    return true;
}

void releaseVoice(VoiceState& voice, uint32_t serial) {
    uint32_t expected = serial;
    // Frees the voice only if it still carries this serial, so a late release for a replaced sound
    // cannot free its successor.
    voice.busyId.compare_exchange_strong(expected, 0u, std::memory_order_acq_rel);
}

void scheduleQueuedSounds(AudioEngine::Impl& impl, double now, int64_t steadyNanoseconds, VoiceStarter starter) {
    if (!impl.enabled.load() || impl.deviceLost.load()) return;
    takePendingSounds(impl);
    // A larger jump back in time makes the scheduled times stale. Clearing before scheduleWork
    // keeps the sounds just taken from the queue.
    if (now < impl.lastClock - kClockJumpBack) impl.scheduled.clear();
    impl.lastClock = now;
    scheduleWork(impl);
    collectDueSounds(impl, now);
    keepLoudest(impl.due, kMaxSoundsPerFrame);
    for (const ScheduledSound& sound : impl.due) {
        VoiceStart start;
        if (!planSoundStart(impl, sound, steadyNanoseconds, start)) continue;
        // Without this release a failed start would leave the voice marked busy.
        if (!starter.start(starter.context, start)) releaseVoice(impl.voices[std::size_t(start.voice)], start.serial);
    }
}

} // namespace vl
