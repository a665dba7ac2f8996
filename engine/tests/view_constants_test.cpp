/*
 * Checks the constant block that viewConstants builds, comparing single entries with values worked
 * out by hand. Most cases go through constantsFor, which supplies one standard view, a show time
 * of 10 s and no sky, so a test names just what it varies. The flash light tests follow a light
 * from its age to its strength, then to its slot, direction and share of the ambient. The last
 * test adds a real night sky and checks how the Moon shares the direct light slots with the
 * flashes.
 */
#include "engine/view_constants.h"

#include "settings/settings.h"
#include "sky/night_sky.h"
#include "sky/sky_lighting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vl {
namespace {

// Lays out a single monitor and returns a copy of its one view, so the temporary layout may go
// away. Tests that use the default size rely on the height of 1080.
PanoramaView screen(int width = 1920, int height = 1080) {
    return buildPanoramaLayout({{0, 0, width, height, true, 0.0f}}, 40.0f, LayoutArrangement::SeparateViews,
                               LayoutAngles::Manual, 1.0f)
        .views[0];
}

// The scenario hash is fixed at 30, which ViewAndFixedEntries expects to find in sceneInfo[1].
ViewConstants constantsFor(const Settings& s, const std::vector<FlashLight>& lights = {}, double time = 10.0,
                           const ViewOutput& output = {}, const NightSky* sky = nullptr) {
    return viewConstants(s, screen(), output, time, 30, lights, sky);
}

FlashLight lightAt(Vec3 position, double time, float flash, float glow = 0.0f, float glowDuration = 1.0f) {
    FlashLight l;
    l.position = position;
    l.colour = {1.0f, 0.5f, 0.25f};
    l.time = time;
    l.flash = flash;
    l.glow = glow;
    l.glowDuration = glowDuration;
    l.radiusGrowth = 30.0f;
    return l;
}

TEST(ViewConstants, ViewAndFixedEntries) {
    const Settings s;
    const PanoramaView view = screen();
    // 3700.5 s lies past the first hour, so the wrap is visible: 3700.5 - 3600 = 100.5.
    const ViewConstants c = constantsFor(s, {}, 3700.5);
    EXPECT_FLOAT_EQ(c.cameraPosition[1], 1.7f);
    EXPECT_FLOAT_EQ(c.viewWindow[0], view.centreX);
    EXPECT_FLOAT_EQ(c.viewWindow[1], view.halfWidth);
    EXPECT_FLOAT_EQ(c.viewWindow[2], view.centreY);
    EXPECT_FLOAT_EQ(c.viewWindow[3], view.halfHeight);
    EXPECT_FLOAT_EQ(c.pixelsPerUnit, view.pixelsPerUnit);
    EXPECT_FLOAT_EQ(c.inverseViewSize[1], 1.0f / 1080.0f);
    EXPECT_FLOAT_EQ(c.spriteScale, 1.1f);
    // The sprite scale follows the height above 1440 pixels: 2160 / 1440 = 1.5. At 1080 the ratio
    // would be 0.75 and is held at 1, which leaves the plain 1.1 checked above.
    EXPECT_FLOAT_EQ(viewConstants(s, screen(3840, 2160), {}, 0, 1, {}, nullptr).spriteScale, 1.5f * 1.1f);
    EXPECT_FLOAT_EQ(c.timeOfHour, 100.5f);
    EXPECT_FLOAT_EQ(c.streakTime, 0.025f);
    EXPECT_FLOAT_EQ(c.extinctionPerMetre, 1.0f / 9000.0f);
    EXPECT_FLOAT_EQ(c.farDistance, 20000.0f);
    EXPECT_FLOAT_EQ(c.smokeBloomShare, 0.15f);
    EXPECT_FLOAT_EQ(c.silhouetteTangent, 0.06f);
    EXPECT_FLOAT_EQ(c.sceneInfo[1], 30.0f);
    EXPECT_FLOAT_EQ(c.sceneInfo[2], static_cast<float>(s.Ground));
    for (const float v : c.galacticFrame)
        EXPECT_EQ(v, 0.0f) << "zero without a sky";
}

TEST(ViewConstants, SettingsAndDisplayEntries) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. Each one changes
        // a default Settings, so cases with an empty lambda depend on the defaults.
        void (*change)(Settings&);
        ViewOutput output;
        float ViewConstants::*field;
        float expected;
    };
    // Expected values are the setting times its scale: exposure -10 is 2^-1 * 5000000 = 2500000,
    // bloom 200 * 0.00045 = 0.09, saturation 50 * 0.012 = 0.6. SDR white is raised to 80 first and
    // then multiplied by 1.25, so 60 gives 100 and 200 gives 250.
    const Case cases[] = {
        {"exposure -1 EV",
         [](Settings& s) { s.Exposure = -10; },
         {},
         &ViewConstants::exposureScale,
         2500000.0f},
        {"exposure 0", [](Settings&) {}, {}, &ViewConstants::exposureScale, 5000000.0f},
        {"black background hides the stars",
         [](Settings& s) { s.Background = 0; },
         {},
         &ViewConstants::stars,
         0.0f},
        {"black background has no horizon",
         [](Settings& s) { s.Background = 0; },
         {},
         &ViewConstants::horizon,
         0.0f},
        {"stars off", [](Settings& s) { s.Stars = 0; }, {}, &ViewConstants::stars, 0.0f},
        {"night sky with stars", [](Settings&) {}, {}, &ViewConstants::stars, 1.0f},
        {"horizon glow off", [](Settings& s) { s.Horizon = 0; }, {}, &ViewConstants::horizon, 0.6f},
        {"bloom", [](Settings& s) { s.Bloom = 200; }, {}, &ViewConstants::bloom, 0.09f},
        {"no ground", [](Settings& s) { s.Ground = 0; }, {}, &ViewConstants::ground, 0.0f},
        {"water", [](Settings& s) { s.Water = 1; }, {}, &ViewConstants::water, 1.0f},
        {"peak from a dim display", [](Settings&) {}, {80, 300, true}, &ViewConstants::peakNits, 400.0f},
        {"peak from the display", [](Settings&) {}, {80, 1400, true}, &ViewConstants::peakNits, 1400.0f},
        {"peak from the setting",
         [](Settings& s) { s.HdrPeakNits = 600; },
         {80, 1400, true},
         &ViewConstants::peakNits,
         600.0f},
        {"SDR white never under 80 nits",
         [](Settings&) {},
         {60, 1000, false},
         &ViewConstants::sdrWhite,
         100.0f},
        {"SDR white", [](Settings&) {}, {200, 1000, false}, &ViewConstants::sdrWhite, 250.0f},
        {"HDR output", [](Settings&) {}, {80, 1000, true}, &ViewConstants::outputEncoding, 1.0f},
        {"SDR output", [](Settings&) {}, {80, 1000, false}, &ViewConstants::outputEncoding, 3.0f},
        {"saturation", [](Settings& s) { s.Saturation = 50; }, {}, &ViewConstants::saturation, 0.6f},
        {"vignette", [](Settings& s) { s.Vignette = 100; }, {}, &ViewConstants::vignette, 0.5f},
    };
    for (const Case& c : cases) {
        Settings s;
        c.change(s);
        const ViewConstants v = constantsFor(s, {}, 0.0, c.output);
        // The tolerance is relative, so a case that expects 0 has no tolerance and must match
        // exactly.
        EXPECT_NEAR(v.*c.field, c.expected, std::abs(c.expected) * 1e-6f) << c.what;
    }
}

