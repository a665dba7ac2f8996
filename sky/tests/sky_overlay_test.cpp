/*
 * Runs the sky overlay from projection to finished sprites and checks stars, planets, the Moon and
 * constellation lines in turn. Most tests fill a sky from test::emptySky by hand, call build, and
 * turn sprite positions back into azimuth and apparent altitude with test::seenPlace. The eclipse
 * and fixed-instant tests call update to get real frames, which needs latitude and longitude set
 * beforehand. The last test goes through settings, catalogues and a three-monitor layout to check
 * the whole path with real data.
 */
#include "sky/sky_overlay.h"

#include "settings/settings.h"
#include "sky/night_sky_loader.h"
#include "sky/sky_lighting.h"
#include "sky/tests/sky_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vl {
namespace {

using test::horizonVector;
using test::kDeg;
using test::screenView;
using test::starAt;

// The sky is not const because buildSkyOverlay also writes starsDrawn into it. Without lists the
// call makes sprites but no text. The last two arguments are the text cell, 8 by 16 pixels.
std::vector<SkySprite> build(NightSky& sky, const PanoramaView& view, OverlayLists* lists = nullptr) {
    std::vector<SkySprite> sprites;
    buildSkyOverlay(sky, view, sprites, lists, 8.0f, 16.0f);
    return sprites;
}

// Keeps the order of the input, so indices still follow the drawing order within one type.
std::vector<SkySprite> ofType(const std::vector<SkySprite>& sprites, int32_t type) {
    std::vector<SkySprite> out;
    std::copy_if(sprites.begin(), sprites.end(), std::back_inserter(out),
                 [&](const SkySprite& s) { return s.type == type; });
    return out;
}

TEST(SkyProjection, RefractionAndVisibilityNearTheHorizon) {
    const PanoramaView view = screenView();
    struct Case {
        double altitude;
        bool visible;
        double apparent; // refracted altitude where visible
    };
    // Refraction lifts a point by more the lower it stands: 0.483 degrees at the horizon, 0.562 at
    // -0.5 and 0.646 at -1. The point at -1 still counts as visible although its apparent altitude
    // is negative, so the projection keeps a small band below the horizon.
    const Case cases[] = {
        {30.0, true, 30.0 + 0.0294}, {0.0, true, 0.483}, {-0.5, true, 0.062},
        {-1.0, true, -0.354},        {-2.0, false, 0},   {-2.5, false, 0},
    };
    for (const Case& c : cases) {
        const SkyProjection p = projectSkyToView(view, 180.0, horizonVector(180.0, c.altitude), 0.0);
        EXPECT_EQ(p.visible, c.visible) << c.altitude;
        EXPECT_NEAR(p.altitude, c.altitude, 1e-9) << "the true altitude is returned";
        // Screen coordinates are compared for visible points alone; the true altitude above is
        // promised in both cases.
        if (c.visible) {
            EXPECT_NEAR(test::seenPlace(view, 180.0, p.x, p.y).apparentAltitude, c.apparent, 2e-3)
                << c.altitude;
            EXPECT_NEAR(p.x, 0.0f, 1e-6f);
        }
    }
    // A tolerance of zero demands exactly 0, not just a small value.
    EXPECT_NEAR(refraction(-5.0), 0.0, 0.0) << "no refraction deep below the horizon";
}

TEST(SkyProjection, AzimuthRunsLeftToRightAndWrapsBehindTheViewer) {
    const PanoramaView view = screenView();
    // Facing south, the south-west lies to the right, the south-east to the left.
    const SkyProjection west = projectSkyToView(view, 180.0, horizonVector(200.0, 10.0), 0.0);
    const SkyProjection east = projectSkyToView(view, 180.0, horizonVector(160.0, 10.0), 0.0);
    ASSERT_TRUE(west.visible && east.visible);
    // x is linear in azimuth and does not depend on altitude: 20 degrees is 0.349 radians, divided
    // by the half width of the view.
    EXPECT_NEAR(west.x, 20.0 * kDeg / view.halfWidth, 1e-5);
    EXPECT_NEAR(east.x, -west.x, 1e-5);
    // Facing north (0), azimuth 350 is just left of centre, not 350 degrees away.
    const SkyProjection wrapped = projectSkyToView(view, 0.0, horizonVector(350.0, 10.0), 0.0);
    EXPECT_TRUE(wrapped.visible);
    EXPECT_NEAR(wrapped.x, -10.0 * kDeg / view.halfWidth, 1e-5);
    // Behind the viewer: out of sight even with a wide margin.
    EXPECT_FALSE(projectSkyToView(view, 0.0, horizonVector(180.0, 10.0), 2.0).visible);
    // The margin widens the accepted range beyond the screen edge: 2 still leaves a point 180
    // degrees away outside, 4 takes it in.
    EXPECT_TRUE(projectSkyToView(view, 0.0, horizonVector(180.0, 10.0), 4.0).visible);
}

TEST(SkyStars, StarsNearTheHorizonAreDrawnAsRefractionAndDirectionAllow) {
    const PanoramaView view = screenView();
    struct Case {
        double altitude;
        bool drawn;
    };
    // Refraction lifts -0.5 to 0.062 degrees, just above the horizon, while -0.6 stays just below
    // it. Stars are cut more strictly than the projection, which still calls a point at -1
    // visible.
    const Case cases[] = {{0.0, true}, {-0.5, true}, {-0.6, false}, {45.0, false} /* above the view */};
    for (const Case& c : cases) {
        NightSky sky = test::emptySky();
        sky.stars = {starAt(180.0, c.altitude, -1.4f)}; // bright enough to shine through 8 magnitudes of air
        const auto sprites = build(sky, view);
        EXPECT_EQ(sprites.size(), c.drawn ? 1u : 0u) << c.altitude;
        EXPECT_EQ(sky.starsDrawn, c.drawn ? 1 : 0);
    }
}

TEST(SkyStars, PointSpriteCarriesPlaceSizeColourAndTwinkle) {
    const PanoramaView view = screenView(1920, 1080);
    NightSky sky = test::emptySky(90.0);
    sky.options.starBrightness = 1.0f;
    // Bright star high up, a faint one just above the horizon.
    sky.stars = {starAt(100.0, 20.0, -1.5f), starAt(85.0, 3.0, 3.0f)};
    sky.stars[0].colour = {0.8f, 0.9f, 1.0f};
    const auto sprites = build(sky, view);
    ASSERT_EQ(sprites.size(), 2u);
    const SkySprite& bright = sprites[0];
    const test::SeenPlace seen = test::seenPlace(view, 90.0, bright.position[0], bright.position[1]);
    EXPECT_NEAR(seen.azimuth, 100.0, 1e-3);
    EXPECT_NEAR(seen.apparentAltitude, 20.0 + refraction(20.0), 1e-3);
    EXPECT_EQ(bright.type, kSkyPoint);
    // 1.25 pixels at the smallest scale (0.7 for a 1080-row view).
    EXPECT_NEAR(bright.size, 1.25f * 0.7f * 2.0f / 1080.0f, 1e-7f);
    const double k = atmosphericExtinction(20.0);
    // The exponent is 0.17 per magnitude, not the physical 0.4, which squeezes the range: five
    // magnitudes make a factor of about 7 instead of 100. Without air, magnitude -1.5 would give
    // 0.8 * 1.8 = 1.44.
    EXPECT_NEAR(bright.brightness, 0.8 * std::pow(10.0, -0.17 * (-1.5 + k)), 1e-5);
    // Extinction reddens: relative to green, red gains and blue loses.
    EXPECT_GT(bright.colour[0] / bright.colour[1], 0.8f / 0.9f);
    EXPECT_LT(bright.colour[2] / bright.colour[1], 1.0f / 0.9f);
    // Low stars twinkle more; the phase is the star's own.
    const SkySprite& low = sprites[1];
    EXPECT_GT(low.a[0], bright.a[0]);
    // The amplitude falls from 0.67 at the horizon to 0.12 overhead. At 3 degrees the sine is
    // 0.052, so this gives about 0.59, against about 0.28 for the star at 20 degrees.
    EXPECT_NEAR(low.a[0], std::pow(1.0 - std::sin(3.0 * kDeg), 3.0) * 0.55 + 0.12, 1e-5);
    EXPECT_FLOAT_EQ(low.a[1], 0.25f);
    EXPECT_LT(low.brightness, bright.brightness);
}

// Stars of the J2000 catalogue at a fixed instant and place, against the
// altitude and azimuth that spherical trigonometry gives from the hour angle.
TEST(SkyStars, KnownStarsStandWhereTheHourAngleSaysAtAFixedInstant) {
    struct Star {
        const char* name;
        double ra, dec; // J2000, degrees
    };
    const Star stars[] = {{"Sirius", 101.2872, -16.7161},
                          {"Betelgeuse", 88.7929, 7.4071},
                          {"Polaris", 37.9546, 89.2641},
                          {"Capella", 79.1723, 45.9980}};
    const double unix = 1768510800.0; // 2026 Jan 15 21:00 UT
    const double latitude = 52.5, longitude = 13.4;
    const double jd = julianDay(unix);
    const double lst = siderealTime(jd, longitude);
    // Sidereal time follows the rotation of the Earth and takes the plain Julian day, while
    // precession runs on terrestrial time, hence the offset.
    const Matrix3 precession = precessionMatrix(jd + kTerrestrialOffsetDays);
    for (const Star& star : stars) {
        // The hour angle counts from the equinox of date, so the J2000 direction has to be
        // precessed before it is split into right ascension and declination.
        const Vec3d ofDate = multiplyMatrix3(precession, equatorialVector(star.ra, star.dec));
        const double ra = std::atan2(ofDate.y, ofDate.x) / kDeg, dec = std::asin(ofDate.z) / kDeg;
        // ra may be negative and h may leave -180 to 180; neither matters, as h goes only into
        // sines and cosines.
        const double h = (lst - ra) * kDeg, d = dec * kDeg, phi = latitude * kDeg;
        const double altitude =
            std::asin(std::sin(phi) * std::sin(d) + std::cos(phi) * std::cos(d) * std::cos(h)) / kDeg;
        // Azimuth counts from north through east. On the meridian h is 0 and the second argument
        // becomes sin(d - phi), negative for a star south of the zenith, which gives 180. Adding
        // 360 before fmod brings negative angles into 0 to 360.
        const double azimuth =
            std::fmod(std::atan2(-std::cos(d) * std::sin(h),
                                 std::sin(d) * std::cos(phi) - std::cos(d) * std::cos(h) * std::sin(phi)) /
                              kDeg +
                          360.0,
                      360.0);
        ASSERT_GT(altitude, 5.0) << star.name << " is up on a January night in Berlin";

        // Facing the computed azimuth puts the star on the middle column, far from the seam behind
        // the viewer.
        NightSky sky = test::emptySky(azimuth);
        sky.options.latitude = latitude;
        sky.options.longitude = longitude;
        sky.stars = {
            CatalogueStar{test::toFloat(equatorialVector(star.ra, star.dec)), {}, 0.5f, {1, 1, 1}, 0}};
        sky.update(unix);
        PanoramaView view = screenView(1920, 1080, 20.0f);
        // The vertical coordinate of a view is the tangent of the altitude, so a centre at 45
        // degrees would be 1.
        view.centreY = static_cast<float>(std::tan(altitude * kDeg)); // the star in the middle
        const auto sprites = build(sky, view);
        ASSERT_EQ(sprites.size(), 1u) << star.name;
        const test::SeenPlace seen =
            test::seenPlace(view, azimuth, sprites[0].position[0], sprites[0].position[1]);
        // remainder folds the difference across north: 359.99 against 0.01 counts as -0.02, not
        // 359.98. The tolerance widens with altitude because a step in azimuth covers less sky
        // there; at 60 degrees it is 0.02.
        EXPECT_NEAR(std::remainder(seen.azimuth - azimuth, 360.0), 0.0, 0.01 / std::cos(altitude * kDeg))
            << star.name;
        // The sprite stands at the refracted place, so refraction is taken off before comparing
        // with the geometric altitude.
        EXPECT_NEAR(seen.apparentAltitude - refraction(altitude), altitude, 0.01) << star.name;
        // Polaris alone passes this test. At declination 89.2641 it is 0.74 degrees from the pole,
        // so its altitude can differ from the latitude by about that much, hence 0.75.
        if (star.dec > 89.0) {
            EXPECT_NEAR(altitude, latitude, 0.75) << "the pole star stands at the latitude";
        }
    }
}

TEST(SkyStars, LimitingMagnitudeAndExtinctionDecideWhatIsShown) {
    const PanoramaView view = screenView();
    struct Case {
        float magnitude;
        double altitude;
        float limit;
        bool drawn;
    };
    // Two separate limits are at work: the catalogue magnitude against 6.5, then the magnitude
    // after the air against 7.1. A star of 6.4 passes the first, and 0.7 magnitudes of air are
    // enough to fail the second.
    const Case cases[] = {
        {6.4f, 20.0, 6.5f, true},  // within the limit, little air
        {6.6f, 20.0, 6.5f, false}, // fainter than the limit: the walk stops
        {6.4f, 2.0, 6.5f, false},  // dimmed by the air beyond limit + 0.6
        {2.0f, 2.0, 6.5f, true},   // bright enough to show through it
    };
    for (const Case& c : cases) {
        NightSky sky = test::emptySky();
        sky.options.limitingMagnitude = c.limit;
        sky.stars = {starAt(180.0, c.altitude, c.magnitude)};
        EXPECT_EQ(build(sky, view).size(), c.drawn ? 1u : 0u) << c.magnitude << " at " << c.altitude;
    }
}

TEST(SkyStars, BrightnessIsCappedAndScaledByTheSetting) {
    const PanoramaView view = screenView();
    NightSky sky = test::emptySky();
    // One star lands above the cap and one below it. At a setting of 20 the first would reach
    // about 28 before the air dims it and is held at 6; the second stays under about 3.3, so
    // halving the setting must halve it.
    sky.stars = {starAt(180.0, 20.0, -1.4f), starAt(181.0, 20.0, 4.0f)};
    sky.options.starBrightness = 20.0f;
    auto sprites = build(sky, view);
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_FLOAT_EQ(sprites[0].brightness, 6.0f);
    const float scaled = sprites[1].brightness;
    sky.options.starBrightness = 10.0f;
    sprites = build(sky, view);
    EXPECT_NEAR(sprites[1].brightness, scaled / 2.0f, 1e-5f);
}

TEST(SkyStars, ProperMotionMovesAStarOverTheYears) {
    const PanoramaView view = screenView();
    NightSky sky = test::emptySky();
    sky.stars = {starAt(180.0, 20.0, 1.0f)};
    // One degree per century towards the west.
    const Vec3d west = horizonVector(270.0, 0.0);
    // Motion is a vector in radians per year, so a hundredth of a degree per year adds up to one
    // degree over the 100 years set below. At altitude 20 the horizontal distance is cos 20, and a
    // sideways shift of 0.01745 turns the azimuth by 0.01745 / 0.94, or 1.06 degrees.
    sky.stars[0].motion = test::toFloat(west * (kDeg / 100.0));
    // Set by hand, with no call to update, so the identity frames stay as they are.
    sky.yearsSinceJ2000 = 100.0;
    const auto sprites = build(sky, view);
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_NEAR(test::seenPlace(view, 180.0, sprites[0].position[0], sprites[0].position[1]).azimuth, 181.06,
                0.01);
}

TEST(SkyPlanets, PlanetsAreTintedPointsWithinTheLimit) {
    const PanoramaView view = screenView();
    NightSky sky = test::emptySky();
    sky.options.planets = true;
    sky.options.limitingMagnitude = 6.5f;
    // With identity frames a body's right ascension a and declination d
    // stand at azimuth 90 - a and altitude d.
    const auto place = [&](int slot, double azimuth, double altitude, double magnitude) {
        sky.bodies[slot].rightAscension = 90.0 - azimuth;
        sky.bodies[slot].declination = altitude;
        sky.bodies[slot].magnitude = magnitude;
    };
    // Puts all the planets below the horizon first, so that the two placed afterwards are the only
    // ones that can appear.
    for (int slot = kMercury; slot <= kNeptune; ++slot)
        place(slot, 0.0, -30.0, 0.0); // out of sight
    place(kMars, 175.0, 15.0, -1.0);
    place(kNeptune, 185.0, 15.0, 7.8); // too faint
    const auto sprites = build(sky, view);
    ASSERT_EQ(sprites.size(), 1u);
    const SkySprite& mars = sprites[0];
    EXPECT_NEAR(test::seenPlace(view, 180.0, mars.position[0], mars.position[1]).azimuth, 175.0, 1e-3);
    EXPECT_GT(mars.colour[0], 2.0f * mars.colour[2]) << "Mars is red";
    // Planets get a fixed, weak twinkle. The star formula would give about 0.34 at this altitude
    // of 15 degrees, and never less than 0.12.
    EXPECT_FLOAT_EQ(mars.a[0], 0.04f);
    EXPECT_NEAR(mars.size, 1.15f * 0.7f * 2.0f / 1080.0f, 1e-7f);
    sky.options.planets = false;
    EXPECT_TRUE(build(sky, view).empty());
}

// The real sky of two eclipses: the Moon's lit side faces the Sun.
TEST(SkyMoon, LightingAtEclipsesAndThePoleDirection) {
    struct Case {
        const char* name;
        double unix;
        double latitude, longitude;
        double towardObserver; // A.z: 1 for a full Moon, -1 for a new one
    };
    const Case cases[] = {
        {"total lunar eclipse 2022 Nov 8", 1667905140.0, 39.74, -104.99, 1.0},
        {"total solar eclipse 2017 Aug 21", 1503339932.0, 36.97, -87.67, -1.0},
    };
    for (const Case& c : cases) {
        NightSky sky = test::emptySky();
        sky.options.moon = true;
        sky.options.latitude = c.latitude;
        sky.options.longitude = c.longitude;
        // The order matters: update needs the place on Earth, and the view direction below needs
        // the Moon's azimuth that update computes.
        sky.update(c.unix);
        ASSERT_GT(sky.moonAltitude, 5.0) << c.name;
        sky.options.viewAzimuth = sky.moonAzimuth;
        // A view steep enough to hold the Moon.
        const PanoramaView view = screenView(1920, 1080, 80.0f);
        PanoramaView high = view;
        // Raises the centre to the Moon's true altitude, so that refraction alone shifts it from
        // the middle row.
        high.centreY = static_cast<float>(std::tan(sky.moonAltitude * kDeg));
        const auto moons = ofType(build(sky, high), kSkyMoonDisc);
        ASSERT_EQ(moons.size(), 1u) << c.name;
        const SkySprite& moon = moons[0];
        EXPECT_NEAR(moon.a[2], c.towardObserver, 0.01) << c.name;
        // b holds the direction of the celestial pole on the screen as a unit vector, so its
        // length must stay 1 wherever the Moon stands.
        EXPECT_NEAR(std::hypot(moon.b[0], moon.b[1]), 1.0, 1e-5);
        // Facing the Moon, the celestial pole of a northern observer is up.
        EXPECT_GT(moon.b[1], 0.5f) << c.name;
        EXPECT_NEAR(moon.position[0], 0.0f, 1e-4f);
        // The diameter is in degrees, and pi / 360 halves it and converts to radians in one step:
        // 0.5 degrees gives a radius of 0.00436, which pixelsPerUnit turns into pixels.
        const double radiusPixels =
            sky.bodies[kMoon].apparentDiameter * std::numbers::pi / 360.0 * view.pixelsPerUnit;
        EXPECT_NEAR(moon.size, radiusPixels * 2.0 / 1080.0, 1e-6);
        if (c.towardObserver > 0) {
            EXPECT_NEAR(moon.brightness, 1.4f, 0.02f) << "a full Moon is at its brightest";
            EXPECT_NEAR(moon.a[3], 0.0f, 1e-4f) << "no earthshine on a full Moon";
        } else {
            // Earthshine runs opposite to the phase: 0 on the full Moon above, 0.006 on the new
            // one.
            EXPECT_NEAR(moon.a[3], 0.006f, 1e-4f) << "earthshine on a new Moon";
        }
        // Reddened by the air, most at the blue end.
        EXPECT_GT(moon.colour[0], moon.colour[1]);
        EXPECT_GT(moon.colour[1], moon.colour[2]);
    }
}

TEST(SkyMoon, BelowTheHorizonOrSwitchedOffThereIsNoMoon) {
    NightSky sky = test::emptySky();
    sky.options.moon = true;
    sky.options.latitude = 39.74;
    sky.options.longitude = -104.99 + 180.0; // the other side of the Earth: the Moon is down
    sky.update(1667905140.0);
    ASSERT_LT(sky.moonAltitude, -5.0);
    // Facing the Moon's azimuth leaves its altitude as the sole reason for the missing disc;
    // looking elsewhere would hide it anyway.
    sky.options.viewAzimuth = sky.moonAzimuth;
    EXPECT_TRUE(ofType(build(sky, screenView()), kSkyMoonDisc).empty());
    EXPECT_FALSE(moonlight(sky).has_value());
}

// The ends are directions in the horizon frame, which serve as catalogue directions because the
// frames of emptySky are identities.
ConstellationSegment segmentBetween(double az1, double alt1, double az2, double alt2, bool zodiac) {
    return {test::toFloat(horizonVector(az1, alt1)), test::toFloat(horizonVector(az2, alt2)), zodiac};
}

TEST(SkyConstellations, LinesModeSeamShortSegmentsAndTheHorizon) {
    const PanoramaView view = screenView();
    NightSky sky = test::emptySky(180.0);
    // Two segments can be drawn, one of them zodiacal; the other four must be dropped in all
    // modes. The one across the seam has its ends 160 degrees to the left and 160 to the right of
    // the view, so joining them naively would draw a line over the whole screen.
    sky.segments = {
        segmentBetween(175.0, 10.0, 185.0, 15.0, true),  // drawn
        segmentBetween(170.0, 12.0, 172.0, 20.0, false), // drawn with all lines
        segmentBetween(178.0, 10.0, 178.1, 10.1, true),  // too short
        segmentBetween(170.0, -3.0, 175.0, -4.0, true),  // below the horizon
        segmentBetween(20.0, 10.0, 340.0, 12.0, true),   // behind the viewer, across the seam
        segmentBetween(230.0, 10.0, 240.0, 12.0, true),  // both ends beyond the right edge
    };
    struct Case {
        int32_t mode;
        size_t lines;
    };
    // Mode 0 draws nothing, 1 the zodiac and 2 all constellations, which leaves 0, 1 and 2 lines.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}}) {
        sky.options.constellationLines = c.mode;
        EXPECT_EQ(ofType(build(sky, view), kSkyLine).size(), c.lines) << c.mode;
    }
}

