#pragma once
// The real sky for one place and one moment: the converted catalogues, the sky
// options, the rotations from catalogue coordinates to the observer's horizon
// frame and the Sun, the Moon and the seven planets. Owned by one engine and
// used on its thread only.

#include "sky/astronomy.h"
#include "sky/catalogue.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vl {

struct Settings;

struct NightSkyOptions {
    double latitude = 40.0;     // degrees, north positive
    double longitude = -100.0;  // degrees, east positive
    double viewAzimuth = 180.0; // direction the screen faces, degrees from north
    float limitingMagnitude = 7.0f;
    float starBrightness = 1.0f;
    bool planets = true;
    bool moon = true;
    bool milkyWay = true;
    int32_t constellationLines = 0; // 0 none, 1 the zodiac, 2 all
    bool grid = false;
    bool edgeCoordinates = false;
    bool messier = false;
};

NightSkyOptions nightSkyOptionsFrom(const Settings& settings);

class NightSky {
  public:
    // Recomputes the frames and the bodies for a Unix time.
    void update(double unixSeconds);

    std::vector<CatalogueStar> stars;
    std::vector<ConstellationSegment> segments;
    std::vector<MessierObject> messierObjects;
    NightSkyOptions options;
    double unixTime = 0;
    // Julian years of terrestrial time since J2000.0; scales the stars' motion.
    double yearsSinceJ2000 = 0;
    // J2000 equatorial unit vector -> (east, north, up).
    Matrix3 equatorialToHorizon = kIdentityMatrix3;
    // Equatorial vector of the date -> (east, north, up).
    Matrix3 horizonFrame = kIdentityMatrix3;
    std::array<SkyBody, kSkyBodyCount> bodies{};
    double moonAltitude = -90.0;
    double moonAzimuth = 0.0;
    // Stars drawn by the last overlay build.
    int32_t starsDrawn = 0;
};

// Years since J2000.0 in terrestrial time for a Unix time of universal time.
double yearsSinceJ2000At(double unixSeconds);

} // namespace vl
