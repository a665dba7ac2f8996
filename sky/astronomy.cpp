/*
 * Computes where the Sun, Moon and planets stand for an observer, and how bright and large they
 * look, from orbital elements that change with the day. A day number gives the elements, Kepler's
 * equation gives a position in the orbit, and that becomes an ecliptic vector and then right
 * ascension and declination. The Sun is worked out first, because the Moon's corrections and the
 * planets' geocentric vectors both need it. Sidereal time and the horizon matrix then turn
 * equatorial directions into altitude and azimuth, which the search for darkness samples over
 * time. Angles are in degrees unless a name or comment says radians.
 */
#include "sky/astronomy.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vl {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRadians = kPi / 180.0;
constexpr double kDegrees = 180.0 / kPi;
// Days of terrestrial time since 1999 Dec 31.0, from a JD of universal time.
constexpr double kElementEpoch = 2451543.5 - kTerrestrialOffsetDays;
// Sidereal time and precession count their days from here, the orbital elements from kElementEpoch
// about a day and a half earlier. The two day numbers must not be mixed.
constexpr double kJ2000 = 2451545.0;
constexpr double kEarthRadiusKm = 6378.14;

double sinDeg(double degrees) {
    return std::sin(degrees * kRadians);
}
double cosDeg(double degrees) {
    return std::cos(degrees * kRadians);
}
// Rounding can push a computed sine or cosine just past 1, where asin and acos return NaN.
double clampUnit(double value) {
    return std::clamp(value, -1.0, 1.0);
}

// Apparent diameter of the planets 2..8 at 1 AU, arcseconds.
constexpr double kDiameterAtOneAu[kSkyBodyCount] = {0, 0, 6.74, 16.92, 9.36, 196.94, 165.6, 70.481, 68.294};

// The result keeps the unit of the distance: AU for the Sun and planets, Earth radii for the Moon.
Vec3d eclipticVector(double distance, double longitude, double latitude) {
    return {distance * cosDeg(longitude) * cosDeg(latitude), distance * sinDeg(longitude) * cosDeg(latitude),
            distance * sinDeg(latitude)};
}

double eclipticLongitude(const Vec3d& v) {
    return reduceDegrees(std::atan2(v.y, v.x) * kDegrees);
}
double eclipticLatitude(const Vec3d& v) {
    return std::atan2(v.z, std::hypot(v.x, v.y)) * kDegrees;
}

struct SunState {
    double distance = 0;
    double longitude = 0;
    double meanAnomaly = 0;
    double meanLongitude = 0;
    Vec3d geocentric; // ecliptic, AU
};

SunState sunState(double d) {
    // The Sun's elements describe its apparent path round the Earth, so the position is already
    // geocentric.
    const OrbitalElements elements = orbitalElements(kSun, d);
    const OrbitPosition position = positionFromElements(elements);
    SunState sun;
    sun.distance = position.distance;
    sun.longitude = position.longitude;
    sun.meanAnomaly = reduceDegrees(elements.M);
    sun.meanLongitude = reduceDegrees(sun.meanAnomaly + elements.w);
    // Latitude is 0 because the Sun's path defines the ecliptic plane.
    sun.geocentric = eclipticVector(position.distance, position.longitude, 0.0);
    return sun;
}

void fillSun(const SunState& sun, double obliquity, SkyBody& body) {
    const EquatorialPosition eq = eclipticToEquatorial(sun.geocentric, obliquity);
    body.rightAscension = eq.rightAscension;
    body.declination = eq.declination;
    body.distance = sun.distance;
    body.magnitude = -26.74;
    body.phaseAngle = 0;
    body.illuminatedFraction = 1.0;
    // In degrees: at 0.983 AU the disc measures about 0.542.
    body.apparentDiameter = 0.5332 / sun.distance;
}

