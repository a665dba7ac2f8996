/*
 * Pins the rules that decide what a capture shows and when it is taken, with no engine or device
 * involved. Show time runs in steps of 1/60 s, so most moments are checked as frame numbers. One
 * helper drives a CaptureClock frame by frame until it captures or gives up, and another walks a
 * showreel from frame 0 to its end time. The other tests compare lookup tables, file names, report
 * lines and view geometry with values worked out by hand.
 */
#include "bench/capture_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vl {
namespace {

// Names match exactly, including case, length and spaces. Anything else falls back to id 7 and
// reports no error.
TEST(CapturePlan, ScenarioNamesGiveTheirIdsAndUnknownNamesTheChrysanthemum) {
    struct Case {
        std::wstring name;
        int32_t id;
    };
    // The last four rows are near misses: an empty name, a capital letter, a trailing blank and a
    // longer word that begins with a valid name. All of them give 7.
    const Case cases[] = {
        {L"show", 0},     {L"one-large", 1}, {L"max-stress", 6}, {L"chrysanthemum", 7}, {L"willow", 8},
        {L"gallery", 13}, {L"", 7},          {L"Show", 7},       {L"willow ", 7},       {L"showreel", 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scenarioIndex(c.name), c.id) << std::string(c.name.begin(), c.name.end());
    }
    EXPECT_STREQ(scenarioDisplayName(0), "Procedural show");
    EXPECT_STREQ(scenarioDisplayName(13), "Effect gallery");
    // Ids just past either end of the table give a question mark, so a bad id can still be
    // printed.
    EXPECT_STREQ(scenarioDisplayName(14), "?");
    EXPECT_STREQ(scenarioDisplayName(-1), "?");
    // Indexed by scenario id: 1, 7, 8 and 9 wait for a burst, the other ten count from the start
    // of the show.
    const bool waits[] = {false, true, false, false, false, false, false,
                          true,  true, true,  false, false, false, false};
    for (int32_t id = 0; id < 14; ++id) {
        EXPECT_EQ(scenarioWaitsForBurst(id), waits[id]) << id;
    }
    EXPECT_FALSE(scenarioWaitsForBurst(99));
}

TEST(CapturePlan, NamedSetHoldsSixPictures) {
    const std::vector<NamedCapture>& set = namedCaptureSet();
    // An assertion rather than an expectation, because the lines below index up to set[5].
    ASSERT_EQ(set.size(), 6u);
    EXPECT_STREQ(set[0].file, L"01-chrysanthemum.png");
    // The fourth picture counts 22 s from the start of the show, while the fifth counts from a
    // burst.
    EXPECT_EQ(set[3].scenario, 10);
    EXPECT_DOUBLE_EQ(set[3].time, 22.0);
    EXPECT_FALSE(set[3].waitForBurst);
    EXPECT_STREQ(set[5].file, L"06-finale.png");
    EXPECT_TRUE(set[4].waitForBurst);
}

// Runs a capture clock until its frame; bursts start at frame `burstFrame`
// (never when negative). Returns the capture frame's index, or -1 when it gave up.
int64_t captureFrame(double time, bool wait, int64_t burstFrame) {
    CaptureClock clock;
    clock.time = time;
    clock.waitForBurst = wait;
    // The loop has no end condition of its own; it ends by a capture or by the clock giving up.
    // The clock is told neither frame nor time, so each pass must ask it exactly once.
    for (int64_t frame = 0;; ++frame) {
        // The burst count is cumulative: it goes to 1 at burstFrame and stays there, as a counter
        // would.
        const uint64_t bursts = burstFrame >= 0 && frame >= burstFrame ? 1 : 0;
        if (clock.isCaptureFrame(bursts)) {
            return frame;
        }
        if (clock.givenUp()) {
            // Giving up returns a negative number that still holds the frame: frame 36000 becomes
            // -36001, and applying -1 - x again gives 36000 back.
            return -1 - frame;
        }
    }
}

TEST(CapturePlan, CaptureFrameComesAtTheMomentOrAfterTheFirstBurst) {
    EXPECT_EQ(captureFrame(0.0, false, -1), 0);       // the first frame reaches time 0
    EXPECT_EQ(captureFrame(1.0, false, -1), 59);      // 59/60 + 1/60 >= 1
    // The burst's own frame counts as the first of the 360, hence 359 more after it.
    EXPECT_EQ(captureFrame(6.0, true, 30), 30 + 359); // six seconds after the burst at 0.5 s
    // Frame 1 reaches 2/60 = 0.033 s, too early; frame 2 reaches 3/60 = 0.05 s, the first at or
    // past 0.04 s.
    EXPECT_EQ(captureFrame(0.04, true, 0), 2);
    // A scene that never bursts gives up after 600 s of show time.
    const int64_t gaveUp = -1 - captureFrame(6.0, true, -1);
    // 600 s are 36000 frames; one frame either way is allowed for rounding in the 1/60 steps.
    EXPECT_GE(gaveUp, 35999);
    EXPECT_LE(gaveUp, 36001);
}

TEST(CapturePlan, ShowreelPicturesFallOnWholeIntervalsFromTheirStart) {
    // Seconds become whole frames, at least one: 2.5 s x 60 = 150, while 1.5 frames become 2. An
    // interval of 0 would otherwise leave no step between pictures.
    EXPECT_EQ(reelInterval(2.5), 150);
    EXPECT_EQ(reelInterval(0.0), 1);
    EXPECT_EQ(reelInterval(0.5 / 60), 1);
    EXPECT_EQ(reelInterval(1.0 / 120 * 3), 2);
    EXPECT_DOUBLE_EQ(reelEndTime(6.0), 6.0);
    // An end time of 0 means the limit of 600 s, not an empty reel.
    EXPECT_DOUBLE_EQ(reelEndTime(0.0), 600.0);

    // Walks the frames as a reel does and collects the picture frames. The end time is exclusive:
    // with 6.0 s the last frame looked at is 359.
    const auto pictures = [](double every, double from, double time) {
        std::vector<int64_t> frames;
        const int64_t k = reelInterval(every);
        for (int64_t i = 0; static_cast<double>(i) / 60.0 < reelEndTime(time); ++i) {
            if (isReelPictureFrame(i, k, static_cast<double>(i) / 60.0, from)) {
                frames.push_back(i);
            }
        }
        return frames;
    };
    // Frame 0 is no picture although it is a multiple of 150; the first comes after one full
    // interval.
    EXPECT_EQ(pictures(2.5, 0.0, 6.0), (std::vector<int64_t>{150, 300}));
    EXPECT_EQ(pictures(2.5, 10.0, 13.0), (std::vector<int64_t>{600, 750}));
    // The grid stays anchored at frame 0 and a start time merely drops earlier pictures: frame 600
    // is at 10.0 s, before 10.1 s, so 750 is the first one left.
    EXPECT_EQ(pictures(2.5, 10.1, 13.0), (std::vector<int64_t>{750}));
    EXPECT_EQ(reelFileName(12), L"reel-0012.png");
}

TEST(CapturePlan, GalleryTimesCalibresAndFileNames) {
    struct Case {
        int32_t type;
        double delay;
        float calibre;
        bool ground;
    };
    const Case cases[] = {
        {0, 1.4, 8.0f, false},   // Chrysanthemum
        {28, 0.04, 5.0f, false}, // Salute, an aerial shell
        {29, 1.2, 8.0f, true},   // Mine
        {32, 6.0, 8.0f, true},   // Waterfall
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(galleryDelay(c.type), c.delay) << c.type;
        EXPECT_FLOAT_EQ(galleryCalibre(c.type), c.calibre) << c.type;
        EXPECT_EQ(isGroundEffectType(c.type), c.ground) << c.type;
    }
    // The table above names just two ground types, so the total over all 33 types catches another
    // one that changes sides.
    int32_t groundTypes = 0;
    for (int32_t type = 0; type < 33; ++type) {
        groundTypes += isGroundEffectType(type) ? 1 : 0;
    }
    EXPECT_EQ(groundTypes, 4);
    EXPECT_EQ(galleryFileName(0), L"gallery-00-Chrysanthemum.png");
    EXPECT_EQ(galleryFileName(32), L"gallery-32-Waterfall.png");
}

// Without /time: a capture takes the scenario's picture at its moment of
// bloom; a given time is kept exactly, also one the set would not use.
TEST(CapturePlan, CaptureMomentDefaultsToTheNamedSetsMoment) {
    struct Case {
        int32_t scenario;
        bool given;
        double time, moment;
    };
    // The flag decides, not the value: for scenario 7, 6.0 becomes 1.5 when not given and stays
    // 6.0 when given. A given 0.0 is likewise a real moment and not a missing one.
    const Case cases[] = {
        {7, false, 6.0, 1.5},                         // the default capture: the chrysanthemum in full bloom
        {8, false, 6.0, 3.0},                         // willow
        {12, false, 6.0, 24.0}, {1, false, 6.0, 6.0}, // not in the set: the options' default
        {0, false, 6.0, 6.0},   {7, true, 6.0, 6.0},  // given: as given
        {7, true, 0.0, 0.0},    {10, true, 2.25, 2.25},
    };
    for (const Case& c : cases) {
        // Compared exactly, since the moment has to come through without any arithmetic.
        EXPECT_EQ(captureMoment(c.scenario, c.given, c.time), c.moment) << c.scenario << " " << c.given;
    }
}

TEST(CapturePlan, ReelLineCountsTheCpuPoolsSparks) {
    EngineFrameStats stats;
    // The two spark counts are added: 0 + 4100 here, and 900 + 4100 = 5000 further down.
    stats.gpu.aliveSparks = 0;
    stats.cpuParticles = 4100;
    stats.show.stats.phase = 3;
    stats.show.stats.shellsInFlight = 2;
    stats.show.stats.activeBursts = 3;
    EXPECT_EQ(reelPictureLine(L"out/reel-0004.png", 12.5, stats),
              "out/reel-0004.png t=12.5 volley, 2 shells rising, 3 bursts, 4100 sparks\n");
    stats.gpu.aliveSparks = 900;
    EXPECT_NE(reelPictureLine(L"r.png", 1.0, stats).find(", 5000 sparks\n"), std::string::npos);
}

TEST(CapturePlan, SizeAndSeedDefaults) {
    int32_t w = 0, h = 0;
    captureSize(0, 0, w, h);
    EXPECT_EQ(w, 5120);
    EXPECT_EQ(h, 1440);
    // Half a size counts as none: a width without a height brings back both defaults.
    captureSize(800, 0, w, h);
    EXPECT_EQ(w, 5120);
    captureSize(800, 600, w, h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    // Seed 0 stands for no choice and gives 7.
    EXPECT_EQ(captureSeed(0), 7u);
    EXPECT_EQ(captureSeed(42), 42u);
}

TEST(CapturePlan, BodiesArePlacedInTheFirstView) {
    const double quarter = std::numbers::pi / 4;
    // The view looks towards azimuth 10 and reaches 45 degrees (hw, in radians) to each side.
    // Vertically it works in tangents of the altitude, from tc - th = 0 to tc + th = 1.
    ViewProjection view;
    view.viewAzimuthDeg = 10.0;
    view.hc = 0.0;
    view.hw = quarter;
    view.tc = 0.5;
    view.th = 0.5;
    struct Case {
        double az, alt;
        double x, y;
        bool inView;
    };
    // x is the azimuth offset over the half width, y is (tan(alt) - tc) / th. For 54 and 44
    // degrees: 44 / 45 = 0.97778 and (0.96569 - 0.5) / 0.5 = 0.93138. The offset must wrap: 325 -
    // 10 = 315 is taken as -45. A body exactly on an edge counts as in view.
    const Case cases[] = {
        {10.0, 26.565051177, 0.0, 0.0, true}, // tan = 0.5: the centre
        {54.0, 44.0, 0.97778, 0.93138, true}, // near the corner
        {325.0, 0.0, -1.0, -1.0, true},       // across north: -45 degrees, the bottom edge
        {100.0, 30.0, 2.0, 0.1547, false},    // beside the view
        {10.0, -0.5, 0.0, -1.0175, false},    // below the view's bottom
    };
    for (const Case& c : cases) {
        const BodyPlace place = placeBody(c.az, c.alt, view);
        EXPECT_NEAR(place.x, c.x, 1e-3) << c.az;
        EXPECT_NEAR(place.y, c.y, 1e-3) << c.az;
        EXPECT_EQ(place.inView, c.inView) << c.az;
    }
}

} // namespace
} // namespace vl
