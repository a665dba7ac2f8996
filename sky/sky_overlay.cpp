/*
 * Builds the sprite list of one view's sky from the catalogue, the bodies and the options in
 * NightSky. buildSkyOverlay empties the list and then appends the layers in a fixed order, from
 * the grid to the Moon, while text and ticks go to the optional lists. Each layer follows the same
 * path: rotate a direction into the horizon frame, project it, drop what is out of sight or too
 * faint, and append a sprite. Catalogue directions go through equatorialToHorizon, Sun, Moon and
 * planets through horizonFrame.
 */
#include "sky/sky_overlay.h"

#include "sky/night_sky.h"
#include "sky/sky_grid.h"
#include "sky/sky_labels.h"
#include "sky/sky_projection.h"
#include "sky/sky_sprites.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vl {
namespace {

constexpr double kRadians = std::numbers::pi / 180.0;
constexpr double kKilometresPerAu = 149597870.7;
constexpr Vec3 kConstellationColour{0.55f, 0.68f, 1.0f};
// A point of light dimmed this far beyond the limiting magnitude is not drawn.
constexpr double kFaintestShown = 0.6;
constexpr double kPointMargin = 0.02;

// Tints of the planets 2..8 (Mercury .. Neptune).
constexpr Vec3 kPlanetTint[kSkyBodyCount] = {{},
                                             {},
                                             {0.92f, 0.86f, 0.80f},
                                             {1.0f, 0.98f, 0.92f},
                                             {1.0f, 0.62f, 0.42f},
                                             {1.0f, 0.95f, 0.86f},
                                             {1.0f, 0.92f, 0.74f},
                                             {0.78f, 0.95f, 1.0f},
                                             {0.70f, 0.80f, 1.0f}};

Vec3d toDouble(const Vec3& v) {
    return {v.x, v.y, v.z};
}

Vec3d bodyDirection(const NightSky& sky, const SkyBody& body) {
    return multiplyMatrix3(sky.horizonFrame, equatorialVector(body.rightAscension, body.declination));
}

// Pixel scale of the points: larger on tall screens, never too small.
float pointScale(const PanoramaView& view) {
    // A view 2160 pixels high gives 1.2; one of 1080 would give 0.6 and is held at 0.7.
    return std::max(0.7f, static_cast<float>(view.height) / 1800.0f);
}

SkySprite pointSprite(const PanoramaView& view, const SkyProjection& p, float pixels, const Vec3& colour,
                      double magnitude, double extinction, float starBrightness) {
    SkySprite s;
    s.type = kSkyPoint;
    s.position[0] = p.x;
    s.position[1] = p.y;
    s.size = spriteSize(view, pixels);
    const Vec3 c = extinguishedColour(colour, extinction);
    s.colour[0] = c.x;
    s.colour[1] = c.y;
    s.colour[2] = c.z;
    s.brightness = pointBrightness(magnitude, extinction, starBrightness);
    return s;
}

// The pair of ends in view pixels from the centre (y up), or false when the
// segment is not drawn.
bool constellationEnds(const NightSky& sky, const PanoramaView& view, const ConstellationSegment& segment,
                       float& x0, float& y0, float& x1, float& y1) {
    const Vec3d a = multiplyMatrix3(sky.equatorialToHorizon, toDouble(segment.first));
    const Vec3d b = multiplyMatrix3(sky.equatorialToHorizon, toDouble(segment.second));
    // Only a segment with both ends below the horizon is dropped; one that is setting is still
    // drawn whole.
    if (a.z < -0.02 && b.z < -0.02)
        return false;
    const double a0 = sky.options.viewAzimuth;
    const SkyProjection pa = projectSkyToView(view, a0, a, 4.0);
    const SkyProjection pb = projectSkyToView(view, a0, b, 4.0);
    if (!pa.visible || !pb.visible || std::abs(pa.x - pb.x) > 1.5f)
        return false; // out of sight, or across the seam behind the viewer
    // Both ends past the same side means that the segment cannot enter the view. Ends past
    // opposite sides must be kept, because the line may cross the whole screen.
    const auto beyond = [](float u, float v) {
        return (u > 1.02f && v > 1.02f) || (u < -1.02f && v < -1.02f);
    };
    if (beyond(pa.x, pb.x) || beyond(pa.y, pb.y))
        return false;
    const float halfW = static_cast<float>(view.width) * 0.5f, halfH = static_cast<float>(view.height) * 0.5f;
    x0 = pa.x * halfW;
    y0 = pa.y * halfH;
    x1 = pb.x * halfW;
    y1 = pb.y * halfH;
    return true;
}

} // namespace

