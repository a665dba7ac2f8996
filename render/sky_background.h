#pragma once
// When an output's drawn sky background (glow, Milky Way or procedural
// stars and the ground's skyline, per pixel) still stands for the sky of
// this frame. The background changes only with the view, the sky and ground
// switches and the turning of the sky; the sky turns by about 0.1 pixel a
// second on a 1080-line view, so the drawn background is kept until the
// turn since it was drawn could move a point of the Milky Way by more than
// a quarter of a pixel, which no picture shows. Then it is drawn anew over
// the next kSkyBackgroundRedrawFrames frames (a few hundredths of a pixel
// of turn) while the old one is still shown, so that no frame pays for a
// whole background; any other change redraws it whole at once.

#include "render/composite_switches.h"

#include <cstdint>

namespace vl {

inline constexpr float kSkyBackgroundTolerancePixels = 0.25f;
inline constexpr int32_t kSkyBackgroundRedrawFrames = 8;

// The fields of a view record that the sky background is drawn from.
struct SkyBackgroundInputs {
    SkyMode mode = SkyMode::None;
    GroundKind ground = GroundKind::None;
    float window[7] = {}; // centreX, halfWidth, centreY, halfHeight, pixels per unit, width, height
    float stars = 0;
    float horizon = 0;
    float starDensity = 0;
    float glowScale = 0; // 1 for an HDR output, 3 otherwise
    float scenarioHash = 0;
    float silhouetteTangent = 0; // the highest tangent of elevation with a skyline
    float galactic[16] = {};     // the night sky's frame rows
};

SkyBackgroundInputs skyBackgroundInputs(const void* view);

// How far (pixels) a direction of the sky can move on the view between the
// galactic frames of two inputs with the same view window.
float skyTurnPixels(const SkyBackgroundInputs& drawn, const SkyBackgroundInputs& now);

enum class SkyBackgroundChange {
    None,    // a background drawn from the first inputs stands for the second
    Turned,  // the sky has turned by more than kSkyBackgroundTolerancePixels
    Changed, // the view, a switch or the ground differs
};

// What separates a background drawn from `drawn` from the sky of `now`;
// only the Milky Way follows the sky's turn.
SkyBackgroundChange skyBackgroundChange(const SkyBackgroundInputs& drawn, const SkyBackgroundInputs& now);

// The rows (first, count) of an output of `height` rows that frame `frame`
// of a redraw spread over kSkyBackgroundRedrawFrames draws, in whole groups
// of 8 rows; a count of 0 when the redraw is done.
struct RowBand {
    int32_t first = 0;
    int32_t count = 0;
};
RowBand skyBackgroundBand(int32_t height, int32_t frame);

} // namespace vl
