/*
 * Computes biquad coefficients for a given frequency and rate, leaving the filter's running state
 * alone so that a recipe can sweep a filter while it sounds.
 */
#include "audio/sound_filters.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vl {
namespace {

constexpr float kLowPassAlpha = 0.7072136f; // 1 / (2 Q), Q 0.707
constexpr float kBandPassAlpha = 0.083333336f; // 1 / (2 Q), Q 6

// The upper limit keeps the angle at or below 0.9 π, so its sine, and with it alpha, stays
// positive and the filter stable.
float clampedOmega(float frequency, float rate) {
    const float f = std::clamp(frequency, 10.0f, 0.45f * rate);
    return 2.0f * std::numbers::pi_v<float> * f / rate;
}

} // namespace

void lowPassBiquad(Biquad& filter, float cutoff, float rate) {
    const float w = clampedOmega(cutoff, rate);
    const float cosW = std::cos(w);
    const float alpha = std::sin(w) * kLowPassAlpha;
    const float norm = 1.0f + alpha;
    filter.b0 = (1.0f - cosW) / 2.0f / norm;
    filter.b1 = (1.0f - cosW) / norm;
    filter.b2 = filter.b0;
    filter.a1 = -2.0f * cosW / norm;
    filter.a2 = (1.0f - alpha) / norm;
}

void bandPassBiquad(Biquad& filter, float centre, float rate) {
    const float w = clampedOmega(centre, rate);
    const float cosW = std::cos(w);
    const float alpha = std::sin(w) * kBandPassAlpha;
    const float norm = 1.0f + alpha;
    // With b1 = 0 and b2 = -b0 the response is zero at 0 Hz and at half the rate.
    filter.b0 = alpha / norm;
    filter.b1 = 0.0f;
    filter.b2 = -filter.b0;
    filter.a1 = -2.0f * cosW / norm;
    filter.a2 = (1.0f - alpha) / norm;
}

} // namespace vl