TEST(FlashLights, NoLightsLeaveEverythingZero) {
    const ViewConstants c = constantsFor(Settings{});
    EXPECT_EQ(c.pointLightCount, 0);
    EXPECT_EQ(c.directLightCount, 0);
    EXPECT_EQ(c.flashAmbient[0], 0.0f);
    // Comparing bytes works because Light is eight floats in 32 bytes with no padding, and a float
    // of +0 has all bits clear. A -0 would fail here.
    const auto* bytes = reinterpret_cast<const unsigned char*>(c.pointLights);
    EXPECT_TRUE(std::all_of(bytes, bytes + sizeof c.pointLights, [](unsigned char b) { return b == 0; }));
}

TEST(FlashLights, StrengthOverTheLifeOfALight) {
    struct Case {
        const char* what;
        double age;
        float flash, glow, glowDuration;
        bool lit;
        float strength;
    };
    // At 0.3 s the flash is down to about 0.13 and the glow is fully risen: (1 - 0.09) * 50 =
    // 45.5. At 0.06 s the glow has risen to 0.4 and faded to 0.982, which gives 19.64. The zero
    // duration case checks that the glow is skipped before its age is divided by the duration.
    const Case cases[] = {
        {"created this frame: all flash, no glow yet", 0.0, 100.0f, 50.0f, 2.0f, true, 100.0f},
        {"afterglow risen", 0.3, 100.0f, 50.0f, 2.0f, true,
         100.0f * std::exp(-22.222221f * 0.3f) + (1.0f - 0.6f * 0.3f / 2.0f) * 50.0f},
        {"afterglow rising", 0.06, 0.0f, 50.0f, 2.0f, true, 0.4f * (1.0f - 0.6f * 0.06f / 2.0f) * 50.0f},
        {"after the afterglow", 2.5, 0.0f, 50.0f, 2.0f, false, 0},
        {"not yet burst", -0.1, 100.0f, 50.0f, 2.0f, false, 0},
        {"no glow duration", 0.5, 0.0f, 50.0f, 0.0f, false, 0},
        {"a damaged light", 0.1, std::nanf(""), 0.0f, 1.0f, false, 0},
    };
    for (const Case& c : cases) {
        const ViewConstants v =
            constantsFor(Settings{}, {lightAt({0, 200, 300}, 10.0 - c.age, c.flash, c.glow, c.glowDuration)});
        // Stops the test on a wrong count, so that slot 0 is read only when a light was put there.
        ASSERT_EQ(v.pointLightCount, c.lit ? 1 : 0) << c.what;
        if (c.lit) {
            EXPECT_NEAR(v.pointLights[0].strength, c.strength, c.strength * 1e-5f) << c.what;
        }
    }
}