void addConstellationLines(const NightSky& sky, const PanoramaView& view, std::vector<SkySprite>& sprites) {
    const int32_t mode = sky.options.constellationLines;
    // Mode 1 draws the zodiac only, mode 2 all segments; other values draw nothing.
    if (mode != 1 && mode != 2)
        return;
    const float w = skyLineWidth(view);
    const float halfW = static_cast<float>(view.width) * 0.5f, halfH = static_cast<float>(view.height) * 0.5f;
    for (const ConstellationSegment& segment : sky.segments) {
        if (mode == 1 && !segment.zodiac)
            continue;
        float x0, y0, x1, y1;
        if (!constellationEnds(sky, view, segment, x0, y0, x1, y1))
            continue;
        const float length = std::hypot(x1 - x0, y1 - y0);
        // The trimming below takes 7 line widths from each end, so this leaves at least 4 pixels.
        // It also keeps a zero length out of the division. With w = 1 a 17-pixel segment is
        // dropped and a 20-pixel one keeps 6.
        if (length < 14.0f * w + 4.0f)
            continue;
        // The lines stop short of the stars they join.
        const float ux = (x1 - x0) / length * 7.0f * w, uy = (y1 - y0) / length * 7.0f * w;
        sprites.push_back(lineSprite(view, (x0 + ux) / halfW, (y0 + uy) / halfH, (x1 - ux) / halfW,
                                     (y1 - uy) / halfH, 0.6f * w, kConstellationColour, 0.05f));
    }
}

int addStars(const NightSky& sky, const PanoramaView& view, std::vector<SkySprite>& sprites) {
    const double limit = sky.options.limitingMagnitude;
    const float s1 = pointScale(view);
    int drawn = 0;
    for (const CatalogueStar& star : sky.stars) {
        // The catalogue runs brightest first.
        if (star.magnitude > limit)
            break;
        // Proper motion is applied as a straight-line shift from the J2000 direction, in the same
        // frame, so it has to come before the rotation.
        const Vec3d j2000 = toDouble(star.direction) + sky.yearsSinceJ2000 * toDouble(star.motion);
        const Vec3d v = multiplyMatrix3(sky.equatorialToHorizon, j2000);
        if (v.z < -0.01)
            continue;
        const SkyProjection p = projectSkyToView(view, sky.options.viewAzimuth, v, kPointMargin);
        if (!p.visible)
            continue;
        const double k = atmosphericExtinction(p.altitude);
        // The limit applies twice: the loop ends on the catalogue magnitude, and this test uses
        // the magnitude after dimming by the air. With a limit of 6, a star of 5.8 dimmed by 0.7
        // reaches 6.5 and stays; dimmed by 0.9 it reaches 6.7 and is left out.
        if (star.magnitude + k > limit + kFaintestShown)
            continue;
        // Stars of magnitude 1.5 and fainter share one size; it grows by up to a quarter at
        // magnitude -0.5 and brighter.
        const float pixels = (1.0f + 0.25f * std::clamp((1.5f - star.magnitude) * 0.5f, 0.0f, 1.0f)) * s1;
        SkySprite s =
            pointSprite(view, p, pixels, star.colour, star.magnitude, k, sky.options.starBrightness);
        // Stars low in the sky twinkle most.
        const double high = 1.0 - std::sin(std::max(p.altitude, 0.0) * kRadians);
        // The cube concentrates the effect near the horizon: 0.67 at altitude 0, about 0.19 at 30
        // degrees and 0.12 at the zenith.
        s.a[0] = static_cast<float>(high * high * high * 0.55 + 0.12);
        s.a[1] = star.twinklePhase;
        sprites.push_back(s);
        ++drawn;
    }
    return drawn;
}

void addPlanets(const NightSky& sky, const PanoramaView& view, std::vector<SkySprite>& sprites) {
    if (!sky.options.planets)
        return;
    const float pixels = 1.15f * pointScale(view);
    // Relies on the planets filling consecutive slots, in the same order as kPlanetTint.
    for (int slot = kMercury; slot <= kNeptune; ++slot) {
        const SkyBody& body = sky.bodies[slot];
        const SkyProjection p =
            projectSkyToView(view, sky.options.viewAzimuth, bodyDirection(sky, body), kPointMargin);
        if (!p.visible)
            continue;
        const double k = atmosphericExtinction(p.altitude);
        if (k + body.magnitude > sky.options.limitingMagnitude + kFaintestShown)
            continue;
        SkySprite s =
            pointSprite(view, p, pixels, kPlanetTint[slot], body.magnitude, k, sky.options.starBrightness);
        s.a[0] = 0.04f; // planets barely twinkle
        s.a[1] = 0.5f;
        sprites.push_back(s);
    }
}