// Starts from the plain elliptical orbit and adds periodic corrections for the Sun's pull. It
// takes the Sun's state as an argument so that callers who already have it need not compute it
// twice.
MoonEcliptic moonFromSun(double d, const SunState& sun) {
    const OrbitalElements elements = orbitalElements(kMoon, d);
    const OrbitPosition position = positionFromElements(elements);
    const double Ms = sun.meanAnomaly;
    const double Mm = reduceDegrees(elements.M);
    const double Nm = reduceDegrees(elements.N);
    const double Lm = reduceDegrees(Mm + elements.w + Nm);
    // D is the mean angle from Sun to Moon, F the Moon's mean angle from its ascending node.
    // Neither is reduced to a full turn, as they are used only inside sines and cosines.
    const double D = Lm - sun.meanLongitude;
    const double F = Lm - Nm;
    MoonEcliptic moon;
    // The corrections are in degrees and the sum is not reduced again, so 359.5 plus 1 stays
    // 360.5. That makes no difference to the sines and cosines it goes into here.
    moon.longitude = position.longitude - 1.274 * sinDeg(Mm - 2 * D) + 0.658 * sinDeg(2 * D) -
                     0.186 * sinDeg(Ms) - 0.059 * sinDeg(2 * Mm - 2 * D) - 0.057 * sinDeg(Mm - 2 * D + Ms) +
                     0.053 * sinDeg(Mm + 2 * D) + 0.046 * sinDeg(2 * D - Ms) + 0.041 * sinDeg(Mm - Ms) -
                     0.035 * sinDeg(D) - 0.031 * sinDeg(Mm + Ms) - 0.015 * sinDeg(2 * F - 2 * D) +
                     0.011 * sinDeg(Mm - 4 * D);
    moon.latitude = position.latitude - 0.173 * sinDeg(F - 2 * D) - 0.055 * sinDeg(Mm - F - 2 * D) -
                    0.046 * sinDeg(Mm + F - 2 * D) + 0.033 * sinDeg(F + 2 * D) + 0.017 * sinDeg(2 * Mm + F);
    moon.distance = position.distance - 0.58 * cosDeg(Mm - 2 * D) - 0.46 * cosDeg(2 * D);
    return moon;
}

// Shifts the geocentric Moon to the observer's place (parallax), in degrees.
EquatorialPosition topocentricMoon(const EquatorialPosition& geo, double distance, double latitude,
                                   double localSiderealTime) {
    // Distance is in Earth radii and must be at least 1. At 60.27 the parallax is about 0.0166
    // radians, or 0.95 degrees; it stays in radians because the factor below converts it.
    const double parallax = std::asin(1.0 / distance);
    // Allows for the flattened Earth: latitude 45 becomes about 44.81.
    const double geocentricLatitude = latitude - 0.1924 * sinDeg(2 * latitude);
    // (0.99833 + 0.00167 cos 2 phi) x parallax, with the parallax turned into degrees.
    const double rhoParallax = (57.20009556129548 + 0.09568395178684748 * cosDeg(2 * latitude)) * parallax;
    const double hourAngle = reduceDegrees(localSiderealTime - geo.rightAscension);
    // Auxiliary angle for the declination shift. It goes to zero as the observer nears the
    // equator, and the declination formula divides by its sine.
    const double g = std::abs(geocentricLatitude) >= 1e-6
                         ? std::atan(std::tan(geocentricLatitude * kRadians) / cosDeg(hourAngle)) * kDegrees
                         : 0.0;
    EquatorialPosition topo;
    // The Moon stays within about 29 degrees of the celestial equator, so the cosine of its
    // declination is never near zero. Six hours past the meridian, seen from the equator at
    // declination 0, it moves by the full parallax towards the western horizon.
    topo.rightAscension = reduceDegrees(geo.rightAscension - rhoParallax * cosDeg(geocentricLatitude) *
                                                                 sinDeg(hourAngle) / cosDeg(geo.declination));
    // The second form is the limit of the first as g goes to 0, where the quotient of the two
    // sines tends to the cosine of the hour angle.
    topo.declination = std::abs(g) >= 1e-6
                           ? geo.declination - rhoParallax * sinDeg(geocentricLatitude) *
                                                   sinDeg(g - geo.declination) / sinDeg(g)
                           : geo.declination - rhoParallax * sinDeg(-geo.declination) * cosDeg(hourAngle);
    return topo;
}

