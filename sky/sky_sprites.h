#pragma once
// Small builders shared by the parts of the sky overlay: line sprites and the
// dimming and reddening of light low in the sky. Pure functions.

#include "core/vec3.h"
#include "sky/sky_overlay_records.h"
#include "sky/sky_projection.h"

namespace vl {

// A line between two points in normalised view coordinates, `thickness`
// pixels wide.
SkySprite lineSprite(const PanoramaView& view, float x0, float y0, float x1, float y1, float thickness,
                     const Vec3& colour, float brightness);

// The colour of a point light seen through `extinction` magnitudes of air:
// blue fades faster than red, and the overall loss is left to the brightness.
Vec3 extinguishedColour(const Vec3& colour, double extinction);

// Brightness of a point of visual magnitude `magnitude` behind `extinction`
// magnitudes of air, capped at 6.
float pointBrightness(double magnitude, double extinction, float starBrightness);

// The line width unit of the grid and the constellation lines (pixels).
float skyLineWidth(const PanoramaView& view);

} // namespace vl
