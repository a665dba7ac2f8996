#pragma once
// Small skies and views for the overlay tests. A default sky's frames are the
// identity, so an equatorial vector is read straight as (east, north, up):
// objects are placed by azimuth and altitude.

#include "show/panorama_layout.h"
#include "sky/night_sky.h"
#include "sky/sky_projection.h"

#include <cmath>
#include <numbers>

namespace vl::test {

constexpr double kDeg = std::numbers::pi / 180.0;

// The unit vector of a direction of the horizon frame.
inline Vec3d horizonVector(double azimuth, double altitude) {
    return {std::sin(azimuth * kDeg) * std::cos(altitude * kDeg),
            std::cos(azimuth * kDeg) * std::cos(altitude * kDeg), std::sin(altitude * kDeg)};
}

inline Vec3 toFloat(const Vec3d& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

// One full-screen view with a manual vertical field of view.
inline PanoramaView screenView(int width = 1920, int height = 1080, float fov = 40.0f) {
    return buildPanoramaLayout({{0, 0, width, height, true, 0.0f}}, fov, LayoutArrangement::SeparateViews,
                               LayoutAngles::Manual, 1.0f)
        .views[0];
}

// A sky with nothing switched on, facing `viewAzimuth`.
inline NightSky emptySky(double viewAzimuth = 180.0) {
    NightSky sky;
    sky.options.viewAzimuth = viewAzimuth;
    sky.options.planets = false;
    sky.options.moon = false;
    sky.options.limitingMagnitude = 7.0f;
    return sky;
}

inline CatalogueStar starAt(double azimuth, double altitude, float magnitude) {
    CatalogueStar star;
    star.direction = toFloat(horizonVector(azimuth, altitude));
    star.magnitude = magnitude;
    star.colour = {1.0f, 1.0f, 1.0f};
    star.twinklePhase = 0.25f;
    return star;
}

// Where a sprite position points: azimuth (degrees) and refracted altitude.
struct SeenPlace {
    double azimuth;
    double apparentAltitude;
};

inline SeenPlace seenPlace(const PanoramaView& view, double viewAzimuth, float x, float y) {
    const double across = view.centreX + x * view.halfWidth;
    const double azimuth = std::fmod(viewAzimuth + across / kDeg + 720.0, 360.0);
    return {azimuth, std::atan(view.centreY + y * view.halfHeight) / kDeg};
}

} // namespace vl::test
