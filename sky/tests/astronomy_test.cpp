// Reference values come from published almanac examples and well-observed
// events (eclipses, transits, conjunctions, equinoxes); the tolerances are what
// the low-precision method is good for.
#include "sky/astronomy.h"
#include "sky/night_sky.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vl {
namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

// Unix seconds of a UTC calendar time (proleptic Gregorian).
double unixFromUtc(int year, int month, int day, int hour = 0, int minute = 0, double second = 0) {
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const double days = era * 146097.0 + doe - 719468.0;
    return days * 86400.0 + hour * 3600.0 + minute * 60.0 + second;
}

// A JD of universal time whose terrestrial time is `julianDayTt`.
double utFromTt(double julianDayTt) {
    return julianDayTt - kTerrestrialOffsetDays;
}

double separation(double ra1, double dec1, double ra2, double dec2) {
    const Vec3d a = equatorialVector(ra1, dec1), b = equatorialVector(ra2, dec2);
    return std::atan2(length(cross(a, b)), dot(a, b)) / kDeg;
}

double separation(const SkyBody& a, const SkyBody& b) {
    return separation(a.rightAscension, a.declination, b.rightAscension, b.declination);
}

double angleDifference(double a, double b) {
    return std::remainder(a - b, 360.0);
}

std::array<SkyBody, kSkyBodyCount> bodiesAt(double unixSeconds, double latitude = 0, double longitude = 0) {
    std::array<SkyBody, kSkyBodyCount> bodies{};
    computeMoonAndPlanets(julianDay(unixSeconds), latitude, longitude, bodies);
    return bodies;
}

TEST(SiderealTime, MatchesAlmanacExamples) {
    // 1987 April 10, 0h and 19:21 UT: 13h10m46.3668s and 8h34m57.0896s.
    EXPECT_NEAR(siderealTime(2446895.5, 0.0), 197.693195, 1e-5);
    const double evening = 2446895.5 + (19 * 60 + 21) / 1440.0;
    EXPECT_NEAR(siderealTime(evening, 0.0), 128.7378734, 1e-5);
    // East-positive longitude, reduced to 0..360 on both sides.
    EXPECT_NEAR(siderealTime(evening, -150.0), 338.7378734, 1e-5);
    EXPECT_NEAR(siderealTime(evening, 250.0), 18.7378734, 1e-5);
    EXPECT_NEAR(julianDay(0.0), 2440587.5, 0.0);
}

TEST(Precession, IsTheIdentityAtJ2000AndMovesStarsAsPublished) {
    // J2000.0 written in universal time.
    const double j2000Unix = 946727930.8;
    EXPECT_NEAR(yearsSinceJ2000At(j2000Unix), 0.0, 1e-9);
    EXPECT_NEAR(yearsSinceJ2000At(j2000Unix + 31557600.0), 1.0, 1e-9);
    const Matrix3 p = precessionMatrix(julianDay(j2000Unix) + kTerrestrialOffsetDays);
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(p[i], kIdentityMatrix3[i], 1e-12) << i;
    }
    // theta Persei to 2028 Nov 13.19 TD, proper motion applied first:
    // 2h46m11.331s, +49 20' 54.54".
    const double years = (2462088.69 - 2451545.0) / 365.25;
    const double ra0 = 41.0499417 + 0.03425 * 15.0 / 3600.0 * years;
    const double dec0 = 49.2284667 - 0.0895 / 3600.0 * years;
    const Vec3d moved = multiplyMatrix3(precessionMatrix(2462088.69), equatorialVector(ra0, dec0));
    const double ra = std::atan2(moved.y, moved.x) / kDeg;
    const double dec = std::asin(moved.z) / kDeg;
    EXPECT_NEAR(ra, 41.5472125, 2e-4);
    EXPECT_NEAR(dec, 49.3484833, 2e-4);
}

TEST(HorizonFrame, PoleStandsAtTheLatitudeDueNorth) {
    for (const double latitude : {-60.0, 0.0, 37.5, 90.0}) {
        for (const double lst : {0.0, 123.0, 300.0}) {
            const Matrix3 frame = horizonFrameMatrix(lst, latitude);
            double azimuth = -1;
            const double altitude = vectorToAltAz(multiplyMatrix3(frame, Vec3d{0, 0, 1}), azimuth);
            EXPECT_NEAR(altitude, latitude, 1e-9) << latitude << " " << lst;
            if (latitude < 90.0) {
                EXPECT_NEAR(azimuth, 0.0, 1e-9) << latitude << " " << lst;
            }
            // The meridian star (hour angle 0) on the equator culminates due south.
            const double culmination =
                vectorToAltAz(multiplyMatrix3(frame, equatorialVector(lst, 0.0)), azimuth);
            EXPECT_NEAR(culmination, 90.0 - std::abs(latitude), 1e-9);
        }
    }
    // At the pole the up row is the axis and the pole star stays near the zenith.
    const Matrix3 pole = horizonFrameMatrix(77.0, 90.0);
    EXPECT_NEAR(pole[6], 0.0, 1e-12);
    EXPECT_NEAR(pole[7], 0.0, 1e-12);
    EXPECT_NEAR(pole[8], 1.0, 1e-12);
    double azimuth = 0;
    EXPECT_NEAR(vectorToAltAz(multiplyMatrix3(pole, equatorialVector(37.95, 89.264)), azimuth), 89.264, 1e-9);
}