void fillMoon(double d, double obliquity, const SunState& sun, double latitude, double localSiderealTime,
              SkyBody& body) {
    const MoonEcliptic moon = moonFromSun(d, sun);
    const EquatorialPosition geo =
        eclipticToEquatorial(eclipticVector(moon.distance, moon.longitude, moon.latitude), obliquity);
    const EquatorialPosition topo = topocentricMoon(geo, moon.distance, latitude, localSiderealTime);
    body.rightAscension = topo.rightAscension;
    body.declination = topo.declination;
    // Kilometres here, while the Sun and planets report AU. The distance, phase and diameter are
    // those seen from the Earth's centre; only the direction is shifted to the observer.
    body.distance = moon.distance * kEarthRadiusKm;
    const double elongation =
        std::acos(clampUnit(cosDeg(sun.longitude - moon.longitude) * cosDeg(moon.latitude))) * kDegrees;
    // Treats the Sun as very far away compared with the Moon. At new moon the elongation is near
    // 0, the phase angle near 180 and the lit fraction near 0; at full moon it is the other way
    // round.
    const double phaseAngle = 180.0 - elongation;
    body.phaseAngle = phaseAngle;
    body.illuminatedFraction = (1.0 + cosDeg(180.0 - elongation)) / 2.0;
    // A half moon, phase angle 90, comes to -12.73 + 2.34 + 0.26, about -10.13.
    body.magnitude = -12.73 + 0.026 * std::abs(phaseAngle) + 4e-9 * std::pow(phaseAngle, 4);
    // The constant is the Moon's radius in Earth radii, matching the unit of the distance. At
    // 60.27 the disc spans about 0.518 degrees.
    body.apparentDiameter = 2.0 * std::asin(0.2723991633924624 / moon.distance) * kDegrees;
}

// Mean anomalies in degrees, computed once for all planets because the corrections of one depend
// on the motion of the others.
struct OuterAnomalies {
    double jupiter = 0, saturn = 0, uranus = 0;
};

// Perturbations of heliocentric longitude and latitude, degrees.
void addPerturbations(int body, const OuterAnomalies& m, double& longitude, double& latitude) {
    // Bodies other than Jupiter, Saturn and Uranus pass through unchanged.
    const double Mj = m.jupiter, Ms = m.saturn, Mu = m.uranus;
    if (body == kJupiter) {
        // Jupiter and Saturn pull on each other: their largest terms share the angle 2 Mj - 5 Ms -
        // 67.6 with opposite signs, so that angle must stay the same in both branches.
        longitude += -0.332 * sinDeg(2 * Mj - 5 * Ms - 67.6) - 0.056 * sinDeg(2 * Mj - 2 * Ms + 21) +
                     0.042 * sinDeg(3 * Mj - 5 * Ms + 21) - 0.036 * sinDeg(Mj - 2 * Ms) +
                     0.022 * cosDeg(Mj - Ms) + 0.023 * sinDeg(2 * Mj - 3 * Ms + 52) -
                     0.016 * sinDeg(Mj - 5 * Ms - 69);
    } else if (body == kSaturn) {
        longitude += 0.812 * sinDeg(2 * Mj - 5 * Ms - 67.6) - 0.229 * cosDeg(2 * Mj - 4 * Ms - 2) +
                     0.119 * sinDeg(Mj - 2 * Ms - 3) + 0.046 * sinDeg(2 * Mj - 6 * Ms - 69) +
                     0.014 * sinDeg(Mj - 3 * Ms + 32);
        latitude += -0.020 * cosDeg(2 * Mj - 4 * Ms - 2) + 0.018 * sinDeg(2 * Mj - 6 * Ms - 49);
    } else if (body == kUranus) {
        longitude +=
            0.040 * sinDeg(Ms - 2 * Mu + 6) + 0.035 * sinDeg(Ms - 3 * Mu + 33) - 0.015 * sinDeg(Mj - Mu + 20);
    }
}

// Brightening of Saturn by its rings, from the ring plane's tilt toward Earth.
double saturnRingTerm(double d, const Vec3d& geocentric) {
    const double los = eclipticLongitude(geocentric);
    const double las = eclipticLatitude(geocentric);
    const double ir = 28.06;
    const double Nr = 169.51 + 3.82e-5 * d;
    // B is the tilt of the ring plane towards the Earth. Edge-on rings add nothing; at the full
    // 28.06 degrees the term is about -0.96 magnitudes. The absolute value and the square make
    // both ring faces count alike.
    const double B = std::asin(sinDeg(las) * cosDeg(ir) - cosDeg(las) * sinDeg(ir) * sinDeg(los - Nr));
    return -2.6 * std::sin(std::abs(B)) + 1.2 * std::sin(B) * std::sin(B);
}

