#pragma once
// Low-precision astronomy for drawing the sky: mean orbital elements with
// Kepler's equation, a short list of perturbations for the Moon, Jupiter,
// Saturn and Uranus, the lunar parallax, mean sidereal time and the precession
// of the equator. Good to a few arcminutes, which is plenty for drawing.
// Pure functions; any thread.
//
// Angles are degrees unless a name says otherwise. Times are Unix seconds or
// Julian days (JD) of universal time; the elements' day number d counts days of
// terrestrial time since 1999 Dec 31.0. Equatorial vectors have x toward the
// equinox and z toward the celestial north pole.

#include "core/vec3.h"

#include <array>
#include <cstdint>

namespace vl {

// Row-major 3x3 rotation.
using Matrix3 = std::array<double, 9>;

constexpr Matrix3 kIdentityMatrix3{1, 0, 0, 0, 1, 0, 0, 0, 1};

// Slots of the bodies, in the order NightSky keeps them.
enum SkyBodySlot : int32_t {
    kSun = 0,
    kMoon,
    kMercury,
    kVenus,
    kMars,
    kJupiter,
    kSaturn,
    kUranus,
    kNeptune,
    kSkyBodyCount
};

struct SkyBody {
    int32_t id = 0;
    double rightAscension = 0; // of date, 0..360
    double declination = 0;
    double distance = 0; // AU for the Sun and the planets (geocentric); km for the Moon
    double magnitude = 0;
    double phaseAngle = 0;
    double illuminatedFraction = 1.0;
    double apparentDiameter = 0;
};

struct OrbitalElements {
    double N = 0; // longitude of the ascending node
    double i = 0; // inclination
    double w = 0; // argument of perihelion
    double a = 0; // semi-major axis: AU, Earth radii for the Moon
    double e = 0; // eccentricity
    double M = 0; // mean anomaly
};

struct OrbitPosition {
    double distance = 0;
    double longitude = 0; // ecliptic, 0..360
    double latitude = 0;
    Vec3d vector; // rectangular ecliptic coordinates, same unit as the distance
};

struct EquatorialPosition {
    double rightAscension = 0; // 0..360
    double declination = 0;
};

// Geocentric ecliptic longitude and latitude and distance (Earth radii) of the
// Moon, perturbations included.
struct MoonEcliptic {
    double longitude = 0;
    double latitude = 0;
    double distance = 0;
};

constexpr double kUnixEpochJulianDay = 2440587.5;
// Terrestrial time runs 69.2 s ahead of universal time.
constexpr double kTerrestrialOffsetDays = 69.2 / 86400.0;

double julianDay(double unixSeconds);
// Day number of the elements for a JD of universal time.
double elementDay(double julianDayUt);
double eclipticObliquity(double d);

// Reduces an angle to [0, 360).
double reduceDegrees(double degrees);

// Zero elements for a body number outside 0..8.
OrbitalElements orbitalElements(int body, double d);
OrbitPosition positionFromElements(const OrbitalElements& elements);
EquatorialPosition eclipticToEquatorial(const Vec3d& ecliptic, double obliquity);
Matrix3 multiplyMatrix3(const Matrix3& a, const Matrix3& b);
Vec3d multiplyMatrix3(const Matrix3& m, const Vec3d& v);

// Local mean sidereal time, 0..360, for east-positive longitude.
double siderealTime(double julianDayUt, double longitude);
// Rotation from J2000 equatorial vectors to the mean equator of date.
Matrix3 precessionMatrix(double julianDayTt);
// Rotation of equatorial vectors of date to (east, north, up).
Matrix3 horizonFrameMatrix(double localSiderealTime, double latitude);
// Unit vector of an equatorial direction.
Vec3d equatorialVector(double rightAscension, double declination);

// Azimuth from north through east (0..360) into `azimuth`; returns the altitude.
double vectorToAltAz(const Vec3d& v, double& azimuth);
// Magnitudes of extinction at an altitude; 10 at or below -1 degree.
double atmosphericExtinction(double altitude);

MoonEcliptic geocentricMoon(double d);
// Fills the nine bodies for a JD of universal time and an observer (the Moon
// is topocentric).
void computeMoonAndPlanets(double julianDayUt, double latitude, double longitude,
                           std::array<SkyBody, kSkyBodyCount>& bodies);

double sunAltitudeAt(double unixSeconds, double latitude, double longitude);
// The first time from `unixSeconds` on when the evening is dark (the Sun below
// -15 degrees); `unixSeconds` itself when the Sun is already below -12 degrees;
// the time of the lowest Sun within 26 hours when it never gets that low.
double nextDarkTime(double unixSeconds, double latitude, double longitude);

} // namespace vl
