/*
 * Tests what is fired from the ground, by type: mine 29, fan 30, candle 31 and waterfall 32, and
 * the tail of a rising shell. startGroundEffect turns a launch into a running GroundEffect, except
 * for a mine, which fires at once and leaves none. updateGroundEffects then runs once a step,
 * fires what is due and removes effects that are over. A shot shows as a spark request, a sound
 * and a load entry, so the tests count those lists; row() builds an effect directly where exact
 * tubes and shots matter.
 */
#include "show/ground_effects.h"
#include "show/palette.h"
#include "show/tests/emission_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

namespace vl {
namespace {

// A row of tubes 2 m long across x, so a shot's x is its place m on the row.
GroundEffect row(int32_t type, int32_t tubes, int32_t shots) {
    GroundEffect g;
    g.type = type;
    g.position = {0.0f, 0.5f, 300.0f};
    g.lateral = {1.0f, 0.0f, 0.0f};
    // The tubes spread evenly from x = -1 to x = 1, so five of them stand 0.5 m apart.
    g.width = 2.0f;
    g.fanAngle = 0.5f;
    // Longer than a step of 1/120 s, about 0.0083 s, so no step has more than one shot due.
    // runToEnd relies on this.
    g.interval = 0.01f;
    g.totalShots = shots;
    g.tubes = tubes;
    g.colours[0] = kColourRed;
    g.colours[1] = kColourBlue;
    g.seed = 4242;
    return g;
}

// Steps the effects once per 1/120 s until they are gone; returns shot positions.
std::vector<Vec3> runToEnd(EmissionFixture& f, std::vector<GroundEffect>& effects,
                           std::deque<LoadEntry>& load) {
    std::vector<Vec3> shots;
    // The limit of 2000 steps, about 16.7 s, keeps an effect that never ends from hanging the
    // test; the check after the loop then fails.
    for (int step = 0; step < 2000 && !effects.empty(); ++step) {
        // The lists are not cleared between steps, so the size before the update marks where the
        // new shots begin.
        const std::size_t before = f.lists.sparkRequests.size();
        updateGroundEffects(f.context(), effects, load);
        EXPECT_LE(f.lists.sparkRequests.size(), before + 1);
        for (std::size_t i = before; i < f.lists.sparkRequests.size(); ++i)
            shots.push_back(f.lists.sparkRequests[i].position);
        f.time += 1.0 / 120.0;
    }
    EXPECT_TRUE(effects.empty());
    return shots;
}

TEST(GroundEffects, FanSweepsLeftToRightThenBack) {
    EmissionFixture f;
    std::vector<GroundEffect> effects{row(30, 5, 10)};
    std::deque<LoadEntry> load;
    const std::vector<Vec3> shots = runToEnd(f, effects, load);
    // The end tube fires twice at the turn: the fifth and sixth shots are both at 1.0, and the way
    // back starts from there.
    const float expected[] = {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f, 1.0f, 0.5f, 0.0f, -0.5f, -1.0f};
    ASSERT_EQ(shots.size(), 10u);
    for (std::size_t i = 0; i < shots.size(); ++i)
        EXPECT_NEAR(shots[i].x, expected[i], 1e-5f) << i;
    EXPECT_EQ(load.size(), 10u);
    EXPECT_EQ(f.lists.soundEvents.size(), 10u);
    // Fan comets tilt outward with their place on the row.
    EXPECT_LT(f.lists.sparkRequests.front().direction.x, 0.0f);
    // Index 4 is the fifth shot, at the right end of the row.
    EXPECT_GT(f.lists.sparkRequests[4].direction.x, 0.0f);
}

TEST(GroundEffects, CandleFiresEveryTubeInTurnAndChangesColourEachPass) {
    EmissionFixture f;
    std::vector<GroundEffect> effects{row(31, 4, 12)};
    std::deque<LoadEntry> load;
    const std::vector<Vec3> shots = runToEnd(f, effects, load);
    ASSERT_EQ(shots.size(), 12u);
    for (std::size_t i = 0; i < shots.size(); ++i) {
        // Four tubes leave three gaps over 2 m, hence 2/3 m a tube. Each pass starts again at the
        // left, where a fan would turn back.
        EXPECT_NEAR(shots[i].x, -1.0f + 2.0f / 3.0f * float(i % 4), 1e-5f) << i;
        // i / 4 is the number of the pass: shots 0 to 3 are red, 4 to 7 blue, 8 to 11 red again.
        // Each shot uploads a record of its own, so uploads and shots share an index.
        const int colour = (i / 4) % 2 == 0 ? kColourRed : kColourBlue;
        EXPECT_EQ(f.lists.uploads[i].burst.colour, paletteRgb(colour)) << i;
    }
}

TEST(GroundEffects, CandleOfFourTubesFiresTwentyFourToThirtySixShots) {
    int found = 0;
    // The number of tubes follows from the seed, so seeds are tried until ten candles have four
    // tubes. The count checked at the end keeps the test from passing without having met one.
    for (uint32_t seed = 1; seed < 400 && found < 10; ++seed) {
        EmissionFixture f;
        PlannedLaunch launch;
        launch.type = 31;
        launch.distance = 200.0f;
        launch.seed = seed;
        std::vector<GroundEffect> effects;
        std::deque<LoadEntry> load;
        startGroundEffect(f.context(), launch, effects, load);
        ASSERT_EQ(effects.size(), 1u);
        if (effects[0].tubes != 4)
            continue;
        ++found;
        EXPECT_GE(effects[0].totalShots, 24);
        EXPECT_LE(effects[0].totalShots, 36);
        // Only whole passes are planned: 24 to 36 shots are 6 to 9 from each of the four tubes.
        EXPECT_EQ(effects[0].totalShots % 4, 0);
    }
    EXPECT_EQ(found, 10);
}

TEST(GroundEffects, FirstShotComesInTheStepOfTheLaunch) {
    for (int32_t type : {30, 31}) {
        EmissionFixture f;
        PlannedLaunch launch;
        launch.type = type;
        launch.distance = 200.0f;
        launch.seed = 77;
        std::vector<GroundEffect> effects;
        std::deque<LoadEntry> load;
        startGroundEffect(f.context(), launch, effects, load);
        // No time passes between the start and this update, so a first shot planned one interval
        // later would be missed here.
        updateGroundEffects(f.context(), effects, load);
        EXPECT_EQ(effects[0].shotsFired, 1) << type;
        EXPECT_EQ(f.lists.sparkRequests.size(), 1u);
    }
}

TEST(GroundEffects, ShotWithoutAFreeSlotStillCountsSoundsAndLoads) {
    EmissionFixture f;
    // Keeps each slot busy far beyond the time of the test, so the shot finds none.
    f.fillRing(1e9);
    std::vector<GroundEffect> effects{row(30, 5, 3)};
    std::deque<LoadEntry> load;
    updateGroundEffects(f.context(), effects, load);
    // The shot counts as fired even without sparks; otherwise the effect would stay on the same
    // shot for as long as the ring is full.
    EXPECT_EQ(effects[0].shotsFired, 1);
    EXPECT_TRUE(f.lists.sparkRequests.empty());
    EXPECT_EQ(f.lists.soundEvents.size(), 1u);
    ASSERT_EQ(load.size(), 1u);
    // The load entry holds a planned number of sparks, not the number that found a slot.
    EXPECT_GT(load[0].count, 0u);
}

TEST(GroundEffects, WaterfallLightsUpAtOnceAndRainsUntilItsEnd) {
    const struct {
        float trailAmount;
        // A trail amount of 0 takes away the falling sparks but not the light, the load entry or
        // the duration.
        bool sparks;
    } cases[] = {{1.0f, true}, {0.0f, false}};
    for (const auto& c : cases) {
        EmissionFixture f;
        f.trailAmount = c.trailAmount;
        PlannedLaunch launch;
        launch.type = 32;
        launch.distance = 200.0f;
        launch.seed = 5;
        launch.colours[0] = kColourSilver;
        std::vector<GroundEffect> effects;
        std::deque<LoadEntry> load;
        startGroundEffect(f.context(), launch, effects, load);
        ASSERT_EQ(effects.size(), 1u);
        // A copy, because the effect is erased at its end while its times are still needed below.
        const GroundEffect g = effects[0];
        EXPECT_GE(g.endTime - f.time, 8.0);
        EXPECT_LT(g.endTime - f.time, 12.0);
        // The slot is held for 6 s past the end, so the last sparks shed still find their record.
        EXPECT_EQ(f.expiry[g.slot], g.endTime + 6.0);
        EXPECT_EQ(f.lists.uploads[0].burst.colour, paletteRgb(kColourSilver));
        ASSERT_EQ(load.size(), 1u);

        // The flash-light list is empty: the light must not wait for another one.
        updateGroundEffects(f.context(), effects, load);
        ASSERT_EQ(f.lights.size(), 1u);
        EXPECT_NEAR(f.lights[0].glowDuration, g.endTime - f.time, 1e-4);
        // The light is gold whatever the sparks are; these are silver.
        EXPECT_EQ(f.lights[0].colour, paletteRgb(kColourGold));
        // Counts the update just made. Under 12 s at 120 steps a second is fewer than 1440 steps,
        // so the limit of 2000 leaves room.
        int steps = 1;
        while (!effects.empty() && steps < 2000) {
            f.time += 1.0 / 120.0;
            updateGroundEffects(f.context(), effects, load);
            ++steps;
        }
        EXPECT_TRUE(effects.empty());
        EXPECT_GE(f.time, g.endTime);
        // Still one light after the whole run: it is added once, not once a step.
        EXPECT_EQ(f.lights.size(), 1u);
        EXPECT_EQ(!f.lists.sparkRequests.empty(), c.sparks);
    }
}

TEST(GroundEffects, MineFiresAConeOfFortyToSeventyStars) {
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        EmissionFixture f;
        PlannedLaunch launch;
        launch.type = 29;
        launch.distance = 250.0f;
        launch.seed = seed;
        std::vector<GroundEffect> effects;
        std::deque<LoadEntry> load;
        startGroundEffect(f.context(), launch, effects, load);
        // The whole mine goes off inside startGroundEffect, so there is nothing left to update.
        EXPECT_TRUE(effects.empty());
        ASSERT_GE(f.lists.sparkRequests.size(), 1u);
        const Emitter& cone = f.lists.sparkRequests[0];
        EXPECT_EQ(cone.pattern, kPatternCap);
        EXPECT_FLOAT_EQ(cone.patternParam, 0.32f);
        EXPECT_GE(cone.count, 40u);
        EXPECT_LE(cone.count, 70u);
        ASSERT_EQ(f.lists.soundEvents.size(), 1u);
        EXPECT_EQ(f.lists.soundEvents[0].kind, kAudioMine);
        ASSERT_EQ(load.size(), 1u);
        EXPECT_EQ(load[0].end - load[0].start, 3.0);
        // The load must count more than the stars of the cone alone.
        EXPECT_GT(load[0].count, cone.count);
    }
}

TEST(RisingTail, ReservesItsSlotAndShedsSparksAlongTheStep) {
    EmissionFixture f;
    const uint16_t slot = addShellTail(f.context(), kColourGold, 1.0f, false, 14.0);
    ASSERT_NE(slot, kNoEmitterSlot);
    // The tail is asked to last until 14 and its slot is kept 3 s longer, for the sparks shed at
    // the end.
    EXPECT_EQ(f.expiry[slot], 17.0);
    ASSERT_EQ(f.lists.uploads.size(), 1u);
    EXPECT_EQ(f.lists.uploads[0].burst.flags, 0u);

    // 120 sparks a second is exactly one per step.
    emitAlongPath(f.context(), slot, {0, 10, 0}, {0, 12, 0}, {0, 240, 0}, 120.0f, 99);
    ASSERT_EQ(f.lists.sparkRequests.size(), 1u);
    const Emitter& e = f.lists.sparkRequests[0];
    EXPECT_EQ(e.count, 1u);
    // 0x410000 sets bit 16, which is kind 1 in the field above the slot, and bit 22 besides.
    EXPECT_EQ(e.slotAndKind, uint32_t(slot) | 0x410000u);
    EXPECT_EQ(e.direction, (Vec3{0, 1, 0}));
    // The pattern parameter is the length of the path, from 10 to 12, and the position is its
    // middle, 11.
    EXPECT_FLOAT_EQ(e.patternParam, 2.0f);
    EXPECT_EQ(e.position, (Vec3{0, 11, 0}));

    // A step too short to have a direction points up; no slot means no sparks.
    emitAlongPath(f.context(), slot, {1, 1, 1}, {1, 1, 1}, {}, 240.0f, 1);
    // Start and end coincide, so there is no length to divide by and the fixed upward direction
    // steps in. At 240 sparks a second the step still sheds two.
    EXPECT_EQ(f.lists.sparkRequests[1].direction, (Vec3{0, 1, 0}));
    EXPECT_EQ(f.lists.sparkRequests[1].count, 2u);
    emitAlongPath(f.context(), kNoEmitterSlot, {}, {0, 1, 0}, {}, 240.0f, 1);
    EXPECT_EQ(f.lists.sparkRequests.size(), 2u);
    // One spark from the first call and two from the second; the call without a slot adds none.
    EXPECT_EQ(f.lists.frameEmitters, 3u);
}

} // namespace
} // namespace vl
