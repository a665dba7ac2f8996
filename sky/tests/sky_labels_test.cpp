/*
 * Places hand-made Messier objects in an otherwise empty sky, runs addObjectLabels over them and
 * checks the ellipses and names that come out. objectAt turns an azimuth and altitude into
 * catalogue coordinates, and labels gathers the sprites and text runs of one call in a Built. The
 * tests compare these with places worked out from the same view, in pixels or in the -1 to 1
 * screen range. The skies face south, so an object at azimuth 180 falls on the middle column.
 */
#include "sky/sky_labels.h"

#include "sky/catalogue.h"
#include "sky/night_sky.h"
#include "sky/tests/sky_fixture.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

using test::screenView;

constexpr float kCellWidth = 8.0f, kCellHeight = 16.0f;

// With the identity frames a J2000 place (a, d) stands at azimuth 90 - a and
// altitude d, and the object's north is straight up.
MessierObject objectAt(double azimuth, double altitude, uint8_t number, uint8_t kind, float major = 10.0f,
                       float minor = 5.0f, float positionAngle = 0.0f) {
    // Azimuth 180 becomes right ascension -90, which the frames turn back into 90 - (-90) = 180.
    MessierObject o = messierObject(90.0 - azimuth, altitude, major, minor, positionAngle);
    o.number = number;
    o.kind = kind;
    o.magnitude = 8.0f;
    return o;
}

struct Built {
    std::vector<SkySprite> sprites;
    OverlayLists lists;
};

Built labels(const NightSky& sky, const PanoramaView& view) {
    Built b;
    addObjectLabels(sky, view, b.sprites, &b.lists, kCellWidth, kCellHeight);
    return b;
}

float length(float x, float y) {
    return std::hypot(x, y);
}

TEST(SkyMessier, EllipseShapeAndTheNameBesideIt) {
    const PanoramaView view = screenView(1920, 1080); // about 26 pixels per degree
    NightSky sky = test::emptySky(180.0);
    sky.messierObjects = {objectAt(180.0, 20.0, 51, 0)};
    sky.messierObjects[0].subKind = 3; // spiral
    const Built b = labels(sky, view);
    // A fatal assert, because the next line indexes the vector.
    ASSERT_EQ(b.sprites.size(), 1u);
    const SkySprite& e = b.sprites[0];
    EXPECT_EQ(e.type, kSkyEllipse);
    // Position angle 0: the major axis points north, which is up; the minor across.
    EXPECT_NEAR(e.a[2], 0.0f, 0.01f);
    EXPECT_GT(e.a[3], 0.0f);
    EXPECT_NEAR(e.a[1], 0.0f, 0.01f);
    // A 5' minor axis is too small to see: widened to 1.5 pixels, the major with it.
    EXPECT_NEAR(length(e.a[0], e.a[1]), 1.5f, 1e-4f);
    // The view stretches altitude by sec^2 h and azimuth by sec h.
    EXPECT_NEAR(length(e.a[2], e.a[3]) / length(e.a[0], e.a[1]), 2.0 / std::cos(20.0 * test::kDeg), 0.01);
    const float radius = length(e.a[2], e.a[3]);
    // The axis ratio 2 / cos 20 is about 2.13, so a minor half axis of 1.5 pixels gives a major
    // one of about 3.19. The sprite reaches 1.2 times that plus 2 pixels, about 5.83, and 2 / 1080
    // turns pixels into screen units.
    EXPECT_NEAR(e.size, (1.2f * radius + 2.0f) * 2.0f / 1080.0f, 1e-6f);
    EXPECT_FLOAT_EQ(e.b[0], 0.0f);
    // The fraction of number * 0.6180339 spreads the objects over 0 to 1: 51 gives 31.5197, so
    // 0.5197.
    EXPECT_NEAR(e.b[1], 51 * 0.6180339f - std::floor(51 * 0.6180339f), 1e-5f);
    EXPECT_FLOAT_EQ(e.b[2], 1.0f) << "spiral";

    ASSERT_EQ(b.lists.texts.size(), 1u);
    const OverlayTextRun& name = b.lists.texts[0];
    EXPECT_EQ(name.text, "M51");
    EXPECT_EQ(name.alignment, kAlignLeft);
    // The sign of a[0] is not fixed by this test, hence abs; at 1.5 pixels the name starts 7.5
    // pixels right of the centre.
    EXPECT_NEAR(name.x, pixelX(view, e.position[0]) + std::abs(e.a[0]) + 6.0f, 0.05f);
    EXPECT_NEAR(name.y, pixelY(view, e.position[1]), 1e-3f);
}

