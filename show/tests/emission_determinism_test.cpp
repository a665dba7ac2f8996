/*
 * Proves that emission is repeatable: runs with equal seeds must end with equal lists, lights,
 * totals and slot expiries. play steps one EmissionFixture through 60 s at 120 steps a second, and
 * its random choices come from a single generator, so the order of the draws is part of the
 * result. It also does the work of firing delayed bursts when they fall due. The test compares two
 * runs of one seed and then a run of another.
 */
#include "show/burst_composer.h"
#include "show/ground_effects.h"
#include "show/tests/emission_fixture.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace vl {
namespace {

struct MixedRun {
    EmissionFixture f;
    std::vector<GroundEffect> effects;
    // Filled and trimmed by the ground effects; the test compares only its length.
    std::deque<LoadEntry> load;
    // Keeps what each composeBurst call returned, in call order and with delayed bursts included,
    // so a changed order shows as well as a changed count.
    std::vector<int32_t> totals;
};

// A minute of mixed emission driven by one seed: bursts of every type, their
// delayed breaks, rising tails and ground effects, all sharing one ring.
void play(MixedRun& run, uint32_t seed) {
    Pcg32 rng = seedPcg32(seed, kShowStream);
    EmissionFixture& f = run.f;
    uint16_t tail = kNoEmitterSlot;
    for (int step = 0; step < 120 * 60; ++step) {
        f.time += 1.0 / 120.0;
        // Made anew in each step because the context holds a copy of the time, while the lists,
        // the ring and the cursor in it are the fixture's own.
        const EmissionContext ctx = f.context();
        if (step % 60 == 0) {
            BurstRequest r;
            // Types 0 to 28 are composed as bursts; 29 to 32 are started as ground effects further
            // down.
            r.type = int32_t(nextUint(rng) % 29u);
            r.calibre = randomUniform(rng, 2.5f, 12.0f);
            r.position = {randomUniform(rng, -200, 200), randomUniform(rng, 100, 350), 600};
            r.velocity = randomDirection(rng) * 5.0f;
            r.colours[0] = uint8_t(nextUint(rng) % 12u);
            r.colours[1] = uint8_t(nextUint(rng) % 12u);
            r.colours[2] = uint8_t(nextUint(rng) % 12u);
            r.seed = nextUint(rng);
            r.distance = 600;
            run.totals.push_back(composeBurst(r, ctx));
            tail = addShellTail(ctx, int(nextUint(rng) % 12u), 1.0f, r.type == 5, f.time + 3.0);
        }
        // Comes at steps 450, 1350 and so on, eight times in the run and always halfway between
        // two bursts.
        if (step % 900 == 450) {
            PlannedLaunch launch;
            launch.type = 29 + int32_t(nextUint(rng) % 4u);
            launch.lateral = randomUniform(rng, -0.5f, 0.5f);
            launch.distance = 250;
            launch.colours[0] = uint8_t(nextUint(rng) % 12u);
            launch.colours[1] = uint8_t(nextUint(rng) % 12u);
            launch.seed = nextUint(rng);
            startGroundEffect(ctx, launch, run.effects, run.load);
        }
        emitAlongPath(ctx, tail, {0, float(step % 60), 0}, {0, float(step % 60) + 0.6f, 0}, {0, 70, 0},
                      150.0f, uint32_t(step));
        updateGroundEffects(ctx, run.effects, run.load);
        for (std::size_t i = 0; i < f.delayed.size();) {
            if (f.delayed[i].dueTime <= f.time) {
                // The request is copied out before the last entry overwrites it. The index stays
                // where it is after a removal, since the entry moved in has not been looked at
                // yet.
                const BurstRequest due = f.delayed[i].request;
                f.delayed[i] = f.delayed.back();
                f.delayed.pop_back();
                run.totals.push_back(composeBurst(due, ctx));
            } else {
                ++i;
            }
        }
    }
}

TEST(EmissionDeterminism, SameSeedGivesTheSameLists) {
    MixedRun a, b, c;
    play(a, 31337);
    play(b, 31337);
    play(c, 31338);
    // Guards against two empty runs passing as equal.
    EXPECT_GT(a.f.lists.sparkRequests.size(), 200u);
    EXPECT_TRUE(sameBytes(a.f.lists.uploads, b.f.lists.uploads));
    EXPECT_TRUE(sameBytes(a.f.lists.sparkRequests, b.f.lists.sparkRequests));
    EXPECT_TRUE(sameBytes(a.f.lists.smokeRequests, b.f.lists.smokeRequests));
    EXPECT_TRUE(sameEvents(a.f.lists.soundEvents, b.f.lists.soundEvents));
    EXPECT_TRUE(sameLights(a.f.lights, b.f.lights));
    EXPECT_EQ(a.totals, b.totals);
    EXPECT_EQ(a.f.expiry, b.f.expiry);
    EXPECT_EQ(a.load.size(), b.load.size());
    // A play that ignored its seed would pass the checks above, but not this one.
    EXPECT_FALSE(sameBytes(a.f.lists.sparkRequests, c.f.lists.sparkRequests));
}

} // namespace
} // namespace vl