double planetMagnitude(int body, double r, double R, double fv, double ringTerm) {
    // r is the distance from the Sun and R from the Earth, both in AU and above 0. At 5.2 and 4.2
    // the term is about 6.70, which puts Jupiter at phase angle 0 near -2.55.
    const double distanceTerm = 5.0 * std::log10(r * R);
    switch (body) {
    case kMercury:
        // The sixth power matters only for a thin crescent: it adds about 0.12 at 90 degrees but
        // 2.5 at 150.
        return -0.36 + distanceTerm + 0.027 * fv + 2.2e-13 * std::pow(fv, 6);
    case kVenus:
        return -4.34 + distanceTerm + 0.013 * fv + 4.2e-7 * fv * fv * fv;
    case kMars:
        return -1.51 + distanceTerm + 0.016 * fv;
    case kJupiter:
        return -9.25 + distanceTerm + 0.014 * fv;
    case kSaturn:
        return -9.0 + distanceTerm + 0.044 * fv + ringTerm;
    case kUranus:
        return -7.15 + distanceTerm + 0.001 * fv;
    // Neptune ends up here, the one planet of the caller's loop without its own case.
    default:
        return -6.90 + distanceTerm + 0.001 * fv;
    }
}

void fillPlanet(int body, double d, double obliquity, const SunState& sun, const OuterAnomalies& anomalies,
                SkyBody& out) {
    const OrbitPosition helio = positionFromElements(orbitalElements(body, d));
    double longitude = helio.longitude;
    double latitude = helio.latitude;
    // Has to come before the vector is built, since the corrections apply to heliocentric angles.
    addPerturbations(body, anomalies, longitude, latitude);
    const double r = helio.distance;
    // Sun to planet plus Earth to Sun gives Earth to planet.
    const Vec3d geocentric = eclipticVector(r, longitude, latitude) + sun.geocentric;
    const double R = length(geocentric);
    const EquatorialPosition eq = eclipticToEquatorial(geocentric, obliquity);
    // Law of cosines for the angle at the planet between Sun and Earth. With r = 5.2, R = 4.2 and
    // the Sun at 1 AU the quotient is 43.68 / 43.68 = 1, an angle of 0. Values this close to 1 are
    // why it is clamped.
    const double fv =
        std::acos(clampUnit((r * r + R * R - sun.distance * sun.distance) / (2.0 * r * R))) * kDegrees;
    out.rightAscension = eq.rightAscension;
    out.declination = eq.declination;
    out.distance = R;
    out.phaseAngle = fv;
    out.illuminatedFraction = (1.0 + cosDeg(fv)) / 2.0;
    // Arcseconds at 1 AU, scaled by distance and turned into degrees: 196.94 at 4.2 AU gives about
    // 0.0130.
    out.apparentDiameter = kDiameterAtOneAu[body] / R / 3600.0;
    out.magnitude = planetMagnitude(body, r, R, fv, body == kSaturn ? saturnRingTerm(d, geocentric) : 0.0);
}

// (R3(a) for a rotation about z, R2(a) about y, rows as written.)
Matrix3 rotationZ(double radians) {
    const double c = std::cos(radians), s = std::sin(radians);
    // Rows one after another. This turns the axes, not the vector: at 90 degrees (1, 0, 0) becomes
    // (0, -1, 0).
    return {c, s, 0, -s, c, 0, 0, 0, 1};
}

Matrix3 rotationY(double radians) {
    const double c = std::cos(radians), s = std::sin(radians);
    return {c, 0, -s, 0, 1, 0, s, 0, c};
}

} // namespace

double julianDay(double unixSeconds) {
    return unixSeconds / 86400.0 + kUnixEpochJulianDay;
}

// Takes universal time; the offset to terrestrial time is already folded into the epoch, so
// callers must not add it again.
double elementDay(double julianDayUt) {
    return julianDayUt - kElementEpoch;
}

double eclipticObliquity(double d) {
    return 23.4393 - 3.563e-7 * d;
}

