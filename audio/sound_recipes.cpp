// The seven sound recipes. Every component is summed into one float buffer;
// draws come from the sound's own generator in a fixed order per sample, so
// reordering a line here changes the bank.

#include "audio/sound_bank.h"
#include "audio/sound_filters.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vl {
namespace {

constexpr float kRate = float(kSoundSampleRate);
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;
// At 48000 Hz this is 1500 updates a second, which spares a sine and cosine per sample.
constexpr std::size_t kSweepInterval = 32; // samples between swept-filter updates

// Keeps the top 24 bits, which a float holds exactly, and maps them to -1 up to just below 1. Each
// call uses one draw.
float noise(Pcg32& g) { return float(nextUint(g) >> 8u) * (1.0f / 8388608.0f) - 1.0f; }

// Linear attack: 0 at s = 0, and 1 from s = `attack` on.
float ramp(float s, float attack) { return std::min(1.0f, s / attack); }

// A value wandering between random targets with a raised-cosine blend.
struct Glide {
    // `phase` runs from 0 to 1 between `start` and `target`; `step` is its advance per sample.
    float phase = 0, step = 0, start = 0, target = 0;
};

// Uses two draws. `rateHz` is the number of targets per second: 100/3 Hz gives a new one every
// 1440 samples. It must stay below the sample rate, as nextGlide subtracts only one wrap.
Glide makeGlide(Pcg32& g, float rateHz) {
    Glide glide;
    glide.step = rateHz / kRate;
    glide.start = noise(g);
    glide.target = noise(g);
    return glide;
}

// Advances one sample (drawing a new target on a wrap) and returns a + b × value.
float nextGlide(Glide& glide, Pcg32& g, float a, float b) {
    glide.phase += glide.step;
    if (glide.phase >= 1.0f) {
        glide.phase -= 1.0f;
        // The old target becomes the new start, so the value does not jump at a wrap. Only a wrap
        // uses a draw, which is why the place of this call among the noise draws matters.
        glide.start = glide.target;
        glide.target = noise(g);
    }
    const float blend = (1.0f - std::cos(kPi * glide.phase)) / 2.0f;
    return a + b * (glide.start + (glide.target - glide.start) * blend);
}

// A sine oscillator whose phase is advanced by the caller's frequency.
struct Oscillator {
    float phase = 0;
    // Returns the sine before advancing, so the first sample is 0. Adding up the phase lets the
    // frequency sweep without clicks; the single subtraction is enough for frequencies below the
    // sample rate.
    float next(float frequency) {
        const float value = std::sin(phase);
        phase += kTwoPi / kRate * frequency;
        if (phase >= kTwoPi) phase -= kTwoPi;
        return value;
    }
};

float sampleTime(std::size_t i) { return float(i) / kRate; }

// A falling low thump, a short rumble and a delayed hiss. A larger `t` makes it longer and deeper:
// t = 0.5 gives 1.9 s and a base pitch starting from 76.5 Hz.
std::vector<float> launchSound(float t, Pcg32& g) {
    std::vector<float> out = makeSampleBuffer(1.6f + 0.6f * t, kRate);
    const float f0 = 99.0f - 45.0f * t + randomUnit(g) * (22.0f - 10.0f * t);
    const float hissCutoff = 5000.0f + 2000.0f * randomUnit(g);
    Glide glide = makeGlide(g, 100.0f / 3.0f);
    Biquad rumbleLp = makeLowPass(400.0f, kRate);
    Biquad hissHp = makeLowPass(1800.0f, kRate);
    Biquad hissLp = makeLowPass(hissCutoff, kRate);
    Oscillator thump;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float s = sampleTime(i);
        const float na = noise(g);
        const float nb = noise(g);
        const float wander = nextGlide(glide, g, 0.8f, 0.2f);
        const float thumpEnv = std::exp(-s / (0.05f + 0.05f * t)) * ramp(s, 0.003f);
        // The pitch starts at 1.5 × f0 and settles towards f0 with a time constant of 20 ms.
        const float thumpValue = thump.next(f0 * (1.0f + 0.5f * std::exp(-50.0f * s))) * thumpEnv;
        const float rumble = runBiquad(rumbleLp, na) * std::exp(-25.0f * s) * 0.6f;
        // The hiss is silent for the first 20 ms, then rises over 50 ms while it decays: at s =
        // 0.045 the rise factor is 0.5.
        const float hissEnv = s <= 0.02f ? 0.0f
                                         : std::exp(-(s - 0.02f) / (0.35f + 0.25f * t)) *
                                               std::min(1.0f, (s - 0.02f) / 0.05f);
        // `hissHp` is built as a low-pass; subtracting its output from the noise leaves the part
        // above about 1800 Hz.
        const float hiss = runBiquad(hissLp, nb - runBiquad(hissHp, nb)) * wander * 0.14f * hissEnv;
        out[i] += thumpValue + rumble + hiss;
    }
    return out;
}