TEST(SkyConstellations, LinesStopShortOfTheirStars) {
    const PanoramaView view = screenView(1920, 1080);
    NightSky sky = test::emptySky(180.0);
    sky.options.constellationLines = 2;
    sky.segments = {segmentBetween(175.0, 10.0, 185.0, 10.0, false)};
    const auto lines = build(sky, view);
    ASSERT_EQ(lines.size(), 1u);
    const SkyProjection a = projectSkyToView(view, 180.0, horizonVector(175.0, 10.0), 0.0);
    const SkyProjection b = projectSkyToView(view, 180.0, horizonVector(185.0, 10.0), 0.0);
    // Lines scale with the rows of the view over 1440, unlike the point sprites, whose scale is
    // 0.7 at 1080 rows.
    const float w = 0.75f; // 1080 / 1440
    // Half of the 1920 columns, 960, turns a difference in screen units into pixels.
    const float full = (b.x - a.x) * 960.0f;
    const float drawn = (lines[0].a[0] - lines[0].position[0]) * 960.0f;
    // Each end is pulled in by 7 * 0.75 = 5.25 pixels, so the line loses 10.5 in total.
    EXPECT_NEAR(drawn, full - 14.0f * w, 1e-2f);
    EXPECT_NEAR(lines[0].position[0] * 960.0f, a.x * 960.0f + 7.0f * w, 1e-2f);
    // Both ends share one altitude, so shortening the line along its own direction leaves y
    // unchanged.
    EXPECT_NEAR(lines[0].position[1], a.y, 1e-5f);
    EXPECT_NEAR(lines[0].size, 0.6f * w * 2.0f / 1080.0f, 1e-7f);
    EXPECT_FLOAT_EQ(lines[0].brightness, 0.05f);
}