double reduceDegrees(double degrees) {
    // fmod keeps the sign, so -390 becomes -30 and then 330. The result lies from 0 up to but not
    // including 360.
    const double reduced = std::fmod(degrees, 360.0);
    if (reduced < 0.0) {
        // A tiny negative value would round back up to 360 itself.
        return reduced + 360.0 >= 360.0 ? 0.0 : reduced + 360.0;
    }
    return reduced;
}

// Elements for a day number from elementDay. Angles are in degrees and may run far past 360, so
// users reduce them. Lengths are in AU except the Moon's, which is in Earth radii and sets the
// unit of all its later distances.
OrbitalElements orbitalElements(int body, double d) {
    switch (body) {
    case kSun:
        return {0, 0, 282.9404 + 4.70935e-5 * d, 1, 0.016709 - 1.151e-9 * d, 356.0470 + 0.9856002585 * d};
    case kMoon:
        // The first angle falls with time: the Moon's node moves backwards, one turn in about 18.6
        // years.
        return {125.1228 - 0.0529538083 * d, 5.1454, 318.0634 + 0.1643573223 * d, 60.2666, 0.0549,
                115.3654 + 13.0649929509 * d};
    case kMercury:
        return {48.3313 + 3.24587e-5 * d, 7.0047 + 5.0e-8 * d,        29.1241 + 1.01444e-5 * d, 0.387098,
                0.205635 + 5.59e-10 * d,  168.6562 + 4.0923344368 * d};
    case kVenus:
        return {76.6799 + 2.4659e-5 * d, 3.3946 + 2.75e-8 * d,      54.891 + 1.38374e-5 * d, 0.72333,
                0.006773 - 1.302e-9 * d, 48.0052 + 1.6021302244 * d};
    case kMars:
        return {49.5574 + 2.11081e-5 * d, 1.8497 - 1.78e-8 * d,      286.5016 + 2.92961e-5 * d, 1.523688,
                0.093405 + 2.516e-9 * d,  18.6021 + 0.5240207766 * d};
    case kJupiter:
        return {100.4542 + 2.76854e-5 * d, 1.303 - 1.557e-7 * d,     273.8777 + 1.64505e-5 * d, 5.20256,
                0.048498 + 4.469e-9 * d,   19.895 + 0.0830853001 * d};
    case kSaturn:
        return {113.6634 + 2.3898e-5 * d, 2.4886 - 1.081e-7 * d,     339.3939 + 2.97661e-5 * d, 9.55475,
                0.055546 - 9.499e-9 * d,  316.967 + 0.0334442282 * d};
    case kUranus:
        return {74.0005 + 1.3978e-5 * d, 0.7733 + 1.9e-8 * d,    96.6612 + 3.0565e-5 * d,
                19.18171 - 1.55e-8 * d,  0.047318 + 7.45e-9 * d, 142.5905 + 0.011725806 * d};
    case kNeptune:
        return {131.7806 + 3.0173e-5 * d, 1.77 - 2.55e-7 * d,     272.8461 - 6.027e-6 * d,
                30.05826 + 3.313e-8 * d,  0.008606 + 2.15e-9 * d, 260.2471 + 0.005995147 * d};
    default:
        return {};
    }
}

OrbitPosition positionFromElements(const OrbitalElements& el) {
    const double M = reduceDegrees(el.M) * kRadians;
    const double e = el.e;
    double E = M + e * std::sin(M) * (1.0 + e * std::cos(M));
    // Newton steps for Kepler's equation, E - e sin E = M. The divisor is at least 1 - e, so it
    // cannot reach zero for an ellipse. The step count is fixed, with no test for convergence; the
    // most eccentric orbit in the table, Mercury's, has e near 0.21.
    for (int step = 0; step < 8; ++step) {
        E -= (E - e * std::sin(E) - M) / (1.0 - e * std::cos(E));
    }
    // Position within the orbit's own plane, with x pointing to the closest approach.
    const double xv = el.a * (std::cos(E) - e);
    const double yv = el.a * std::sqrt(1.0 - e * e) * std::sin(E);
    const double r = std::hypot(xv, yv);
    const double v = std::atan2(yv, xv);
    const double L = v + el.w * kRadians;
    const double N = el.N * kRadians;
    const double inclination = el.i * kRadians;
    OrbitPosition out;
    out.distance = r;
    // Turns the orbit plane into the ecliptic: L is the angle from the ascending node, then come
    // the tilt and the node's direction.
    out.vector = {r * (std::cos(N) * std::cos(L) - std::sin(N) * std::sin(L) * std::cos(inclination)),
                  r * (std::sin(N) * std::cos(L) + std::cos(N) * std::sin(L) * std::cos(inclination)),
                  r * std::sin(L) * std::sin(inclination)};
    out.longitude = eclipticLongitude(out.vector);
    out.latitude = eclipticLatitude(out.vector);
    return out;
}

