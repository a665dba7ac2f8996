#include "render/sky_background.h"

#include "render/output_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vl {
namespace {

constexpr uint32_t kViewWindow = 12; // seven floats from here
constexpr uint32_t kStars = 92;
constexpr uint32_t kHorizon = 112;
constexpr uint32_t kScenarioHash = 148;
constexpr uint32_t kGround = 152;
constexpr uint32_t kStarDensity = 176;
constexpr uint32_t kSilhouetteTangent = 1476;
constexpr uint32_t kGlowScale = 1484;
constexpr uint32_t kGalacticRows = 1488;
constexpr int kAzimuthOffset = 7; // row 1, fourth value

bool sameFloats(const float* a, const float* b, size_t count) {
    return std::memcmp(a, b, count * sizeof(float)) == 0;
}

} // namespace

SkyBackgroundInputs skyBackgroundInputs(const void* view) {
    SkyBackgroundInputs in;
    in.mode = skyModeOf(view);
    in.ground = groundKindOf(viewRecordFloat(view, kGround));
    for (uint32_t i = 0; i < 7; ++i) {
        in.window[i] = viewRecordFloat(view, kViewWindow + 4 * i);
    }
    in.stars = viewRecordFloat(view, kStars);
    in.horizon = viewRecordFloat(view, kHorizon);
    in.starDensity = viewRecordFloat(view, kStarDensity);
    in.glowScale = viewRecordFloat(view, kGlowScale);
    in.scenarioHash = viewRecordFloat(view, kScenarioHash);
    in.silhouetteTangent = viewRecordFloat(view, kSilhouetteTangent);
    for (uint32_t i = 0; i < 16; ++i) {
        in.galactic[i] = viewRecordFloat(view, kGalacticRows + 4 * i);
    }
    return in;
}

float skyTurnPixels(const SkyBackgroundInputs& drawn, const SkyBackgroundInputs& now) {
    // A unit vector turns by at most the matrices' difference (its Frobenius
    // norm bounds the spectral one), plus the change of the view's azimuth.
    double squares = 0.0;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const double d =
                static_cast<double>(now.galactic[4 * row + column]) - drawn.galactic[4 * row + column];
            squares += d * d;
        }
    }
    const double angle = std::sqrt(squares) + std::fabs(static_cast<double>(now.galactic[kAzimuthOffset]) -
                                                        drawn.galactic[kAzimuthOffset]);
    // A radian is `pixels per unit` pixels at the horizon, and at most
    // (1 + E^2) times that where the tangent of elevation is E.
    const double centre = now.window[2];
    const double half = now.window[3];
    const double highest = std::max(std::fabs(centre + half), std::fabs(centre - half));
    return static_cast<float>(angle * std::fabs(static_cast<double>(now.window[4])) *
                              (1.0 + highest * highest));
}

SkyBackgroundChange skyBackgroundChange(const SkyBackgroundInputs& drawn, const SkyBackgroundInputs& now) {
    if (drawn.mode != now.mode || drawn.ground != now.ground || !sameFloats(drawn.window, now.window, 7) ||
        drawn.stars != now.stars || drawn.horizon != now.horizon || drawn.starDensity != now.starDensity ||
        drawn.glowScale != now.glowScale || drawn.scenarioHash != now.scenarioHash ||
        drawn.silhouetteTangent != now.silhouetteTangent) {
        return SkyBackgroundChange::Changed;
    }
    if (now.mode != SkyMode::MilkyWay) {
        return SkyBackgroundChange::None; // nothing else of the background follows the sky
    }
    // The Milky Way switch (row 0) and the real-sky flag (row 2) as they are.
    if (drawn.galactic[3] != now.galactic[3] || drawn.galactic[11] != now.galactic[11]) {
        return SkyBackgroundChange::Changed;
    }
    const float turn = skyTurnPixels(drawn, now);
    if (turn <= kSkyBackgroundTolerancePixels) {
        return SkyBackgroundChange::None;
    }
    // A frame that is not a number (or turned by a whole view) is a new sky.
    return turn < 1000.0f ? SkyBackgroundChange::Turned : SkyBackgroundChange::Changed;
}

RowBand skyBackgroundBand(int32_t height, int32_t frame) {
    const int32_t groups = (std::max(height, 0) + 7) / 8;
    const int32_t perFrame = (groups + kSkyBackgroundRedrawFrames - 1) / kSkyBackgroundRedrawFrames;
    const int32_t first = std::clamp(frame, 0, kSkyBackgroundRedrawFrames) * perFrame * 8;
    return {first, std::clamp(height - first, 0, perFrame * 8)};
}

} // namespace vl
