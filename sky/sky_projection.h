#pragma once
// Where a direction of the observer's horizon frame (east, north, up) lands
// in one view of the panorama. Across, a view unit is one radian of azimuth
// from the view's centre; up, it is the tangent of the altitude, which keeps
// the horizon straight on every monitor. Pure functions; any thread.

#include "core/vec3.h"
#include "show/panorama_layout.h"

namespace vl {

struct SkyProjection {
    bool visible = false;
    float x = 0, y = 0;  // normalised view coordinates (-1..1, y up); meant for visible points
    double azimuth = 0;  // degrees from north through east, 0..360
    double altitude = 0; // true (unrefracted) altitude, degrees
};

// Degrees the air lifts a body seen at a true altitude (nothing below -2).
double refraction(double trueAltitude);

// Visible when the refracted altitude is at least -0.5 degrees and the point
// lies within `margin` beyond the view's edges (in normalised units).
// `viewAzimuth` is the azimuth the panorama faces, degrees.
SkyProjection projectSkyToView(const PanoramaView& view, double viewAzimuth, const Vec3d& direction,
                               double margin);

// Conversions between normalised coordinates and output pixels (y downward).
inline float pixelX(const PanoramaView& view, float x) {
    return (x * 0.5f + 0.5f) * static_cast<float>(view.width);
}
inline float pixelY(const PanoramaView& view, float y) {
    return (1.0f - y) * 0.5f * static_cast<float>(view.height);
}
inline float normalisedX(const PanoramaView& view, float pixel) {
    return pixel / static_cast<float>(view.width) * 2.0f - 1.0f;
}
inline float normalisedY(const PanoramaView& view, float pixel) {
    return 1.0f - pixel / static_cast<float>(view.height) * 2.0f;
}
// A sprite size of `pixels`, in the units of normalised y.
inline float spriteSize(const PanoramaView& view, float pixels) {
    return pixels * 2.0f / static_cast<float>(view.height);
}
// Pixel row of the true horizon, counted from the top.
inline float horizonRow(const PanoramaView& view) {
    return (view.centreY / view.halfHeight + 1.0f) * 0.5f * static_cast<float>(view.height);
}

} // namespace vl
