/*
 * Converts stored settings into sky options and brings a sky to a given moment. The update reads
 * the options, so they must be set before it runs.
 */
#include "sky/night_sky.h"

#include "settings/settings.h"

#include <algorithm>

namespace vl {

NightSkyOptions nightSkyOptionsFrom(const Settings& settings) {
    NightSkyOptions options;
    options.latitude = settings.Latitude * 0.0001;
    options.longitude = settings.Longitude * 0.0001;
    options.viewAzimuth = settings.ViewAzimuth;
    options.limitingMagnitude = static_cast<float>(settings.LimitingMagnitude * 0.1);
    options.starBrightness = static_cast<float>(settings.SkyStarBrightness * 0.01);
    options.planets = settings.SkyPlanets != 0;
    options.moon = settings.SkyMoon != 0;
    options.milkyWay = settings.SkyMilkyWay != 0;
    options.constellationLines = std::clamp(settings.ConstellationLines, 0, 2);
    options.grid = settings.SkyGrid != 0;
    options.edgeCoordinates = settings.SkyEdgeCoordinates != 0;
    options.messier = settings.SkyMessier != 0;
    return options;
}

double yearsSinceJ2000At(double unixSeconds) {
    // The factor is one over the 31557600 seconds of a Julian year. Unix time 946728000 is exactly
    // 30 such years; the offset falls short of 30 by the 69.2 s of terrestrial time.
    return unixSeconds * 3.168808781402895e-8 - 29.999997807184627;
}

void NightSky::update(double unixSeconds) {
    unixTime = unixSeconds;
    yearsSinceJ2000 = yearsSinceJ2000At(unixSeconds);
    const double jd = julianDay(unixSeconds);
    horizonFrame = horizonFrameMatrix(siderealTime(jd, options.longitude), options.latitude);
    // The right-hand matrix acts first: J2000 vectors are precessed to the date, then turned to
    // the horizon.
    equatorialToHorizon = multiplyMatrix3(horizonFrame, precessionMatrix(jd + kTerrestrialOffsetDays));
    computeMoonAndPlanets(jd, options.latitude, options.longitude, bodies);
    const SkyBody& moon = bodies[kMoon];
    // Body places are already of date, so they need horizonFrame; equatorialToHorizon would
    // precess them again.
    moonAltitude = vectorToAltAz(
        multiplyMatrix3(horizonFrame, equatorialVector(moon.rightAscension, moon.declination)), moonAzimuth);
}

} // namespace vl