TEST(SkyMessier, ClassesHorizonAndOptions) {
    const PanoramaView view = screenView();
    struct Case {
        const char* what;
        MessierObject object;
        size_t ellipses, names;
    };
    MessierObject large = objectAt(185.0, 25.0, 31, 0, 178.0f, 63.0f, 35.0f);
    const Case cases[] = {
        {"double star: a name, no ellipse", objectAt(180.0, 20.0, 40, 8, 0, 0), 0, 1},
        {"below the horizon", objectAt(180.0, -1.0, 42, 3), 0, 0},
        {"behind the viewer", objectAt(0.0, 20.0, 42, 3), 0, 0},
        {"far above the view", objectAt(180.0, 70.0, 13, 1), 0, 0},
        {"a large galaxy", large, 1, 1},
    };
    for (const Case& c : cases) {
        NightSky sky = test::emptySky(180.0);
        sky.messierObjects = {c.object};
        const Built b = labels(sky, view);
        EXPECT_EQ(b.sprites.size(), c.ellipses) << c.what;
        EXPECT_EQ(b.lists.texts.size(), c.names) << c.what;
    }
    // Without text wanted only the ellipse is made.
    NightSky sky = test::emptySky(180.0);
    sky.messierObjects = {large};
    std::vector<SkySprite> sprites;
    addObjectLabels(sky, view, sprites, nullptr, kCellWidth, kCellHeight);
    EXPECT_EQ(sprites.size(), 1u);
}

TEST(SkyMessier, BrightnessFollowsMagnitudeWithinLimits) {
    const PanoramaView view = screenView();
    struct Case {
        float magnitude;
        double factor;
    };
    // Magnitude 99 must be recognised as missing: taken at face value it would be fainter than 11
    // and could not come out above 0.6.
    const Case cases[] = {{6.0f, 1.0}, {2.0f, 1.6}, {11.0f, 0.6}, {99.0f, 0.9} /* not measured */};
    for (const Case& c : cases) {
        NightSky sky = test::emptySky(180.0);
        sky.options.starBrightness = 2.0f;
        sky.messierObjects = {objectAt(180.0, 30.0, 1, 5)};
        sky.messierObjects[0].magnitude = c.magnitude;
        const Built b = labels(sky, view);
        ASSERT_EQ(b.sprites.size(), 1u);
        const double k = atmosphericExtinction(30.0);
        // For magnitude 6 this is 0.045 * 2 = 0.09 before the air takes its share; the 2 is
        // starBrightness.
        EXPECT_NEAR(b.sprites[0].brightness, c.factor * 0.045 * std::pow(10.0, -0.4 * k) * 2.0, 1e-6)
            << c.magnitude;
    }
}

TEST(SkyMessier, CrowdedNamesMoveToFreeRows) {
    const PanoramaView view = screenView();
    NightSky sky = test::emptySky(180.0);
    // Kind 8 with zero axes yields a name without an ellipse, so seven names compete for one spot.
    for (uint8_t n = 1; n <= 7; ++n)
        sky.messierObjects.push_back(objectAt(180.0, 15.0, n, 8, 0, 0));
    const Built b = labels(sky, view);
    ASSERT_EQ(b.lists.texts.size(), 7u);
    const float base = b.lists.texts[0].y;
    const float rows[] = {0, 1, -1, 2, -2, 3, 3}; // the last row takes what is left
    // With 16-pixel cells the offsets are 0, 16, -16, 32, -32, 48 and 48: the seventh name finds
    // no free row and overlaps the sixth.
    for (size_t i = 0; i < 7; ++i)
        EXPECT_FLOAT_EQ(b.lists.texts[i].y - base, rows[i] * kCellHeight) << i;
    // Names far enough apart keep their own rows.
    sky.messierObjects = {objectAt(180.0, 15.0, 1, 8, 0, 0), objectAt(175.0, 15.0, 2, 8, 0, 0)};
    const Built apart = labels(sky, view);
    ASSERT_EQ(apart.lists.texts.size(), 2u);
    EXPECT_FLOAT_EQ(apart.lists.texts[0].y, apart.lists.texts[1].y);
}

} // namespace
} // namespace vl
