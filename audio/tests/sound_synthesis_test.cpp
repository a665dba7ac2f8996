/*
 * Checks the synthesis from its parts up to the whole bank. The filters are probed with sines and
 * judged by the amplitude that comes out, and the finishing and echo steps run on small buffers
 * whose content is known beforehand. The last test renders the complete bank and compares some of
 * its sounds with ones synthesised singly. Everything runs on the calling thread, and fixed seeds
 * make the results repeatable.
 */
#include "audio/sound_bank.h"
#include "audio/sound_filters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vl {
namespace {

constexpr float kRate = 48000.0f;

// Steady-state amplitude of a unit sine after the filter.
float sineGain(Biquad filter, float frequency) {
    float peak = 0.0f;
    // The first second is ignored so that the filter's start-up transient has died away. The 0.2 s
    // measured after it hold 20 periods of the lowest probe, 100 Hz. The filter is passed by
    // value, so the caller's state stays untouched.
    const int settle = 48000, measure = 9600;
    for (int i = 0; i < settle + measure; ++i) {
        const float y = runBiquad(filter, std::sin(2.0f * std::numbers::pi_v<float> * frequency * float(i) / kRate));
        if (i >= settle) peak = std::max(peak, std::fabs(y));
    }
    return peak;
}

TEST(SoundFilters, LowPassAndBandPassShapeTheSpectrum) {
    struct Case {
        bool bandPass;
        float setting, probe, minGain, maxGain;
    };
    // One octave off the centre, a band-pass with Q 6 passes about 1 / sqrt(1 + (6 × 1.5)²) =
    // 0.11, hence the limit of 0.15. A decade above the cutoff the low-pass is near 0.01.
    const Case cases[] = {
        {false, 1000, 100, 0.98f, 1.02f},    // pass band
        {false, 1000, 1000, 0.68f, 0.73f},   // -3 dB at the cutoff (Q 0.707)
        {false, 1000, 10000, 0.0f, 0.015f},  // two poles: -40 dB a decade
        {true, 2000, 2000, 0.97f, 1.01f},    // 0 dB at the centre
        {true, 2000, 1000, 0.0f, 0.15f},     // Q 6 is narrow
        {true, 2000, 4000, 0.0f, 0.15f},
    };
    for (const Case& c : cases) {
        Biquad filter;
        if (c.bandPass) bandPassBiquad(filter, c.setting, kRate);
        else lowPassBiquad(filter, c.setting, kRate);
        const float gain = sineGain(filter, c.probe);
        EXPECT_GE(gain, c.minGain) << c.setting << " Hz filter, " << c.probe << " Hz probe";
        EXPECT_LE(gain, c.maxGain) << c.setting << " Hz filter, " << c.probe << " Hz probe";
    }
}

TEST(SoundFilters, CutoffIsClampedToTheUsableRange) {
    // The usable range is 10 Hz to 0.45 of the rate, 21600 Hz. Settings outside it must give the
    // same coefficients as the limit itself, so exact comparison is right here.
    const Biquad tooHigh = makeLowPass(50000.0f, kRate), top = makeLowPass(21600.0f, kRate);
    const Biquad tooLow = makeLowPass(-5.0f, kRate), bottom = makeLowPass(10.0f, kRate);
    EXPECT_EQ(tooHigh.b0, top.b0);
    EXPECT_EQ(tooHigh.a1, top.a1);
    EXPECT_EQ(tooLow.b0, bottom.b0);
    EXPECT_EQ(tooLow.a2, bottom.a2);
    EXPECT_TRUE(std::isfinite(tooHigh.a2));
}

TEST(SoundSynthesis, SampleBufferLengths) {
    // Zero and negative lengths still yield 480 samples, a hundredth of a second, so later steps
    // do not meet an empty buffer.
    const std::pair<float, std::size_t> cases[] = {{1.0f, 48000}, {0.45f, 21600}, {0.0f, 480}, {-3.0f, 480}};
    for (const auto& [seconds, samples] : cases) {
        EXPECT_EQ(makeSampleBuffer(seconds, kRate).size(), samples) << seconds;
    }
}

TEST(SoundSynthesis, SilenceIsStoredAsZerosWithoutTrim) {
    // Silence has a peak of 0, which offers no level to normalise to or to trim against; the
    // length must come back unchanged.
    const std::vector<int16_t> stored = finishSound(std::vector<float>(4800, 0.0f));
    ASSERT_EQ(stored.size(), 4800u);
    for (int16_t s : stored) ASSERT_EQ(s, 0);
}

TEST(SoundSynthesis, FinishingNormalisesFadesAndDropsNonFiniteSamples) {
    std::vector<float> tone(24000);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 3.0f * std::sin(0.05f * float(i));
    // An infinite sample that counted towards the peak would scale the rest down to nothing, so
    // the full peak below shows that both bad samples were left out of it.
    tone[100] = NAN;
    tone[200] = INFINITY;
    const std::vector<int16_t> stored = finishSound(tone);
    ASSERT_EQ(stored.size(), tone.size()); // loud to the end: nothing to trim
    int peak = 0;
    for (int16_t s : stored) peak = std::max(peak, std::abs(int(s)));
    EXPECT_EQ(peak, 31129); // 0.95 of full scale
    // The fade at the end reaches exactly zero, so playback does not stop with a click.
    EXPECT_EQ(stored.back(), 0);
}

TEST(SoundSynthesis, QuietTailIsTrimmed) {
    std::vector<float> sound(48000, 0.0f);
    for (std::size_t i = 0; i < 2400; ++i) sound[i] = std::sin(0.3f * float(i));
    const std::vector<int16_t> stored = finishSound(sound);
    // The tone lasts 2400 samples, and at least 480 more, 10 ms, must remain after it so that the
    // cut does not bite into the sound.
    EXPECT_GE(stored.size(), 2400u + 480u);
    EXPECT_LT(stored.size(), sound.size() / 2);
}

TEST(SoundSynthesis, EchoTapsAddDelayedCopiesOnly) {
    // The tone fills only the first 0.1 s of the two seconds. From 0.5 s on the dry buffer is
    // zero, so whatever the second loop finds there is echo alone.
    std::vector<float> buffer(int(2.0f * kRate), 0.0f);
    for (int i = 0; i < 4800; ++i) buffer[std::size_t(i)] = std::sin(0.02f * float(i));
    const std::vector<float> dry = buffer;
    Pcg32 generator = seedPcg32(7, 1);
    addEchoTaps(buffer, generator, 1, 1.5f, 0.1f, 0.2f, 500.0f, kRate);
    // Nothing changes before the shortest possible delay of 0.5 s.
    for (std::size_t i = 0; i < std::size_t(0.5f * kRate); ++i) ASSERT_EQ(buffer[i], dry[i]) << i;
    float echo = 0.0f;
    for (std::size_t i = std::size_t(0.5f * kRate); i < buffer.size(); ++i) echo = std::max(echo, std::fabs(buffer[i]));
    EXPECT_GT(echo, 0.01f);
    EXPECT_LT(echo, 0.5f);
}

TEST(SoundSynthesis, StopRequestBeforeTheFirstSoundLeavesTheBankEmpty) {
    SoundBank bank;
    std::atomic<bool> stop{true};
    // The flag is already set when rendering begins; false tells the caller that the bank is not
    // usable.
    EXPECT_FALSE(renderSoundBank(bank, stop));
    for (const auto& sound : bank.sounds) EXPECT_TRUE(sound.empty());
}

// The whole bank once: every sound present, normalised, and reproducible.
TEST(SoundSynthesis, BankIsCompleteNormalisedAndReproducible) {
    SoundBank bank;
    std::atomic<bool> stop{false};
    ASSERT_TRUE(renderSoundBank(bank, stop));
    for (int kind = 0; kind < kSoundKinds; ++kind) {
        for (int c = 0; c < kSizeClasses; ++c) {
            for (int v = 0; v < kSoundVariants; ++v) {
                const std::vector<int16_t>& sound = bank.at(kind, c, v);
                ASSERT_GT(sound.size(), 4800u) << kind << c << v;
                // The length limits are 0.1 s and 4.5 s at 48 kHz; the peak is 0.95 × 32767,
                // rounded to 31129.
                ASSERT_LE(sound.size(), std::size_t(4.5 * 48000)) << kind << c << v;
                int peak = 0;
                for (int16_t s : sound) peak = std::max(peak, std::abs(int(s)));
                EXPECT_EQ(peak, 31129) << kind << c << v;
            }
        }
        // Variants differ; a second synthesis is identical sample for sample.
        EXPECT_NE(bank.at(kind, 1, 0), bank.at(kind, 1, 1)) << kind;
        // This sound is made by itself, outside the bank's run, so it matches only if no generator
        // or filter state carries over from the sounds rendered before it.
        EXPECT_EQ(synthesizeSound(kind, 2, 3), bank.at(kind, 2, 3)) << kind;
    }
}

} // namespace
} // namespace vl