// The noise body of a burst or report: two low-passes swept from `from` down to `to`.
struct SweptBody {
    Biquad first, second;
    float from = 0, to = 0, speed = 0, secondRatio = 1;
    // Must be called with `i` counting up from 0: the call at i = 0 sets the coefficients, and
    // default filters would pass the noise unchanged. Updates keep the filter state, so the sweep
    // runs on smoothly.
    float run(std::size_t i, float s, float x) {
        if (i % kSweepInterval == 0) {
            const float f = to + (from - to) * std::exp(-speed * s);
            lowPassBiquad(first, f, kRate);
            lowPassBiquad(second, secondRatio * f, kRate);
        }
        return runBiquad(second, runBiquad(first, x));
    }
};

// Swept noise body, sine boom and slow rumble, plus one echo. At t = 0.5 it lasts 2.4 s and the
// body's sweep ends near 210 Hz; larger classes sit lower and last longer.
std::vector<float> burstSound(float t, Pcg32& g) {
    std::vector<float> out = makeSampleBuffer(1.3f + 2.2f * t, kRate);
    SweptBody body;
    body.from = 2040.0f - 1275.0f * t + randomUnit(g) * (720.0f - 450.0f * t);
    body.to = 300.0f - 180.0f * t;
    body.speed = 12.5f;
    body.secondRatio = 1.2f;
    const float boomFrequency = 63.0f - 27.0f * t + randomUnit(g) * (14.0f - 6.0f * t);
    const float rumbleCutoff = 221.0f - 136.0f * t + randomUnit(g) * (78.0f - 48.0f * t);
    const float glideRate = 1.0f / (0.07f * (1.0f + randomUnit(g)));
    Glide glide = makeGlide(g, glideRate);
    Biquad rumbleA = makeLowPass(rumbleCutoff, kRate);
    // Copied before any sample has run, so both stages start from zero state with the same cutoff,
    // and the pair rolls off twice as steeply as one.
    Biquad rumbleB = rumbleA;
    // exp(-2.3) is about 0.1, so the rumble's decay reaches a tenth after 0.5 + t seconds: 1 s at
    // t = 0.5.
    const float tau = (0.5f + t) / 2.3f;
    Oscillator boom;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float s = sampleTime(i);
        const float na = noise(g);
        const float wander = nextGlide(glide, g, 0.65f, 0.35f);
        const float nb = noise(g);
        const float bodyValue = body.run(i, s, na) * std::exp(-s / (0.12f + 0.2f * t)) * 2.2f * ramp(s, 0.0015f);
        const float boomValue = boom.next(boomFrequency * (1.0f + 0.8f * std::exp(-33.333f * s))) * 0.8f *
                                ramp(s, 0.0015f) * std::exp(-s / (0.08f + 0.1f * t));
        // Equals exp(-s / tau) × (1 - exp(-20 s)): zero at the start, rising with a 50 ms time
        // constant, so the rumble follows the initial bang.
        const float swell = std::exp(-s / tau) - std::exp(-s / tau - 20.0f * s);
        const float rumble = runBiquad(rumbleB, runBiquad(rumbleA, nb)) * 1.6f * wander * swell;
        out[i] += bodyValue + boomValue + rumble;
    }
    // Comes after the loop, since it copies the finished start of the sound. The buffer does not
    // grow: the smallest burst lasts 1.63 s, so an echo delayed by 1.5 s keeps only its first 0.13
    // s.
    addEchoTaps(out, g, 1, 1.5f, 0.1f, 0.2f, 500.0f - 200.0f * t, kRate);
    return out;
}

