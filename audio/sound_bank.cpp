/*
 * Turns a kind, size class and variant into finished 16-bit samples, and fills the whole bank that
 * way. synthesizeSound seeds a generator, lets renderRecipe draw the raw float sound from it, and
 * hands the buffer to finishSound for levelling and conversion. makeSampleBuffer and addEchoTaps
 * are building blocks for the recipes. No state outlives a call, so a sound depends on its three
 * indices alone, not on the rendering order.
 */
#include "audio/sound_bank.h"

#include "audio/sound_filters.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vl {
namespace {

constexpr float kDcBlockPole = 0.997382f;
constexpr std::size_t kFadeSamples = 240;
constexpr float kTrimThreshold = 0.0003f;
constexpr std::size_t kTrimTail = 480; // 10 ms kept after the last audible sample
constexpr float kPeak = 0.95f;

// One-pole high-pass with its corner near 20 Hz at 48000 Hz. NaN and infinity become 0 first;
// otherwise they would stay in `previousOut` and spoil every later sample.
void blockDc(std::vector<float>& samples) {
    float previousIn = 0.0f;
    float previousOut = 0.0f;
    for (float& sample : samples) {
        const float x = std::isfinite(sample) ? sample : 0.0f;
        const float y = x - previousIn + kDcBlockPole * previousOut;
        previousIn = x;
        previousOut = y;
        sample = y;
    }
}

// The last sample is multiplied by 0 and earlier ones by a rising ramp, 5 ms long at 48000 Hz. A
// shorter buffer fades over its whole length.
void fadeOut(std::vector<float>& samples) {
    const std::size_t fade = std::min(kFadeSamples, samples.size());
    for (std::size_t l = 0; l < fade; ++l) {
        samples[samples.size() - 1 - l] *= float(l) / float(fade);
    }
}

float peakOf(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float sample : samples) peak = std::max(peak, std::fabs(sample));
    return peak;
}

// Needs a peak above 0, since it divides by it. The peak sample itself passes the threshold, so
// `last` is always found; last = 1000 cuts a longer buffer to 1481 samples.
void trimAndNormalise(std::vector<float>& samples, float peak) {
    std::size_t last = 0;
    for (std::size_t i = samples.size(); i-- > 0;) {
        if (std::fabs(samples[i]) >= kTrimThreshold * peak) {
            last = i;
            break;
        }
    }
    samples.resize(std::min(samples.size(), last + 1 + kTrimTail));
    const float scale = kPeak / peak;
    for (float& sample : samples) sample *= scale;
}

} // namespace

std::vector<float> makeSampleBuffer(float seconds, float rate) {
    return std::vector<float>(std::size_t(std::max(seconds, 0.01f) * rate), 0.0f);
}

void addEchoTaps(std::vector<float>& buffer, Pcg32& generator, int taps, float maxDelay, float minGain,
                 float maxGain, float cutoff, float rate) {
    const std::size_t dryLength = std::min(buffer.size(), std::size_t(0.35f * rate));
    // The taps read this copy, so an echo is never fed back into a later echo while the buffer is
    // being written.
    const std::vector<float> dry(buffer.begin(), buffer.begin() + std::ptrdiff_t(dryLength));
    for (int tap = 0; tap < taps; ++tap) {
        const auto delay = std::size_t((0.5f + randomUnit(generator) * (maxDelay - 0.5f)) * rate);
        const float gain = minGain + randomUnit(generator) * (maxGain - minGain);
        const float smoothing = std::max(1.0f, 40.0f + 50.0f * randomUnit(generator));
        const float a = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * smoothing / rate);
        Biquad first = makeLowPass(cutoff, rate);
        Biquad second = makeLowPass(1.3f * cutoff, rate);
        float smoothed = 0.0f;
        for (std::size_t j = 0; j < dryLength && delay + j < buffer.size(); ++j) {
            const float y = runBiquad(second, runBiquad(first, dry[j]));
            smoothed += (y - smoothed) * a;
            const float onset = 1.0f - std::exp(-50.0f * float(j) / rate);
            buffer[delay + j] += (1.6f * smoothed + 0.6f * y) * onset * gain;
        }
    }
}

std::vector<int16_t> finishSound(std::vector<float> samples) {
    blockDc(samples);
    fadeOut(samples);
    // Measured after the DC block and the fade, as both change the level. A silent buffer keeps
    // its length and skips the division.
    const float peak = peakOf(samples);
    if (peak > 0.0f) trimAndNormalise(samples, peak);
    std::vector<int16_t> stored(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        stored[i] = int16_t(std::lroundf(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    }
    return stored;
}

Pcg32 soundGenerator(int kind, int sizeClass, int variant) {
    // The largest variant step, 3 × 7919 = 23757, stays below one class step of 104729, so no two
    // pairs share a `q`.
    const uint32_t q = uint32_t(variant) * 7919u + 0x5EED0000u + uint32_t(sizeClass) * 104729u;
    const uint64_t start = (uint64_t(q) * 0x9E3779B97F4A7C15ull) ^ 0x853C49E6748FEA9Bull;
    return seedPcg32(start, uint64_t(kind) + 1);
}

std::vector<int16_t> synthesizeSound(int kind, int sizeClass, int variant) {
    Pcg32 generator = soundGenerator(kind, sizeClass, variant);
    return finishSound(renderRecipe(kind, sizeClass, generator));
}

bool renderSoundBank(SoundBank& bank, const std::atomic<bool>& stopRequested) {
    for (int kind = 0; kind < kSoundKinds; ++kind) {
        for (int sizeClass = 0; sizeClass < kSizeClasses; ++sizeClass) {
            for (int variant = 0; variant < kSoundVariants; ++variant) {
                if (stopRequested.load(std::memory_order_acquire)) return false;
                bank.sounds[SoundBank::index(kind, sizeClass, variant)] =
                    synthesizeSound(kind, sizeClass, variant);
            }
        }
    }
    return true;
}

} // namespace vl
