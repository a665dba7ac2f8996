/*
 * Checks what the renderer is told about the sky's frame and light: the horizon-to-galactic matrix
 * and its packed rows, the moonlight, and the places of the bodies. skyAt computes a complete sky
 * for a real instant and place, and the tests hold the results against known directions or against
 * the sky's own Moon values. Several tests then change options or moonAltitude without another
 * update, since the functions under test read these fields at the call.
 */
#include "sky/sky_lighting.h"

#include "sky/night_sky.h"
#include "sky/tests/sky_fixture.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

using test::kDeg;

// The place goes into the options first because update receives nothing but the instant.
NightSky skyAt(double unix, double latitude, double longitude, double viewAzimuth = 180.0) {
    NightSky sky;
    sky.options.latitude = latitude;
    sky.options.longitude = longitude;
    sky.options.viewAzimuth = viewAzimuth;
    sky.update(unix);
    return sky;
}

TEST(GalacticFrame, KnownDirectionsMapToGalacticAxes) {
    const NightSky sky = skyAt(1768510800.0, 52.5, 13.4);
    const Matrix3 m = horizonToGalactic(sky);
    struct Case {
        const char* name;
        double ra, dec; // J2000
        Vec3d galactic;
    };
    const Case cases[] = {
        {"galactic centre", 266.40499, -28.93617, {1, 0, 0}},
        {"north galactic pole", 192.85948, 27.12825, {0, 0, 1}},
        {"longitude 90", 318.00436, 48.32963, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        // The matrix under test starts from horizon vectors, so the J2000 direction is first taken
        // into the horizon frame. A tolerance of 1e-4 per component is about 0.006 degrees.
        const Vec3d horizon = multiplyMatrix3(sky.equatorialToHorizon, equatorialVector(c.ra, c.dec));
        const Vec3d g = multiplyMatrix3(m, horizon);
        EXPECT_NEAR(g.x, c.galactic.x, 1e-4) << c.name;
        EXPECT_NEAR(g.y, c.galactic.y, 1e-4) << c.name;
        EXPECT_NEAR(g.z, c.galactic.z, 1e-4) << c.name;
    }
}

TEST(GalacticFrame, RowsCarryTheSwitchAzimuthAndRealSkyFlag) {
    NightSky sky = skyAt(1768510800.0, 52.5, 13.4, 90.0);
    std::array<float, 16> rows = galacticFrameRows(sky);
    const Matrix3 m = horizonToGalactic(sky);
    // Rows are four floats wide: the matrix fills the first three columns and the fourth carries
    // extras, at 3, 7 and 11. The azimuth at 7 is in radians, so 90 degrees is stored as 1.5708.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_FLOAT_EQ(rows[r * 4 + c], static_cast<float>(m[r * 3 + c]));
    EXPECT_FLOAT_EQ(rows[3], 1.0f);
    EXPECT_NEAR(rows[7], 90.0 * kDeg, 1e-6);
    EXPECT_FLOAT_EQ(rows[11], 1.0f);
    for (int i = 12; i < 16; ++i)
        EXPECT_FLOAT_EQ(rows[i], 0.0f);
    sky.options.milkyWay = false;
    rows = galacticFrameRows(sky);
    EXPECT_FLOAT_EQ(rows[3], 0.0f);
}

TEST(Moonlight, ComesFromTheMoonAndGrowsWithItsHeight) {
    // The full Moon of the lunar eclipse, seen from Denver.
    NightSky sky = skyAt(1667905140.0, 39.74, -104.99);
    ASSERT_GT(sky.moonAltitude, 5.0);
    sky.options.viewAzimuth = sky.moonAzimuth;
    std::optional<DirectLight> light = moonlight(sky);
    ASSERT_TRUE(light);
    const double h = sky.moonAltitude * kDeg;
    EXPECT_NEAR(light->direction[0], 0.0f, 1e-6f) << "straight ahead";
    EXPECT_NEAR(light->direction[1], std::sin(h), 1e-6);
    EXPECT_NEAR(light->direction[2], std::cos(h), 1e-6);
    // Moonlight grows linearly with altitude up to 25 degrees, where 0.04 * 25 reaches 1, and is
    // scaled by the lit fraction; a full Moon at 10 degrees gives 0.4.
    const double e = std::min(1.0, 0.04 * sky.moonAltitude) * sky.bodies[kMoon].illuminatedFraction;
    EXPECT_NEAR(light->direction[3], e * 4e-6, 1e-12);
    EXPECT_FLOAT_EQ(light->colour[3], 0.00015f);
    // Facing a quarter turn to the left of the Moon, it shines from the right.
    sky.options.viewAzimuth = sky.moonAzimuth - 90.0;
    light = moonlight(sky);
    ASSERT_TRUE(light);
    EXPECT_NEAR(light->direction[0], std::cos(h), 1e-6);
    EXPECT_NEAR(light->direction[2], 0.0f, 1e-6f);
    // Switched off, or down: no light.
    sky.options.moon = false;
    EXPECT_FALSE(moonlight(sky));
    // The switch goes back on so that the altitude alone decides the next result.
    sky.options.moon = true;
    sky.moonAltitude = -0.1;
    EXPECT_FALSE(moonlight(sky));
}

TEST(BodyPlace, SlotsAndTheirPlaces) {
    const NightSky sky = skyAt(1503339932.0, 36.97, -87.67); // the 2017 eclipse at greatest duration
    const HorizonPlace sun = bodyAltAz(sky, kSun);
    EXPECT_NEAR(sun.altitude, 64.0, 0.5);
    const HorizonPlace moon = bodyAltAz(sky, kMoon);
    EXPECT_NEAR(moon.altitude, sky.moonAltitude, 1e-9);
    EXPECT_NEAR(moon.azimuth, sky.moonAzimuth, 1e-9);
    EXPECT_NEAR(moon.azimuth, sun.azimuth, 0.5) << "the Moon covers the Sun";
    // One below the first slot, one past the last and far beyond: each must give the straight-down
    // place instead of reading outside the array. The cast is there because a braced list needs a
    // single element type.
    for (const int slot : {-1, static_cast<int>(kSkyBodyCount), 1000}) {
        const HorizonPlace none = bodyAltAz(sky, slot);
        EXPECT_DOUBLE_EQ(none.altitude, -90.0) << slot;
        EXPECT_DOUBLE_EQ(none.azimuth, 0.0) << slot;
    }
}

} // namespace
} // namespace vl
