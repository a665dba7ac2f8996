/*
 * Runs loadNightSky on small catalogues held in memory and checks the sky it builds, the clock it
 * sets and the lines it logs. A test changes the fixture's settings or catalogue bytes and then
 * calls load, which passes them on together with the sky and the clock. Sky and clock persist
 * between calls within a test, so a second load shows whether a sky is kept, refreshed or removed.
 * GoogleTest makes a new fixture for each test, so nothing carries over to the next.
 */
#include "sky/night_sky_loader.h"

#include "core/files.h"
#include "core/log.h"
#include "core/tests/test_folder.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vl {
namespace {

// The size follows from the count, so header and payload agree. Tests that need a mismatch change
// the bytes afterwards.
std::vector<uint8_t> catalogue(const char* magic, uint32_t count, size_t recordSize) {
    std::vector<uint8_t> bytes(kCatalogueHeaderSize + count * recordSize, 0);
    std::memcpy(bytes.data(), magic, 8);
    std::memcpy(bytes.data() + 8, &count, 4);
    return bytes;
}

class NightSkyLoaderTest : public ::testing::Test {
  protected:
    // The log must be open before load, because the tests look for its messages. TearDown closes
    // it before the folder member is destroyed.
    void SetUp() override { openLogFile(folder.file(L"log.txt")); }
    void TearDown() override { closeLogFile(); }

    // Reads the file while the logger still has it open, so messages must reach it as they are
    // written.
    std::string log() const { return test::readRaw(folder.file(L"log.txt")); }

    // A fixedSkyTime of 0 means none is given, and the settings then choose the start.
    void load(double now = kNow, double fixedSkyTime = 0) {
        loadNightSky(sky, clock, settings, now, fixedSkyTime, {stars, segments, messier});
    }

    static constexpr double kNow = 1750000000.0; // 2025 Jun 15 15:06:40 UT

    test::TestFolder folder;
    Settings settings;
    std::vector<uint8_t> stars = catalogue("VLSTARS1", 3, 16);
    std::vector<uint8_t> segments = catalogue("VLCONST1", 2, 20);
    std::vector<uint8_t> messier = catalogue("VLMESSR1", 1, 28);
    std::unique_ptr<NightSky> sky;
    SkyClock clock;
};

TEST_F(NightSkyLoaderTest, BuildsTheSkyFromTheCataloguesAndSettings) {
    // Settings are integers with their own scales: angles of place in ten-thousandths of a degree
    // (515000 is 51.5), the limiting magnitude in tenths, star brightness in percent.
    settings.Latitude = 515000;
    settings.Longitude = -1234;
    settings.ViewAzimuth = 90;
    settings.LimitingMagnitude = 65;
    settings.SkyStarBrightness = 150;
    settings.SkyMoon = 0;
    // Above the range, so it comes out as 2, the highest choice.
    settings.ConstellationLines = 7;
    settings.SkyMessier = 1;
    load();
    ASSERT_TRUE(sky);
    EXPECT_EQ(sky->stars.size(), 3u);
    EXPECT_EQ(sky->segments.size(), 2u);
    EXPECT_EQ(sky->messierObjects.size(), 1u);
    EXPECT_DOUBLE_EQ(sky->options.latitude, 51.5);
    EXPECT_DOUBLE_EQ(sky->options.longitude, -0.1234);
    EXPECT_DOUBLE_EQ(sky->options.viewAzimuth, 90.0);
    EXPECT_FLOAT_EQ(sky->options.limitingMagnitude, 6.5f);
    EXPECT_FLOAT_EQ(sky->options.starBrightness, 1.5f);
    EXPECT_FALSE(sky->options.moon);
    EXPECT_TRUE(sky->options.planets);
    EXPECT_EQ(sky->options.constellationLines, 2);
    EXPECT_TRUE(sky->options.messier);
    // "Now": the sky starts at the wall clock and has been updated for it.
    EXPECT_EQ(clock.startTime, kNow);
    EXPECT_EQ(clock.elapsed, 0.0);
    EXPECT_EQ(clock.overlayTime, -1.0);
    EXPECT_EQ(sky->unixTime, kNow);
    // A nonzero distance shows that the Sun's position was worked out during loading.
    EXPECT_NE(sky->bodies[kSun].distance, 0.0);
    EXPECT_NE(log().find("night sky: 3 stars, starts 0 s from now"), std::string::npos) << log();
}

TEST_F(NightSkyLoaderTest, ConstellationLinesBelowRangeAreOff) {
    settings.ConstellationLines = -3;
    load();
    ASSERT_TRUE(sky);
    EXPECT_EQ(sky->options.constellationLines, 0);
}

TEST_F(NightSkyLoaderTest, StartTimeChoices) {
    settings.SkyTime = 1;
    load(kNow, 1600000000.0);
    EXPECT_EQ(clock.startTime, 1600000000.0) << "a fixed sky time wins";
    // Needed because an existing sky keeps its start time; without this the second load would not
    // choose a new one.
    sky.reset();
    settings.SkyTime = 0;
    settings.Latitude = 525200;
    settings.Longitude = 134000;
    load();
    EXPECT_EQ(clock.startTime, nextDarkTime(kNow, 52.52, 13.4));
    // kNow is 15:06 UT, so three hours later is 18:06 UT, still before a June sunset in Berlin.
    EXPECT_GT(clock.startTime, kNow + 3 * 3600.0) << "a June afternoon in Berlin is not dark";
    EXPECT_EQ(sky->unixTime, clock.startTime);
}

TEST_F(NightSkyLoaderTest, UnusableStarCatalogueLeavesNoSky) {
    // In order: no bytes, less than a header, a wrong magic, and a header that promises 4 records
    // over the bytes of 3.
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        {'V', 'L', 'S', 'T'},
        catalogue("VLSTARS0", 0, 16),
        [&] {
            std::vector<uint8_t> b = catalogue("VLSTARS1", 3, 16);
            const uint32_t more = 4;
            std::memcpy(b.data() + 8, &more, 4);
            return b;
        }(),
    };
    for (const std::vector<uint8_t>& bytes : bad) {
        stars = bytes;
        load();
        EXPECT_FALSE(sky) << bytes.size();
    }
    EXPECT_NE(log().find("night sky: no star catalogue; using generated stars"), std::string::npos);
}

