#pragma once
// The table of short mono sounds the show plays: 7 kinds × 3 size classes ×
// 4 variants, synthesized once from fixed seeds (nothing is loaded from
// files), so the bank is the same on every run.

#include "show/pcg32.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vl {

constexpr int kSoundKinds = 7;    // the kinds of AudioEvent
constexpr int kSizeClasses = 3;
constexpr int kSoundVariants = 4;
constexpr int kSoundCount = kSoundKinds * kSizeClasses * kSoundVariants;
constexpr int kSoundSampleRate = 48000;

// Reference strength of each size class, and the pop count of each crackle class.
constexpr float kClassStrengths[kSizeClasses] = {0.15f, 0.5f, 0.85f};
constexpr int kCracklePopCounts[kSizeClasses] = {22, 40, 57};

struct SoundBank {
    std::array<std::vector<int16_t>, kSoundCount> sounds; // empty until rendered

    static std::size_t index(int kind, int sizeClass, int variant) {
        return std::size_t((kind * kSizeClasses + sizeClass) * kSoundVariants + variant);
    }
    const std::vector<int16_t>& at(int kind, int sizeClass, int variant) const {
        return sounds[index(kind, sizeClass, variant)];
    }
};

// Renders all sounds in bank order into `bank`, checking `stopRequested` before
// each; returns false (bank partly filled) when asked to stop. Any thread.
bool renderSoundBank(SoundBank& bank, const std::atomic<bool>& stopRequested);

// One finished sound of the bank.
std::vector<int16_t> synthesizeSound(int kind, int sizeClass, int variant);

// The seeded generator of one sound.
Pcg32 soundGenerator(int kind, int sizeClass, int variant);

// The recipe of one sound before finishing, as float samples at 48000 Hz.
std::vector<float> renderRecipe(int kind, int sizeClass, Pcg32& generator);

// A zeroed buffer of max(seconds, 0.01) × rate samples (truncated).
std::vector<float> makeSampleBuffer(float seconds, float rate);

// Adds `taps` delayed, low-passed and smoothed copies of the first 0.35 s.
void addEchoTaps(std::vector<float>& buffer, Pcg32& generator, int taps, float maxDelay, float minGain,
                 float maxGain, float cutoff, float rate);

// DC block, fade out, trim and normalise to a 0.95 peak, then 16-bit samples.
std::vector<int16_t> finishSound(std::vector<float> samples);

} // namespace vl