void addMoon(const NightSky& sky, const PanoramaView& view, std::vector<SkySprite>& sprites) {
    if (!sky.options.moon)
        return;
    const SkyBody& moon = sky.bodies[kMoon];
    const SkyBody& sun = sky.bodies[kSun];
    // The diameter is in degrees, so dividing by 360 instead of 180 gives the radius in radians:
    // 0.5 degrees becomes about 0.0044.
    const double radius = moon.apparentDiameter * std::numbers::pi / 360.0;
    const double radiusPixels = radius * view.pixelsPerUnit;
    const Vec3d m = bodyDirection(sky, moon);
    // Two radii expressed in half-heights of the view, so that a disc whose centre lies just
    // outside is still drawn.
    const double margin = radiusPixels * 2.0 / std::max(view.height * 0.5, 1.0);
    const SkyProjection p = projectSkyToView(view, sky.options.viewAzimuth, m, margin);
    if (!p.visible)
        return;
    // Sunlight falls on the Moon from the Sun's true place, not from the Earth's.
    const Vec3d sunPosition = bodyDirection(sky, sun) * (sun.distance * kKilometresPerAu);
    // The Sun's distance was converted from astronomical units above, so moon.distance must be in
    // kilometres for this subtraction to hold.
    const Vec3d light = normalize(sunPosition - m * moon.distance);
    const double az = p.azimuth * kRadians, h = p.altitude * kRadians;
    // The two unit vectors point towards growing azimuth and growing altitude at the Moon's place,
    // with x east, y north and z up. Together with the line of sight they form the disc's own
    // axes, in which the light and the pole are expressed below.
    const Vec3d alongAzimuth{std::cos(az), -std::sin(az), 0.0};
    const Vec3d alongAltitude{-std::sin(h) * std::sin(az), -std::sin(h) * std::cos(az), std::cos(h)};
    SkySprite s;
    s.type = kSkyMoonDisc;
    s.position[0] = p.x;
    s.position[1] = p.y;
    s.size = spriteSize(view, static_cast<float>(radiusPixels));
    s.a[0] = static_cast<float>(dot(light, alongAzimuth));
    s.a[1] = static_cast<float>(dot(light, alongAltitude));
    // Positive when the lit side faces the viewer: close to 1 at full moon and close to -1 at new
    // moon.
    s.a[2] = static_cast<float>(-dot(light, m));
    // Strongest at new moon, 0.006, and zero when the disc is fully lit.
    s.a[3] = static_cast<float>((1.0 - moon.illuminatedFraction) * 0.006); // earthshine
    const double latitude = sky.options.latitude * kRadians;
    const Vec3d pole{0.0, std::cos(latitude), std::sin(latitude)};
    const double nx = dot(pole, alongAzimuth), ny = dot(pole, alongAltitude);
    const double north = std::hypot(nx, ny);
    // The direction of celestial north on the disc, reduced to unit length. When the pole lies
    // along the line of sight there is no such direction, and straight up is used instead.
    s.b[0] = north > 1e-6 ? static_cast<float>(nx / north) : 0.0f;
    s.b[1] = north > 1e-6 ? static_cast<float>(ny / north) : 1.0f;
    // Moonlight reddens through the air like starlight, by air mass.
    double airMass = 50.0;
    if (p.altitude > -1.0) {
        const double sinH = std::sin(std::max(p.altitude, 0.0) * kRadians);
        // About 1 at the zenith and 40 at the horizon, where the exponential term keeps the result
        // finite; more than a degree below, the fixed 50 applies.
        airMass = 1.0 / (sinH + 0.025 * std::exp(-11.0 * sinH));
    }
    // The exponent grows from red to blue, so a low Moon loses blue fastest. At an air mass of 1
    // red keeps about 87 percent.
    s.colour[0] = static_cast<float>(std::pow(10.0, -0.06 * airMass));
    s.colour[1] = static_cast<float>(0.97 * std::pow(10.0, -0.08 * airMass));
    s.colour[2] = static_cast<float>(0.92 * std::pow(10.0, -0.108 * airMass));
    // Falls evenly with the phase angle, from 1.4 at 0 to about 0.91 at 180.
    s.brightness = static_cast<float>(1.4 - moon.phaseAngle * 0.002722222);
    sprites.push_back(s);
}

void buildSkyOverlay(NightSky& sky, const PanoramaView& view, std::vector<SkySprite>& sprites,
                     OverlayLists* lists, float cellWidth, float cellHeight) {
    // Only the sprites are cleared; `lists` is appended to, so its contents from before the call
    // remain.
    sprites.clear();
    sky.starsDrawn = 0;
    addSkyGrid(sky, view, sprites, lists, cellWidth, cellHeight);
    if (sky.options.messier)
        addObjectLabels(sky, view, sprites, lists, cellWidth, cellHeight);
    addConstellationLines(sky, view, sprites);
    // Assigned here, after the reset above, so the count covers this view alone.
    sky.starsDrawn = addStars(sky, view, sprites);
    addPlanets(sky, view, sprites);
    addMoon(sky, view, sprites);
}

} // namespace vl
