/*
 * Derives lighting inputs from the current sky: the rotation from horizon to galactic coordinates
 * packed for the shaders, the Moon as a directional light, and the altitude and azimuth of a
 * single body. The functions only read the sky, so its matrices and bodies must be up to date
 * before they are called.
 */
#include "sky/sky_lighting.h"

#include "sky/night_sky.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vl {
namespace {

constexpr double kRadians = std::numbers::pi / 180.0;

Matrix3 transposed(const Matrix3& m) {
    // For a rotation matrix the transpose is the inverse, so this turns equatorial-to-horizon into
    // horizon-to-equatorial.
    return {m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]};
}

} // namespace

Matrix3 horizonToGalactic(const NightSky& sky) {
    return multiplyMatrix3(kEquatorialToGalactic, transposed(sky.equatorialToHorizon));
}

std::array<float, 16> galacticFrameRows(const NightSky& sky) {
    const Matrix3 m = horizonToGalactic(sky);
    const float fourth[3] = {sky.options.milkyWay ? 1.0f : 0.0f,
                             static_cast<float>(sky.options.viewAzimuth * kRadians), 1.0f};
    std::array<float, 16> rows{};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            rows[r * 4 + c] = static_cast<float>(m[r * 3 + c]);
        rows[r * 4 + 3] = fourth[r];
    }
    return rows;
}

std::optional<DirectLight> moonlight(const NightSky& sky) {
    // Written as a negated comparison so that a NaN altitude also gives no light; the strength
    // test below works alike.
    if (!sky.options.moon || !(sky.moonAltitude > 0.0))
        return std::nullopt;
    // Rises with altitude to full strength at 25 degrees: a half-lit Moon at 10 degrees gives 0.4
    // * 0.5 = 0.2.
    const double strength = std::min(1.0, 0.04 * sky.moonAltitude) * sky.bodies[kMoon].illuminatedFraction;
    if (!(strength > 0.0))
        return std::nullopt;
    // Measured from the viewing direction, so a Moon straight ahead has x = 0 and positive z.
    const double az = (sky.moonAzimuth - sky.options.viewAzimuth) * kRadians;
    const double h = sky.moonAltitude * kRadians;
    DirectLight light;
    light.direction = {static_cast<float>(std::sin(az) * std::cos(h)), static_cast<float>(std::sin(h)),
                       static_cast<float>(std::cos(az) * std::cos(h)), static_cast<float>(strength * 4e-6)};
    light.colour = {0.85f, 0.9f, 1.0f, 0.00015f};
    return light;
}

HorizonPlace bodyAltAz(const NightSky& sky, int slot) {
    HorizonPlace place;
    if (slot < 0 || slot >= kSkyBodyCount)
        return place;
    const SkyBody& body = sky.bodies[static_cast<size_t>(slot)];
    place.altitude = vectorToAltAz(
        multiplyMatrix3(sky.horizonFrame, equatorialVector(body.rightAscension, body.declination)),
        place.azimuth);
    return place;
}

} // namespace vl