EquatorialPosition eclipticToEquatorial(const Vec3d& v, double obliquity) {
    const double c = cosDeg(obliquity), s = sinDeg(obliquity);
    // Rotation about the x axis, which points to the equinox and is common to both systems. With
    // an obliquity of 23.44, (0, 1, 0) comes out at right ascension 90 and declination 23.44, the
    // Sun's place at the June solstice.
    const Vec3d eq{v.x, v.y * c - v.z * s, v.y * s + v.z * c};
    const double len = length(eq);
    EquatorialPosition out;
    out.rightAscension = reduceDegrees(std::atan2(eq.y, eq.x) * kDegrees);
    out.declination = len > 0.0 ? std::asin(clampUnit(eq.z / len)) * kDegrees : 0.0;
    return out;
}

Matrix3 multiplyMatrix3(const Matrix3& a, const Matrix3& b) {
    Matrix3 out{};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Row-major product; applied to a vector, b acts first and then a.
            out[row * 3 + col] =
                a[row * 3] * b[col] + a[row * 3 + 1] * b[3 + col] + a[row * 3 + 2] * b[6 + col];
        }
    }
    return out;
}

Vec3d multiplyMatrix3(const Matrix3& m, const Vec3d& v) {
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
            m[6] * v.x + m[7] * v.y + m[8] * v.z};
}

// Needs universal time, because it follows the Earth's rotation. Longitude is in degrees, positive
// to the east. The angle gains about 0.986 degrees on each full turn per day, so stars rise some
// four minutes earlier every night.
double siderealTime(double julianDayUt, double longitude) {
    const double D = julianDayUt - kJ2000;
    const double gmst = 280.46061837 + 360.98564736629 * D + 2.9078786294442636e-13 * D * D -
                        5.301590200884667e-22 * D * D * D;
    return reduceDegrees(reduceDegrees(gmst) + longitude);
}

Matrix3 precessionMatrix(double julianDayTt) {
    const double D = julianDayTt - kJ2000;
    const double zeta =
        (1.7539114001064718e-5 * D + 6.285667317814577e-14 * D * D + 1.0260087697386295e-19 * D * D * D) *
        kRadians;
    const double z =
        (1.7539114001064718e-5 * D + 2.279314396271784e-13 * D * D + 1.0376951681049157e-19 * D * D * D) *
        kRadians;
    // Already in radians, unlike the two angles above, whose coefficients are in degrees.
    const double theta =
        2.660417099293544e-7 * D - 1.5504799965547943e-15 * D * D - 4.162202479250254e-21 * D * D * D;
    // Takes J2000 directions to those of the given day. The rightmost rotation acts first, so the
    // order matters; at J2000 all three angles are 0 and the product is the identity.
    return multiplyMatrix3(multiplyMatrix3(rotationZ(-z), rotationY(theta)), rotationZ(-zeta));
}

Matrix3 horizonFrameMatrix(double localSiderealTime, double latitude) {
    const double st = sinDeg(localSiderealTime), ct = cosDeg(localSiderealTime);
    const double sp = sinDeg(latitude), cp = cosDeg(latitude);
    // The rows are the observer's east, north and up directions in equatorial coordinates, so the
    // product with a vector gives x east, y north and z up.
    return {-st, ct, 0, -sp * ct, -sp * st, cp, cp * ct, cp * st, sp};
}

Vec3d equatorialVector(double rightAscension, double declination) {
    return {cosDeg(declination) * cosDeg(rightAscension), cosDeg(declination) * sinDeg(rightAscension),
            sinDeg(declination)};
}