TEST(HorizonFrame, VectorToAltAzTable) {
    struct Case {
        Vec3d v;
        double azimuth, altitude;
    };
    const Case cases[] = {
        {{0, 1, 0}, 0, 0},
        {{1, 0, 0}, 90, 0},
        {{0, -1, 0}, 180, 0},
        {{-1, 0, 0}, 270, 0},
        {{1, 1, -std::sqrt(2.0)}, 45, -45},
        {{0, 0, 3}, 0, 90},
        {{-1e-300, 1, 0}, 0, 0}, // never 360
    };
    for (const Case& c : cases) {
        double azimuth = -1;
        EXPECT_NEAR(vectorToAltAz(c.v, azimuth), c.altitude, 1e-9);
        EXPECT_NEAR(azimuth, c.azimuth, 1e-9);
        EXPECT_LT(azimuth, 360.0);
    }
}

TEST(Extinction, AirMassTable) {
    struct Case {
        double altitude, magnitudes;
    };
    const Case cases[] = {
        {90, 0.2 / (1 + 0.025 * std::exp(-11.0))},
        {30, 0.2 / (0.5 + 0.025 * std::exp(-5.5))},
        {0, 8.0},
        {-0.5, 8.0}, // a little below the horizon counts as on it
        {-1, 10.0},
        {-2, 10.0},
        {std::nan(""), 10.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(atmosphericExtinction(c.altitude), c.magnitudes, 1e-12) << c.altitude;
    }
}

TEST(OrbitalElementsTable, UnknownBodiesHaveZeroElements) {
    for (const int body : {-1, 9, 100}) {
        const OrbitalElements e = orbitalElements(body, 1234.5);
        EXPECT_EQ(e.N, 0);
        EXPECT_EQ(e.i, 0);
        EXPECT_EQ(e.w, 0);
        EXPECT_EQ(e.a, 0);
        EXPECT_EQ(e.e, 0);
        EXPECT_EQ(e.M, 0);
    }
    EXPECT_NEAR(orbitalElements(kMars, 0).a, 1.523688, 0);
}

TEST(Sun, PositionAtKnownInstants) {
    struct Case {
        const char* name;
        double unixSeconds, ra, dec, tolerance;
    };
    const Case cases[] = {
        {"J2000.0", unixFromUtc(2000, 1, 1, 12), 281.28, -23.03, 0.03},
        {"March equinox 2024", unixFromUtc(2024, 3, 20, 3, 6), 0.0, 0.0, 0.03},
        {"June solstice 2024", unixFromUtc(2024, 6, 20, 20, 51), 90.0, 23.438, 0.03},
    };
    for (const Case& c : cases) {
        const SkyBody sun = bodiesAt(c.unixSeconds)[kSun];
        EXPECT_NEAR(angleDifference(sun.rightAscension, c.ra), 0.0, c.tolerance) << c.name;
        EXPECT_NEAR(sun.declination, c.dec, c.tolerance) << c.name;
        EXPECT_EQ(sun.magnitude, -26.74);
        EXPECT_NEAR(sun.apparentDiameter, 0.5332 / sun.distance, 1e-12);
    }
    // Near perihelion in early January.
    EXPECT_NEAR(bodiesAt(unixFromUtc(2000, 1, 1, 12))[kSun].distance, 0.98333, 2e-4);
}

TEST(Sun, AltitudeDuringTheTotalEclipseOf2017) {
    // Greatest eclipse, 2017 Aug 21 18:25 UT near 36.97 N, 87.67 W: the Sun 64 degrees high.
    EXPECT_NEAR(sunAltitudeAt(unixFromUtc(2017, 8, 21, 18, 25, 32), 36.97, -87.67), 64.0, 0.5);
}

TEST(Moon, GeocentricPlaceMatchesTheAlmanac) {
    // 1992 April 12, 0h TD: longitude 133.162655, latitude -3.229126, 368409.7 km.
    const MoonEcliptic moon = geocentricMoon(2448724.5 - 2451543.5);
    EXPECT_NEAR(moon.longitude, 133.162655, 0.1);
    EXPECT_NEAR(moon.latitude, -3.229126, 0.05);
    EXPECT_NEAR(moon.distance * 6378.14, 368409.7, 500.0);
}

// The parallax shift must agree with moving the observer off the Earth's centre.
TEST(Moon, TopocentricShiftMatchesTheObserversOffset) {
    struct Place {
        double latitude, longitude, unixSeconds;
    };
    const Place places[] = {
        {60, 15, unixFromUtc(1990, 4, 19)},
        {-33.9, 18.4, unixFromUtc(2024, 2, 10, 20)},
        {0.0, -70, unixFromUtc(2011, 7, 1, 6)},
        {85, 100, unixFromUtc(2030, 12, 24, 3)},
    };
    for (const Place& p : places) {
        const double jd = julianDay(p.unixSeconds);
        const double d = elementDay(jd);
        const MoonEcliptic moon = geocentricMoon(d);
        const EquatorialPosition geo =
            eclipticToEquatorial(Vec3d{std::cos(moon.longitude * kDeg) * std::cos(moon.latitude * kDeg),
                                       std::sin(moon.longitude * kDeg) * std::cos(moon.latitude * kDeg),
                                       std::sin(moon.latitude * kDeg)},
                                 eclipticObliquity(d));
        const double lst = siderealTime(jd, p.longitude);
        const double phi = (p.latitude - 0.1924 * std::sin(2 * p.latitude * kDeg)) * kDeg;
        const double rho = 0.99833 + 0.00167 * std::cos(2 * p.latitude * kDeg);
        const Vec3d observer{rho * std::cos(phi) * std::cos(lst * kDeg),
                             rho * std::cos(phi) * std::sin(lst * kDeg), rho * std::sin(phi)};
        const Vec3d seen = equatorialVector(geo.rightAscension, geo.declination) * moon.distance - observer;
        const double ra = std::atan2(seen.y, seen.x) / kDeg;
        const double dec = std::asin(seen.z / length(seen)) / kDeg;
        const SkyBody topo = bodiesAt(p.unixSeconds, p.latitude, p.longitude)[kMoon];
        EXPECT_LT(separation(topo.rightAscension, topo.declination, ra, dec), 0.01) << p.latitude;
        EXPECT_GT(separation(topo.rightAscension, topo.declination, geo.rightAscension, geo.declination),
                  0.05)
            << p.latitude;
        EXPECT_NEAR(topo.distance, moon.distance * 6378.14, 1e-6);
    }
}

TEST(Moon, CoversTheSunAtATotalEclipseAndIsFullAtALunarOne) {
    const auto solar = bodiesAt(unixFromUtc(2017, 8, 21, 18, 25, 32), 36.97, -87.67);
    EXPECT_LT(separation(solar[kMoon], solar[kSun]), 0.05);
    EXPECT_LT(solar[kMoon].illuminatedFraction, 0.01);
    EXPECT_NEAR(solar[kMoon].phaseAngle, 180.0, 2.0);
    EXPECT_GT(solar[kMoon].apparentDiameter, solar[kSun].apparentDiameter);
    const auto lunar = bodiesAt(unixFromUtc(2022, 11, 8, 10, 59));
    EXPECT_GT(lunar[kMoon].illuminatedFraction, 0.999);
    EXPECT_NEAR(lunar[kMoon].magnitude, -12.73, 0.1);
    EXPECT_NEAR(lunar[kMoon].apparentDiameter, 2.0 * std::asin(1737.4 / lunar[kMoon].distance) / kDeg, 1e-4);
}

TEST(Planets, PlacesAtKnownInstants) {
    // Venus, 1992 Dec 20 0h TD: 21h04m41.454s, -18 53' 16.84", 0.910845 AU.
    const auto venusDay = bodiesAt((utFromTt(2448976.5) - kUnixEpochJulianDay) * 86400.0);
    const SkyBody& venus = venusDay[kVenus];
    EXPECT_NEAR(angleDifference(venus.rightAscension, 316.172725), 0.0, 0.01);
    EXPECT_NEAR(venus.declination, -18.88801, 0.01);
    EXPECT_NEAR(venus.distance, 0.910845, 3e-4);

    // Mars at its close approach, 2003 Aug 27 09:51 UT: 0.3727 AU, magnitude -2.88.
    const SkyBody mars = bodiesAt(unixFromUtc(2003, 8, 27, 9, 51))[kMars];
    EXPECT_NEAR(mars.distance, 0.37272, 0.001);
    EXPECT_NEAR(mars.magnitude, -2.88, 0.15);
    EXPECT_NEAR(mars.apparentDiameter * 3600.0, 25.1, 0.2);

    // The great conjunction of 2020 Dec 21: Jupiter and Saturn 0.1 degree apart.
    const auto conjunction = bodiesAt(unixFromUtc(2020, 12, 21, 18, 20));
    EXPECT_NEAR(separation(conjunction[kJupiter], conjunction[kSaturn]), 0.102, 0.03);

    // Mercury in front of the Sun, 2019 Nov 11 15:20 UT.
    const auto transit = bodiesAt(unixFromUtc(2019, 11, 11, 15, 20));
    EXPECT_LT(separation(transit[kMercury], transit[kSun]), 0.05);
    EXPECT_LT(transit[kMercury].illuminatedFraction, 0.01);
    EXPECT_NEAR(transit[kMercury].phaseAngle, 180.0, 3.0);

    // Jupiter at opposition, 2023 Nov 3: about 595 million km, fully lit.
    const SkyBody jupiter = bodiesAt(unixFromUtc(2023, 11, 3, 5))[kJupiter];
    EXPECT_NEAR(jupiter.distance * 149597870.7, 595.0e6, 2.0e6);
    EXPECT_GT(jupiter.illuminatedFraction, 0.999);
    EXPECT_NEAR(jupiter.magnitude, -2.9, 0.2);
}

// Ecliptic longitude of date from a body's right ascension and declination.
double eclipticLongitudeOf(const SkyBody& b, double unixSeconds) {
    const double e = eclipticObliquity(elementDay(julianDay(unixSeconds))) * kDeg;
    const Vec3d v = equatorialVector(b.rightAscension, b.declination);
    return std::atan2(v.y * std::cos(e) + v.z * std::sin(e), v.x) / kDeg;
}

TEST(Planets, OppositionsFallAtTheirPublishedHours) {
    struct Case {
        int slot;
        double unixSeconds;
    };
    const Case cases[] = {
        {kJupiter, unixFromUtc(2021, 8, 20, 0)},  {kJupiter, unixFromUtc(2022, 9, 26, 20)},
        {kJupiter, unixFromUtc(2023, 11, 3, 5)},  {kJupiter, unixFromUtc(2024, 12, 7, 21)},
        {kSaturn, unixFromUtc(2021, 8, 2, 6)},    {kSaturn, unixFromUtc(2022, 8, 14, 17)},
        {kSaturn, unixFromUtc(2023, 8, 27, 8)},   {kSaturn, unixFromUtc(2024, 9, 8, 4)},
        {kUranus, unixFromUtc(2023, 11, 13, 17)}, {kNeptune, unixFromUtc(2023, 9, 19, 11)},
    };
    for (const Case& c : cases) {
        const auto bodies = bodiesAt(c.unixSeconds);
        const double elongation = eclipticLongitudeOf(bodies[c.slot], c.unixSeconds) -
                                  eclipticLongitudeOf(bodies[kSun], c.unixSeconds);
        EXPECT_NEAR(angleDifference(elongation, 180.0), 0.0, 0.04) << c.slot << " " << c.unixSeconds;
    }
}

TEST(Planets, SaturnIsBrighterWithItsRingsOpen) {
    // Opposition of 2003 Dec 31 (rings wide open, magnitude about -0.5) against
    // the edge-on rings near the opposition of 2009 Mar 8 (about +0.5).
    const SkyBody open = bodiesAt(unixFromUtc(2003, 12, 31))[kSaturn];
    const SkyBody edgeOn = bodiesAt(unixFromUtc(2009, 3, 8))[kSaturn];
    EXPECT_NEAR(open.magnitude, -0.5, 0.2);
    EXPECT_NEAR(edgeOn.magnitude, 0.5, 0.2);
}

TEST(Planets, EveryBodyHasItsSlotAndSaneValues) {
    const auto bodies = bodiesAt(unixFromUtc(2026, 12, 31, 1, 30), 52.5, 13.4);
    const double nearest[kSkyBodyCount] = {0.98, 356000, 0.5, 0.26, 0.37, 3.9, 8.0, 17.2, 28.7};
    const double farthest[kSkyBodyCount] = {1.02, 407000, 1.5, 1.75, 2.7, 6.5, 11.1, 21.1, 31.4};
    for (int slot = 0; slot < kSkyBodyCount; ++slot) {
        const SkyBody& b = bodies[slot];
        EXPECT_EQ(b.id, slot);
        EXPECT_GE(b.rightAscension, 0.0);
        EXPECT_LT(b.rightAscension, 360.0);
        EXPECT_LE(std::abs(b.declination), 30.0) << slot; // all keep near the ecliptic
        EXPECT_GE(b.distance, nearest[slot]) << slot;
        EXPECT_LE(b.distance, farthest[slot]) << slot;
        EXPECT_GE(b.illuminatedFraction, 0.0);
        EXPECT_LE(b.illuminatedFraction, 1.0);
        EXPECT_GT(b.apparentDiameter, 0.0);
    }
}

TEST(DarkTime, AlreadyDarkReturnsTheSameTime) {
    const double midnight = unixFromUtc(2024, 1, 15, 23);
    EXPECT_LT(sunAltitudeAt(midnight, 52.52, 13.40), -12.0);
    EXPECT_EQ(nextDarkTime(midnight, 52.52, 13.40), midnight);
    // The Sun 13 degrees down counts as dark already, though the scan looks for -15.
    double t = unixFromUtc(2024, 3, 20, 18, 0);
    while (sunAltitudeAt(t, 52.52, 13.40) > -13.0) {
        t += 10.0;
    }
    ASSERT_GT(sunAltitudeAt(t, 52.52, 13.40), -13.2);
    EXPECT_EQ(nextDarkTime(t, 52.52, 13.40), t);
}

TEST(DarkTime, EquinoxEveningAtMiddleLatitude) {
    // At the equinox the Sun reaches -15 degrees 7.68 h after local noon,
    // which falls at 11:14 UT at 13.4 E: dark at about 18:55 UT.
    const double noon = unixFromUtc(2024, 3, 20, 12);
    const double dark = nextDarkTime(noon, 52.52, 13.40);
    EXPECT_NEAR(dark, unixFromUtc(2024, 3, 20, 18, 55), 240.0);
    EXPECT_NEAR(sunAltitudeAt(dark, 52.52, 13.40), -15.0, 0.01);
    EXPECT_LT(sunAltitudeAt(dark, 52.52, 13.40), -15.0);
}

TEST(DarkTime, HighLatitudeSummerGivesTheLowestSun) {
    // At 70 N in June the Sun stays above -15 (it does not even set); the
    // lowest Sun, at solar midnight for 19 E, is near 22:46 UT, 70 + 23.44 - 90
    // degrees high.
    const double start = unixFromUtc(2024, 6, 21, 12);
    const double lowest = nextDarkTime(start, 70.0, 19.0);
    EXPECT_NEAR(lowest, unixFromUtc(2024, 6, 21, 22, 46), 600.0);
    EXPECT_EQ(std::fmod(lowest - start, 300.0), 0.0); // a scan step, not a bisection
    const double altitude = sunAltitudeAt(lowest, 70.0, 19.0);
    EXPECT_NEAR(altitude, 70.0 + 23.44 - 90.0, 0.1);
    EXPECT_LT(altitude, sunAltitudeAt(lowest - 1800, 70.0, 19.0));
    EXPECT_LT(altitude, sunAltitudeAt(lowest + 1800, 70.0, 19.0));
}

TEST(NightSkyUpdate, FramesAndMoonFollowTheTime) {
    NightSky sky;
    EXPECT_EQ(sky.moonAltitude, -90.0);
    EXPECT_EQ(sky.bodies[kMoon].illuminatedFraction, 1.0);
    EXPECT_EQ(sky.options.latitude, 40.0);
    EXPECT_EQ(sky.options.longitude, -100.0);
    sky.options.latitude = 36.97;
    sky.options.longitude = -87.67;
    const double eclipse = unixFromUtc(2017, 8, 21, 18, 25, 32);
    sky.update(eclipse);
    EXPECT_EQ(sky.unixTime, eclipse);
    EXPECT_NEAR(sky.yearsSinceJ2000, 17.64, 0.01);
    // Near greatest eclipse the Moon stands where the Sun does.
    EXPECT_NEAR(sky.moonAltitude, 64.0, 0.5);
    EXPECT_NEAR(sky.moonAltitude, sunAltitudeAt(eclipse, 36.97, -87.67), 0.2);
    // The J2000 frame differs from the frame of date by 17.6 years of precession.
    const Vec3d pole2000 = multiplyMatrix3(sky.equatorialToHorizon, Vec3d{0, 0, 1});
    const Vec3d poleOfDate = multiplyMatrix3(sky.horizonFrame, Vec3d{0, 0, 1});
    const double drift = std::acos(dot(pole2000, poleOfDate)) / kDeg;
    EXPECT_NEAR(drift, 17.64 * 20.04 / 3600.0, 0.0005);
}

} // namespace
} // namespace vl