// Like burstSound, but with a sharp crack in front, a brighter and faster sweep, a longer rumble
// and two echoes.
std::vector<float> reportSound(float t, Pcg32& g) {
    std::vector<float> out = makeSampleBuffer(2.825f + 1.575f * t, kRate);
    SweptBody body;
    body.from = 3600.0f + 800.0f * randomUnit(g);
    body.to = 400.0f - 150.0f * t;
    body.speed = 20.0f;
    body.secondRatio = 1.3f;
    const float rumbleCutoff = 198.0f - 90.0f * t + randomUnit(g) * (44.0f - 20.0f * t);
    const float boomFrequency = 54.0f - 18.0f * t + randomUnit(g) * (12.0f - 4.0f * t);
    const float glideRate = 1.0f / (0.06f * (1.0f + randomUnit(g)));
    Glide glide = makeGlide(g, glideRate);
    const float spike = 0.0012f + 0.0008f * t;
    Biquad rumbleA = makeLowPass(rumbleCutoff, kRate);
    Biquad rumbleB = rumbleA;
    const float tau = (1.25f + 0.75f * t) / 2.3f;
    Oscillator boom;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float s = sampleTime(i);
        const float crackDraw = randomUnit(g);
        const float na = noise(g);
        const float wander = nextGlide(glide, g, 0.6f, 0.4f);
        const float nb = noise(g);
        // The draw is recentred to the range -0.9 to 0.9 and dies away with a time constant of 4
        // ms. It has no attack ramp, so the sound starts at full force.
        float crack = std::exp(-250.0f * s) * (1.8f * crackDraw - 0.9f);
        // Adds a one-sided click falling linearly from 1 to 0, over 1.6 ms at t = 0.5.
        if (s < spike) crack += 1.0f - s / spike;
        const float bodyValue = body.run(i, s, na) * 2.0f * std::exp(-s / (0.18f + 0.1f * t)) * ramp(s, 0.0008f);
        const float boomValue = 0.7f * boom.next(boomFrequency * (1.0f + std::exp(-50.0f * s))) *
                                std::exp(-s / (0.12f + 0.08f * t));
        const float swell = std::exp(-s / tau) - std::exp(-s / tau - 25.0f * s);
        const float rumble = runBiquad(rumbleB, runBiquad(rumbleA, nb)) * 1.4f * wander * swell;
        out[i] += crack + bodyValue + boomValue + rumble;
    }
    // The shortest report lasts about 3.06 s, so even a 0.35 s echo delayed by 2.2 s fits whole.
    addEchoTaps(out, g, 2, 2.2f, 0.12f, 0.28f, 700.0f, kRate);
    return out;
}

std::vector<float> crackleSound(float t, int popCount, Pcg32& g) {
    // A count below 1 falls back to 30, which also keeps the division by `pops` valid.
    const int pops = popCount < 1 ? 30 : std::min(popCount, 2000);
    const float spread = std::clamp(0.4f + 0.8f * t, 0.4f, 1.2f);
    std::vector<float> out = makeSampleBuffer(spread + 0.06f, kRate);
    const float spacing = spread / float(pops);
    for (int p = 0; p < pops; ++p) {
        // Each pop starts within the first 60 % of its own slot, so starts stay in order. At t =
        // 0.5 with 40 pops a slot is 20 ms and starts are at least 8 ms apart.
        const float start = (float(p) + 0.6f * randomUnit(g)) * spacing;
        const float amplitude = 0.35f + 0.65f * randomUnit(g);
        const float u = randomUnit(g);
        // `u` sets both length and decay, so a pop always spans about six time constants: 4.8 ms
        // with 0.8 ms, up to 15 ms with 2.5 ms. It has faded to about 0.25 % where it is cut.
        const auto length = std::size_t(230.4f + 489.6f * u);
        const float decay = 0.0008f + 0.0017f * u;
        const float polarity = randomUnit(g) >= 0.5f ? 1.0f : -1.0f;
        const float toneMix = 0.5f * randomUnit(g);
        const float omega = kTwoPi * (300.0f + 600.0f * randomUnit(g)) / kRate;
        const auto first = std::size_t(start * kRate);
        for (std::size_t j = 0; j <= length && first + j < out.size(); ++j) {
            // The first sample is a full click of either sign and uses no draw; the later ones use
            // one each.
            const float x = j == 0 ? polarity : noise(g);
            const float jf = float(j);
            out[first + j] += (std::sin(omega * jf) * toneMix + x) * std::exp(-jf / kRate / decay) * amplitude;
        }
    }
    return out;
}