TEST(FlashLights, WeightDistanceAndDirectLight) {
    const Settings s;
    // The light is at camera height and 0.5 m along x, so the squared distance is 0.25 and the
    // expected direction is exactly +x.
    FlashLight near = lightAt({0.5f, 1.7f, 0.0f}, 9.8, 10.0f);
    near.radiusTime = 0.4f;
    const ViewConstants c = constantsFor(s, {near});
    ASSERT_EQ(c.pointLightCount, 1);
    ASSERT_EQ(c.directLightCount, 1);
    const float strength = 10.0f * std::exp(-22.222221f * 0.2f);
    // Half a metre away the weight keeps the 1 m floor, the direct light does not.
    EXPECT_NEAR(c.flashAmbient[0], 0.1f * strength * 1.0f, 1e-5f);
    EXPECT_NEAR(c.flashAmbient[1], 0.1f * strength * 0.5f, 1e-5f);
    EXPECT_NEAR(c.directDirections[0][0], 1.0f, 1e-6f);
    // At exposure 0 the factor 5000000 * 2e-8 is 0.1. Dividing by 0.25 makes the direct light four
    // times what the floored weight would give.
    EXPECT_NEAR(c.directDirections[0][3], strength / 0.25f * 5000000.0f * 2e-8f, 1e-6f);
    // Radius: half grown at 0.2 s of 0.4 s, plus 5 m.
    EXPECT_NEAR(c.pointLights[0].radius, 0.5f * 30.0f + 5.0f, 1e-4f);
    EXPECT_NEAR(c.directColours[0][3], (20.0f / 0.5f) * (20.0f / 0.5f) + 0.0004f, 1e-2f);
    EXPECT_FLOAT_EQ(c.pointLights[0].colour[1], 0.5f);
    EXPECT_FLOAT_EQ(c.pointLights[0].position[0], 0.5f);
}