// The embedded catalogues over a three-monitor panorama on a winter night.
TEST(SkyOverlay, FullCatalogueOverAPanorama) {
    const SkyCatalogues catalogues = processSkyCatalogues();
    ASSERT_FALSE(catalogues.stars.empty()) << "the development copy of the star catalogue";
    Settings settings;
    // Settings are scaled integers: 525000 is 52.5 degrees in steps of 0.0001, and the limiting
    // magnitude 65 below means 6.5.
    settings.Latitude = 525000;
    settings.Longitude = 134000;
    settings.SkyGrid = 1;
    settings.SkyEdgeCoordinates = 1;
    settings.SkyMessier = 1;
    settings.ConstellationLines = 2;
    settings.LimitingMagnitude = 65;
    std::unique_ptr<NightSky> sky;
    SkyClock clock;
    loadNightSky(sky, clock, settings, 1768446000.0 /* 2026 Jan 15 03:00 UT */, 1768446000.0, catalogues);
    ASSERT_TRUE(sky);
    // Three monitors of equal size side by side, the middle one starting at x = 0; the layout
    // gives the views the loop walks through.
    const PanoramaLayout layout = buildPanoramaLayout(
        {{-1920, 0, 1920, 1080, false, 0}, {0, 0, 1920, 1080, true, 0}, {1920, 0, 1920, 1080, false, 0}},
        40.0f, LayoutArrangement::Panorama, LayoutAngles::Manual, 1.0f);
    int stars = 0;
    for (const PanoramaView& view : layout.views) {
        OverlayLists lists;
        std::vector<SkySprite> sprites;
        buildSkyOverlay(*sky, view, sprites, &lists, 8.0f, 16.0f);
        // starsDrawn holds the count of the latest build, so it is added up view by view, right
        // after the call.
        stars += sky->starsDrawn;
        // Every point is a star or one of the seven planets.
        const auto points = static_cast<int>(ofType(sprites, kSkyPoint).size());
        EXPECT_GE(points, sky->starsDrawn);
        // Stars and planets share the point type, so up to seven points may come on top of the
        // star count.
        EXPECT_LE(points, sky->starsDrawn + 7);
        EXPECT_FALSE(ofType(sprites, kSkyLine).empty());
        EXPECT_FALSE(lists.rects.empty());
        for (const SkySprite& s : sprites) {
            EXPECT_TRUE(std::isfinite(s.position[0]) && std::isfinite(s.position[1]) &&
                        std::isfinite(s.brightness));
            EXPECT_GE(s.brightness, 0.0f);
            // The same cap of 6 that a single bright star runs into at a high brightness setting.
            EXPECT_LE(s.brightness, 6.0f);
        }
    }
    // About a sixth of the sky's stars brighter than 6.5 fall in a 110-degree-wide strip.
    EXPECT_GT(stars, 500);
    EXPECT_LT(stars, 4000);
}

} // namespace
} // namespace vl