double vectorToAltAz(const Vec3d& v, double& azimuth) {
    // Expects a horizon vector. With x before y the angle runs from north through east: (1, 0, 0)
    // gives 90.
    azimuth = reduceDegrees(std::atan2(v.x, v.y) * kDegrees);
    const double len = length(v);
    return len > 0.0 ? std::asin(clampUnit(v.z / len)) * kDegrees : 0.0;
}

double atmosphericExtinction(double altitude) {
    // Written as a negation so that NaN also takes this branch.
    if (!(altitude > -1.0)) {
        return 10.0;
    }
    // Altitudes from -1 to 0 count as the horizon, where the loss is 0.2 / 0.025 = 8 magnitudes;
    // at the zenith it is about 0.2.
    const double s = std::sin(std::max(altitude, 0.0) * kRadians);
    return 0.2 / (s + 0.025 * std::exp(-11.0 * s));
}

MoonEcliptic geocentricMoon(double d) {
    return moonFromSun(d, sunState(d));
}

void computeMoonAndPlanets(double julianDayUt, double latitude, double longitude,
                           std::array<SkyBody, kSkyBodyCount>& bodies) {
    const double d = elementDay(julianDayUt);
    const double obliquity = eclipticObliquity(d);
    const SunState sun = sunState(d);
    for (int slot = 0; slot < kSkyBodyCount; ++slot) {
        bodies[slot].id = slot;
    }
    fillSun(sun, obliquity, bodies[kSun]);
    // Sidereal time takes the Julian day, not d, which counts from another epoch and includes the
    // terrestrial offset.
    fillMoon(d, obliquity, sun, latitude, siderealTime(julianDayUt, longitude), bodies[kMoon]);
    const OuterAnomalies anomalies{reduceDegrees(orbitalElements(kJupiter, d).M),
                                   reduceDegrees(orbitalElements(kSaturn, d).M),
                                   reduceDegrees(orbitalElements(kUranus, d).M)};
    // Relies on the planet constants being consecutive from Mercury to Neptune, as they also index
    // the array.
    for (int body = kMercury; body <= kNeptune; ++body) {
        fillPlanet(body, d, obliquity, sun, anomalies, bodies[body]);
    }
}

// Geometric altitude of the Sun's centre in degrees, without refraction.
double sunAltitudeAt(double unixSeconds, double latitude, double longitude) {
    const double jd = julianDay(unixSeconds);
    const double d = elementDay(jd);
    SkyBody sun;
    fillSun(sunState(d), eclipticObliquity(d), sun);
    const Matrix3 frame = horizonFrameMatrix(siderealTime(jd, longitude), latitude);
    double azimuth = 0;
    return vectorToAltAz(multiplyMatrix3(frame, equatorialVector(sun.rightAscension, sun.declination)),
                         azimuth);
}

double nextDarkTime(double unixSeconds, double latitude, double longitude) {
    constexpr double kStep = 300.0;
    constexpr double kSpan = 26.0 * 3600.0;
    constexpr double kDark = -15.0;
    // Below -12 the present moment is dark enough, although the search aims for -15. It also means
    // the first sample below cannot pass the -15 test, so the step back never reaches before the
    // start.
    if (sunAltitudeAt(unixSeconds, latitude, longitude) < -12.0) {
        return unixSeconds;
    }
    double lowestTime = unixSeconds;
    double lowestAltitude = 1e9;
    // The span is longer than a day, so a whole night falls within it wherever the search starts.
    for (double u = unixSeconds; u < unixSeconds + kSpan; u += kStep) {
        const double altitude = sunAltitudeAt(u, latitude, longitude);
        if (altitude < kDark) {
            double lower = u - kStep;
            // Bisection: lower is not yet dark and u is. Nine halvings narrow 300 seconds to about
            // 0.6, and u, the dark end, is returned.
            for (int step = 0; step < 9; ++step) {
                const double middle = (lower + u) * 0.5;
                if (sunAltitudeAt(middle, latitude, longitude) < kDark) {
                    u = middle;
                } else {
                    lower = middle;
                }
            }
            return u;
        }
        if (altitude < lowestAltitude) {
            lowestAltitude = altitude;
            lowestTime = u;
        }
    }
    // The Sun never got below -15 in the span, as on summer nights at high latitudes, so the
    // darkest sample has to do.
    return lowestTime;
}

} // namespace vl