TEST_F(NightSkyLoaderTest, EmptyStarCatalogueGivesASkyWithoutStars) {
    stars = catalogue("VLSTARS1", 0, 16);
    load();
    ASSERT_TRUE(sky);
    EXPECT_TRUE(sky->stars.empty());
    // A valid file with count 0 is reported like a normal sky, not as a missing catalogue.
    EXPECT_NE(log().find("night sky: 0 stars, starts 0 s from now"), std::string::npos);
}

TEST_F(NightSkyLoaderTest, MissingFiguresAndMessierObjectsAreLeftOut) {
    segments.clear();
    messier = catalogue("VLMESSR1", 2, 28);
    // One byte short of two records, so the whole catalogue is refused. Unlike the stars, figures
    // and Messier objects may be missing without losing the sky.
    messier.pop_back();
    load();
    ASSERT_TRUE(sky);
    EXPECT_EQ(sky->stars.size(), 3u);
    EXPECT_TRUE(sky->segments.empty());
    EXPECT_TRUE(sky->messierObjects.empty());
    EXPECT_NE(log().find("night sky: no constellation figures"), std::string::npos);
    EXPECT_NE(log().find("night sky: no Messier objects"), std::string::npos);
}

TEST_F(NightSkyLoaderTest, AnExistingSkyIsRefreshedNotRebuilt) {
    load();
    ASSERT_TRUE(sky);
    const NightSky* first = sky.get();
    clock.elapsed = 120.0;
    clock.overlayTime = 119.9;
    settings.SkyGrid = 1;
    settings.Latitude = -300000;
    // Empty bytes would count as an unusable catalogue, so the 3 stars found below prove that it
    // was not parsed again.
    stars.clear(); // not read again
    // The later wall clock must not move the sky: its time stays startTime + elapsed, which is
    // kNow + 120 and not kNow + 500.
    load(kNow + 500);
    ASSERT_EQ(sky.get(), first);
    EXPECT_EQ(sky->stars.size(), 3u);
    EXPECT_TRUE(sky->options.grid);
    EXPECT_DOUBLE_EQ(sky->options.latitude, -30.0);
    EXPECT_EQ(clock.startTime, kNow);
    EXPECT_EQ(sky->unixTime, kNow + 120.0);
    EXPECT_EQ(clock.overlayTime, -1.0);
}

TEST_F(NightSkyLoaderTest, SwitchingTheSkyOffRemovesIt) {
    struct Case {
        const char* name;
        // A pointer to member lets one loop set a different setting in each case.
        int32_t Settings::*field;
        int32_t value;
    };
    const Case cases[] = {
        {"stars off", &Settings::Stars, 0},
        {"real sky off", &Settings::RealSky, 0},
        {"black background", &Settings::Background, 0},
    };
    for (const Case& c : cases) {
        // Restores the switch changed by the previous case. That case also left no sky, so the
        // next load builds a new one.
        settings = Settings{};
        load();
        ASSERT_TRUE(sky) << c.name;
        settings.*c.field = c.value;
        load();
        EXPECT_FALSE(sky) << c.name;
    }
}

} // namespace
} // namespace vl
