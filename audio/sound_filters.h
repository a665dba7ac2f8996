#pragma once
// Two-pole filters of the sound synthesis: cookbook low-pass and band-pass
// biquads run in transposed direct form II, in 32-bit floats so that every
// build renders the same samples.

namespace vl {

struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float z1 = 0, z2 = 0; // state, zero at the start
};

// Low-pass with Q 0.707; the cutoff is clamped to 10 .. 0.45 × rate. Keeps the state.
void lowPassBiquad(Biquad& filter, float cutoff, float rate);

// Band-pass with 0 dB peak gain and Q 6; the centre is clamped like the low-pass. Keeps the state.
void bandPassBiquad(Biquad& filter, float centre, float rate);

inline float runBiquad(Biquad& f, float x) {
    const float y = f.b0 * x + f.z1;
    f.z1 = f.b1 * x - f.a1 * y + f.z2;
    f.z2 = f.b2 * x - f.a2 * y;
    return y;
}

// A low-pass of fixed cutoff, state zero.
inline Biquad makeLowPass(float cutoff, float rate) {
    Biquad f;
    lowPassBiquad(f, cutoff, rate);
    return f;
}

} // namespace vl