TEST(FlashLights, TheHeaviestLightsWinTheSlots) {
    std::vector<FlashLight> lights;
    // 17 and 40 have no common factor, so (i * 17) % 40 takes each value from 0 to 39 once. The
    // strengths arrive shuffled, and the result depends on the sort rather than on the input
    // order.
    for (int i = 0; i < 40; ++i) // strength 1..40 at the same distance
        lights.push_back(lightAt({0, 101.7f, 0}, 10.0, static_cast<float>((i * 17) % 40 + 1)));
    const ViewConstants c = constantsFor(Settings{}, lights);
    ASSERT_EQ(c.pointLightCount, 32);
    ASSERT_EQ(c.directLightCount, 8);
    for (int i = 0; i < 32; ++i)
        EXPECT_FLOAT_EQ(c.pointLights[i].strength, static_cast<float>(40 - i)) << i;
    // The lights are 100 m above the camera, hence the division by 10000. The 32 point lights end
    // at strength 9 and the 8 direct lights at 33.
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(c.directDirections[i][3], (40.0f - i) / 10000.0f * 0.1f, 1e-7f) << i;
    // The ambient sums all forty: 820 in all, over 100 m squared.
    EXPECT_NEAR(c.flashAmbient[0], 0.1f * 820.0f / 10000.0f, 1e-6f);
}

TEST(FlashLights, ALightOnTheCameraStaysFinite) {
    // Here the offset is zero and the distance is held at 0.01 m: the direction becomes a zero
    // vector and the intensity 5 / 0.0001 * 0.1 = 5000.
    const ViewConstants c = constantsFor(Settings{}, {lightAt({0, 1.7f, 0}, 10.0, 5.0f)});
    ASSERT_EQ(c.directLightCount, 1);
    for (const float v : c.directDirections[0])
        EXPECT_TRUE(std::isfinite(v));
    for (const float v : c.directColours[0])
        EXPECT_TRUE(std::isfinite(v));
}

TEST(ViewConstantsSky, GalacticRowsAndTheMoonAsTheLastDirectLight) {
    NightSky sky;
    sky.options.latitude = 39.74;
    sky.options.longitude = -104.99;
    sky.update(1667905140.0); // a full Moon high over Denver
    // The rest of the test needs the Moon well above the horizon, so a different time or place
    // must keep this true.
    ASSERT_GT(sky.moonAltitude, 5.0);
    const std::array<float, 16> rows = galacticFrameRows(sky);
    // The counts lie on both sides of the limit: 7 flashes leave the last slot to the Moon, 8 fill
    // the slots, and 12 exceed them.
    for (const size_t lightCount : {size_t{0}, size_t{3}, size_t{7}, size_t{8}, size_t{12}}) {
        std::vector<FlashLight> lights;
        for (size_t i = 0; i < lightCount; ++i)
            lights.push_back(lightAt({0, 200, 300}, 10.0, 10.0f));
        const ViewConstants c = constantsFor(Settings{}, lights, 10.0, {}, &sky);
        EXPECT_TRUE(std::equal(rows.begin(), rows.end(), c.galacticFrame));
        const int flashes = static_cast<int>(std::min<size_t>(lightCount, 8));
        const bool moon = flashes < 8;
        EXPECT_EQ(c.directLightCount, flashes + (moon ? 1 : 0)) << lightCount;
        if (moon) {
            // This value identifies the Moon's entry, since a flash light's fourth colour value is
            // at least 0.0004.
            EXPECT_FLOAT_EQ(c.directColours[flashes][3], 0.00015f);
            EXPECT_NEAR(c.directDirections[flashes][1], std::sin(sky.moonAltitude * 3.14159265 / 180.0),
                        1e-5);
        }
    }
    // The option is expected to work without another update of the sky.
    sky.options.moon = false;
    EXPECT_EQ(constantsFor(Settings{}, {}, 10.0, {}, &sky).directLightCount, 0);
}

} // namespace
} // namespace vl