std::vector<float> whistleSound(float t, Pcg32& g) {
    const float length = 1.5f + t;
    std::vector<float> out = makeSampleBuffer(length, kRate);
    Biquad air = makeLowPass(7000.0f, kRate);
    const float low = 700.0f - 140.0f * t + randomUnit(g) * (300.0f - 60.0f * t);
    const float high = 2200.0f - 440.0f * t + randomUnit(g) * (1000.0f - 200.0f * t);
    const float vibratoRate = 14.0f + 8.0f * randomUnit(g);
    Glide pitchGlide = makeGlide(g, 20.0f);
    Glide levelGlide = makeGlide(g, 12.5f);
    Biquad band;
    float phase = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float s = sampleTime(i);
        const float pitchWander = nextGlide(pitchGlide, g, 0.0f, 0.004f);
        const float n = noise(g);
        const float level = nextGlide(levelGlide, g, 0.85f, 0.15f);
        const float x = s / length;
        // The pitch curve rises to 1 at x = 0.8, where both halves meet, then sinks to 0.75 at the
        // end of the sound.
        const float shape = x < 0.8f ? std::sin(x * 5.0f * kPi / 8.0f) : 1.0f - (2.5f * x - 2.0f) * (2.5f * x - 2.0f);
        const float frequency =
            (low + (high - low) * shape) * (1.0f + 0.01f * std::sin(kTwoPi * vibratoRate * s) + pitchWander);
        phase += kTwoPi * frequency / kRate;
        if (phase >= kTwoPi) phase -= kTwoPi;
        // The overtones are whole multiples of one phase, so they stay continuous when it wraps by
        // 2 π.
        const float tone = std::sin(phase) + 0.25f * std::sin(2.0f * phase) + 0.1f * std::sin(3.0f * phase);
        // The band-pass follows the momentary pitch. The update at i = 0 is needed to turn the
        // default pass-through filter into a band-pass.
        if (i % kSweepInterval == 0) bandPassBiquad(band, frequency, kRate);
        const float hiss = runBiquad(band, n) * 2.5f + runBiquad(air, n) * 0.08f;
        // Rises over 80 ms and falls to 0 over the last 0.15 s, with the level wandering between
        // 0.7 and 1 in between.
        const float envelope = std::max(0.0f, std::min(1.0f, (length - s) / 0.15f) * ramp(s, 0.08f) * level);
        out[i] += (tone * 0.55f + hiss) * envelope;
    }
    return out;
}

// Has the same 0.45 s buffer in every class; `t` only lowers the tone. Snap and fizz share one
// noise draw per sample, so giving each its own would change the rest of the sound.
std::vector<float> popSound(float t, Pcg32& g) {
    std::vector<float> out = makeSampleBuffer(0.45f, kRate);
    const float frequency = 153.0f - 51.0f * t + randomUnit(g) * (54.0f - 18.0f * t);
    Biquad snapLp = makeLowPass(2000.0f + 1200.0f * randomUnit(g), kRate);
    Biquad fizzLp = makeLowPass(2500.0f, kRate);
    Oscillator tone;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float s = sampleTime(i);
        const float n = noise(g);
        const float toneValue =
            tone.next(frequency * (1.0f + 0.6f * std::exp(-100.0f * s))) * std::exp(-40.0f * s) * ramp(s, 0.001f);
        const float snap = runBiquad(snapLp, n) * std::exp(-166.67f * s) * 1.5f;
        const float fizz = (n - runBiquad(fizzLp, n)) * std::exp(-8.3333f * s) * 0.05f * ramp(s, 0.02f);
        out[i] += toneValue + snap + fizz;
    }
    return out;
}

std::vector<float> groundStartSound(float t, Pcg32& g) {
    std::vector<float> out = makeSampleBuffer(1.4f + 0.4f * t, kRate);
    Biquad thudA = makeLowPass(250.0f, kRate);
    Biquad thudB = makeLowPass(300.0f, kRate);
    Biquad hissLp = makeLowPass(2000.0f, kRate);
    const float frequency = 49.5f - 18.0f * t + randomUnit(g) * (11.0f - 4.0f * t);
    Oscillator tone;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float s = sampleTime(i);
        const float n = noise(g);
        const float toneValue = tone.next(frequency * (1.0f + 0.6f * std::exp(-33.333f * s))) *
                                std::exp(-s / (0.15f + 0.1f * t)) * ramp(s, 0.004f);
        const float thud = runBiquad(thudB, runBiquad(thudA, n)) * std::exp(-10.0f * s) * 1.8f * ramp(s, 0.004f);
        float hiss = 0.0f;
        // The hiss fades in between 30 and 60 ms. Its filter first runs here, from zero state,
        // while the noise is drawn from the start.
        if (s > 0.03f) {
            hiss = (n - runBiquad(hissLp, n)) * std::exp(-2.5f * (s - 0.03f)) * 0.08f *
                   std::min(1.0f, (s - 0.03f) / 0.03f);
        }
        out[i] += toneValue + thud + hiss;
    }
    return out;
}

} // namespace

// `sizeClass` must be 0 to 2, as it indexes the tables unchecked. Any kind outside 0 to 5 gives
// the ground start sound.
std::vector<float> renderRecipe(int kind, int sizeClass, Pcg32& generator) {
    const float t = kClassStrengths[sizeClass];
    switch (kind) {
    case 0: return launchSound(t, generator);
    case 1: return burstSound(t, generator);
    case 2: return reportSound(t, generator);
    case 3: return crackleSound(t, kCracklePopCounts[sizeClass], generator);
    case 4: return whistleSound(t, generator);
    case 5: return popSound(t, generator);
    default: return groundStartSound(t, generator);
    }
}

} // namespace vl
