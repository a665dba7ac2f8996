/*
 * Turns a temperature into linear RGB of luminance 1: a curve fit gives sRGB channels, which are
 * made linear, kept above zero and then divided by their luminance.
 */
#include "show/black_body.h"

#include <algorithm>
#include <cmath>

namespace vl {
namespace {

float srgbToLinear(float c) {
    return c <= 0.04045f ? c * 0.07739938f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float toLinearChannel(float srgb) {
    return std::max(srgbToLinear(std::clamp(srgb, 0.0f, 1.0f)), 0.0001f);
}

} // namespace

Vec3 blackBodyColor(float kelvin) {
    // The usual curve fit of black-body colour in sRGB, in hundreds of kelvin.
    const float t = std::clamp(kelvin, 1000.0f, 12000.0f) / 100.0f;
    float r, g, b;
    if (t <= 66.0f) {
        r = 1.0f;
        g = 0.39008161f * std::log(t) - 0.63184148f;
        // The fit reaches zero near t = 19, and at t = 10 the logarithm would have no finite
        // value.
        b = t <= 19.0f ? 0.0f : 0.54320681f * std::log(t - 10.0f) - 1.19625413f;
    } else {
        r = 1.29293632f * std::pow(t - 60.0f, -0.13320476f);
        g = 1.12989092f * std::pow(t - 60.0f, -0.07551485f);
        b = 1.0f;
    }
    const Vec3 linear{toLinearChannel(r), toLinearChannel(g), toLinearChannel(b)};
    const float luminance = 0.2126f * linear.x + 0.7152f * linear.y + 0.0722f * linear.z;
    // Red or blue is 1 on either branch, so the luminance never nears zero.
    return linear * (1.0f / luminance);
}

} // namespace vl
