#include "sky/sky_projection.h"

#include "sky/astronomy.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vl {
namespace {

constexpr double kRadians = std::numbers::pi / 180.0;
// A refracted altitude below this is hidden behind the horizon haze.
constexpr double kLowestVisibleAltitude = -0.5;

// Far-off points keep a finite float (a degenerate view would overflow it).
float toFloat(double value) {
    return static_cast<float>(std::clamp(value, -1e30, 1e30));
}

} // namespace

double refraction(double trueAltitude) {
    if (!(trueAltitude >= -2.0))
        return 0.0;
    const double h = std::max(trueAltitude, -1.0);
    return std::max(0.0, 0.017 / std::tan((h + 10.3 / (h + 5.11)) * kRadians));
}

SkyProjection projectSkyToView(const PanoramaView& view, double viewAzimuth, const Vec3d& direction,
                               double margin) {
    SkyProjection p;
    p.altitude = vectorToAltAz(direction, p.azimuth);
    // Refraction lifts nothing from below -2 degrees up to the visible -0.5.
    if (!(p.altitude >= -2.0))
        return p;
    const double across = std::remainder((p.azimuth - viewAzimuth) * kRadians, 2.0 * std::numbers::pi);
    const double x = (across - view.centreX) / view.halfWidth;
    p.x = toFloat(x);
    // Most of the sky lies beside a view: the tangents are wanted only above it.
    if (!(std::abs(x) <= margin + 1.0))
        return p;
    const double apparent = p.altitude + refraction(p.altitude);
    if (!(apparent >= kLowestVisibleAltitude))
        return p;
    const double y = (std::tan(apparent * kRadians) - view.centreY) / view.halfHeight;
    p.y = toFloat(y);
    p.visible = std::abs(y) <= margin + 1.0;
    return p;
}

} // namespace vl
