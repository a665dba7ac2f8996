/*
 * Runs composeBurst on hand-made requests and inspects what lands in the fixture's lists:
 * descriptor uploads, spark and smoke requests, sounds, lights and delayed bursts. A spark request
 * and its descriptor are separate records joined by slot number, so the helpers pick requests by
 * kind and then look up the matching upload. The first star request is taken as the main one.
 * Recipes draw random values from the seed, so tests of optional or ranged results loop over many
 * seeds, while fixed values are compared directly.
 */
#include "show/burst_composer.h"
#include "show/black_body.h"
#include "show/palette.h"
#include "show/tests/emission_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vl {
namespace {

// Three different colours let a test tell which one a recipe passed on. Density and size scales
// keep their defaults unless a test sets them.
BurstRequest request(int32_t type, uint32_t seed, float calibre = 6.0f) {
    BurstRequest r;
    r.type = type;
    r.position = {30.0f, 200.0f, 500.0f};
    r.velocity = {1.0f, 4.0f, -2.0f};
    r.calibre = calibre;
    r.colours[0] = kColourRed;
    r.colours[1] = kColourBlue;
    r.colours[2] = 3; // green
    r.seed = seed;
    r.distance = 500.0f;
    return r;
}

// The pointers refer into the fixture's list, so they are valid only while that list is alive and
// unchanged. List order is kept, which makes front() the main request.
std::vector<const Emitter*> requestsOfKind(const EmissionLists& lists, uint32_t kind) {
    std::vector<const Emitter*> out;
    for (const Emitter& e : lists.sparkRequests)
        if (((e.slotAndKind >> 16) & 3u) == kind)
            out.push_back(&e);
    return out;
}

// The slot is the low 16 bits of slotAndKind. After a failed search the first upload is returned
// so the test can carry on, which needs a list that is not empty.
const Burst& descriptorOf(const EmissionLists& lists, const Emitter& e) {
    const uint32_t slot = e.slotAndKind & 0xFFFFu;
    for (const EmitterUpload& u : lists.uploads)
        if (u.slot == slot)
            return u.burst;
    ADD_FAILURE() << "no upload for slot " << slot;
    return lists.uploads.front().burst;
}

int countSounds(const EmissionLists& lists, int32_t kind) {
    return int(std::count_if(lists.soundEvents.begin(), lists.soundEvents.end(),
                             [&](const AudioEvent& a) { return a.kind == kind; }));
}

TEST(BurstComposer, RecipeFamiliesEmitTheirStars) {
    // densityScale 0 fixes the star count L at its floor of 8, so every count is known.
    const struct {
        int32_t type;
        int32_t pattern;     // of the main request
        // Exact counts for the other types, which hold only at density scale 0.
        int32_t mainCount;   // -1: the Palm's 6..10 fronds
        // Extra bits in the descriptor are accepted, so a 0 here demands nothing.
        uint32_t flags;      // bits the main descriptor must carry
        // Both bounds must be reached somewhere in the 40 seeds, not merely respected.
        int minStarRequests, maxStarRequests;
    } cases[] = {
        {0, kPatternGoldenSphere, 8, kBurstTrails, 1, 1},
        {1, kPatternGoldenSphere, 8, 0, 1, 1},
        {20, kPatternGoldenSphere, 8, kBurstColourChange, 1, 1},
        {2, kPatternGoldenSphere, 12, kBurstTrails, 1, 1},
        {3, kPatternGoldenSphere, 5, kBurstTrails | kBurstSlowFade, 1, 2},
        {4, kPatternGoldenSphere, 5, kBurstTrails | kBurstSlowFade, 1, 2},
        {5, kPatternSpiralCap, -1, kBurstTrails, 1, 1},
        {6, kPatternGoldenSphere, 6, kBurstTrails | kBurstSlowFade, 1, 1},
        {7, kPatternGoldenSphere, 6, kBurstTrails | kBurstGlitterTrail | kBurstSlowFade, 1, 1},
        {8, kPatternRing, 24, 0, 1, 2},
        {9, kPatternRing, 24, 0, 2, 2},
        {10, kPatternGoldenSphere, 10, kBurstTrails | kBurstRingSplit | kBurstSecondaryTrails, 1, 1},
        {11, kPatternGoldenSphere, 4, kBurstTrails, 1, 1},
        {12, kPatternUpperHemisphere, 4, kBurstTrails | kBurstSlowFade, 1, 1},
        {13, kPatternRandomSphere, 16, kBurstTrails | kBurstWobble, 1, 1},
        {14, kPatternGoldenSphere, 5, kBurstStrobe, 1, 1},
        {15, kPatternGoldenSphere, 6, kBurstTrails | kBurstGlitterTrail, 1, 1},
        {16, kPatternGoldenSphere, 4, kBurstTrails | kBurstCrackle, 1, 1},
        {17, kPatternGoldenSphere, 8, kBurstTrails, 2, 2},
        {18, kPatternGoldenSphere, 8, 0, 2, 2},
        {19, kPatternGoldenSphere, 14, kBurstTrails, 1, 1},
        {21, kPatternGoldenSphere, 14, kBurstTrails | kBurstSphereSplit, 1, 1},
        {22, kPatternRandomSphere, 24, kBurstTrails | kBurstFlutter | kBurstSlowFade, 1, 1},
        {23, kPatternRandomSphere, 11, kBurstTrails | kBurstGlitterTrail | kBurstSlowFade, 1, 1},
        {24, kPatternRandomSphere, 11, kBurstTrails | kBurstGlitterTrail | kBurstSlowFade, 1, 1},
        {25, kPatternGoldenSphere, 2, 0, 1, 1},
        {26, kPatternGoldenSphere, 8, 0, 2, 2},
        {27, kPatternGoldenSphere, 8, 0, 2, 2},
        {28, kPatternRandomSphere, 24, 0, 1, 1},
    };
    for (const auto& c : cases) {
        // Star request counts of one type across the seeds, used after the loop to show that an
        // optional group appears in some bursts and is absent in others.
        std::vector<int> seen;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(testing::Message() << "type " << c.type << " seed " << seed);
            EmissionFixture f;
            BurstRequest r = request(c.type, seed);
            r.densityScale = 0.0f;
            composeBurst(r, f.context());
            const auto stars = requestsOfKind(f.lists, kSparkStar);
            // Stops the test before front() is called on an empty list.
            ASSERT_GE(stars.size(), 1u);
            EXPECT_GE(int(stars.size()), c.minStarRequests);
            EXPECT_LE(int(stars.size()), c.maxStarRequests);
            seen.push_back(int(stars.size()));
            const Emitter& main = *stars.front();
            EXPECT_EQ(main.pattern, c.pattern);
            if (c.mainCount < 0) {
                EXPECT_GE(main.count, 6u);
                EXPECT_LE(main.count, 10u);
            } else {
                EXPECT_EQ(main.count, uint32_t(c.mainCount));
            }
            EXPECT_EQ(descriptorOf(f.lists, main).flags & c.flags, c.flags);
            // One flash spark from the break flash (the Salute's own).
            EXPECT_EQ(requestsOfKind(f.lists, kSparkFlash).size(), 1u);
            // Each spark request brings its own descriptor, so no upload is shared or left over.
            EXPECT_EQ(f.lists.uploads.size(), f.lists.sparkRequests.size());
        }
        // Optional groups (willow core, ring core) do show up.
        EXPECT_EQ(*std::min_element(seen.begin(), seen.end()), c.minStarRequests) << c.type;
        EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), c.maxStarRequests) << c.type;
    }
}

TEST(BurstComposer, StarsReachTheBurstRadiusInTheirTravelTime) {
    // Under drag dv/dt = -k v^2 a star launched at v0 covers ln(1 + k v0 t) / k in t seconds.
    // The break flash is 0.07 rb wide, which recovers the burst radius rb.
    const struct {
        int32_t type;
        float radiusShare;  // travel as a share of rb
        // Needed because the travel time is set by the nominal life N, while the descriptor may
        // store a shortened one. For the Spider, 0.4 / 0.55 of the stored 0.55 N gives back 0.4 N.
        float timeShare;    // travel time as a share of the descriptor's lifetime
    } cases[] = {
        {0, 1.0f, 0.85f},         // Chrysanthemum: rb in 85 % of N
        {2, 1.05f, 0.85f},        // Dahlia: 1.05 rb in 85 % of its own life
        {11, 1.0f, 0.4f / 0.55f}, // Spider: rb in 0.4 N, its life being 0.55 N
    };
    for (const auto& c : cases) {
        for (uint32_t seed = 1; seed <= 10; ++seed) {
            EmissionFixture f;
            composeBurst(request(c.type, seed, 8.0f), f.context());
            const Emitter& main = *requestsOfKind(f.lists, kSparkStar).front();
            const Burst& b = descriptorOf(f.lists, main);
            // Reading the radius from the flash avoids repeating the composer's size formula here,
            // but ties the test to the 0.07 factor.
            const float rb = descriptorOf(f.lists, *requestsOfKind(f.lists, kSparkFlash).front()).size / 0.07f;
            const double t = double(c.timeShare) * b.lifetime;
            // log1p in double keeps precision when drag times distance is small. The result may
            // miss by a thousandth of the radius.
            const double travelled = std::log1p(double(b.drag) * main.speed * t) / b.drag;
            EXPECT_NEAR(travelled, c.radiusShare * rb, 1e-3 * rb) << c.type;
        }
    }
}

// At calibre 12 and default density the counts stop at their upper limits. The same types have 24,
// 24, 10 and 14 stars at the lower limit in the recipe table.
TEST(BurstComposer, DenseShellsHitTheirClamps) {
    const struct {
        int32_t type;
        uint32_t count;
    } cases[] = {{8, 70}, {9, 70}, {10, 28}, {21, 32}};
    for (const auto& c : cases) {
        EmissionFixture f;
        composeBurst(request(c.type, 7, 12.0f), f.context());
        EXPECT_EQ(requestsOfKind(f.lists, kSparkStar).front()->count, c.count) << c.type;
    }
}

TEST(BurstComposer, SameRequestGivesTheSameOutputAndGenerationsDiffer) {
    // Covers the types from 0 to 28. Separate fixtures make sure that equal output comes from the
    // request and not from state left by an earlier burst.
    for (int32_t type = 0; type <= 28; ++type) {
        SCOPED_TRACE(type);
        EmissionFixture a, b, other;
        const BurstRequest r = request(type, 1000u + uint32_t(type));
        EXPECT_EQ(composeBurst(r, a.context()), composeBurst(r, b.context()));
        EXPECT_TRUE(sameBytes(a.lists.uploads, b.lists.uploads));
        EXPECT_TRUE(sameBytes(a.lists.sparkRequests, b.lists.sparkRequests));
        EXPECT_TRUE(sameBytes(a.lists.smokeRequests, b.lists.smokeRequests));
        EXPECT_TRUE(sameEvents(a.lists.soundEvents, b.lists.soundEvents));
        EXPECT_TRUE(sameLights(a.lights, b.lights));
        // Delayed bursts are compared by number alone.
        EXPECT_EQ(a.delayed.size(), b.delayed.size());

        BurstRequest second = r;
        second.generation = 1;
        composeBurst(second, other.context());
        // The generation must enter the seed; otherwise a child burst with its parent's seed would
        // repeat the parent's stars.
        EXPECT_NE(other.lists.sparkRequests.front().seed, a.lists.sparkRequests.front().seed);
    }
}

// The first two rows are a small and a large shell, with sound strength going from 0 to 1. The
// third repeats the large one with the flash switched off: the flash spark disappears, but sound
// and smoke stay.
TEST(BurstComposer, CommonTailScalesWithCalibreAndFollowsTheFlashSwitch) {
    const struct {
        float calibre;
        bool breakFlash;
        float flashBrightness; // 0: no flash spark
        float lightFlash;
        float strength;
    } cases[] = {
        {2.5f, true, 9.0f, 120.0f, 0.0f},
        {12.0f, true, 27.0f, 420.0f, 1.0f},
        {12.0f, false, 0.0f, 0.0f, 1.0f},
    };
    for (const auto& c : cases) {
        EmissionFixture f;
        f.breakFlash = c.breakFlash;
        composeBurst(request(1, 5, c.calibre), f.context());
        const auto flashes = requestsOfKind(f.lists, kSparkFlash);
        if (c.flashBrightness > 0.0f) {
            ASSERT_EQ(flashes.size(), 1u);
            EXPECT_NEAR(descriptorOf(f.lists, *flashes[0]).flashBrightness, c.flashBrightness, 1e-4f);
            EXPECT_EQ(flashes[0]->count, 1u);
        } else {
            EXPECT_TRUE(flashes.empty());
        }
        // A light is recorded even without a break flash; its flash part is then 0.
        ASSERT_EQ(f.lights.size(), 1u);
        EXPECT_NEAR(f.lights[0].flash, c.lightFlash, 1e-3f);
        EXPECT_EQ(f.lights[0].time, f.time);
        ASSERT_EQ(f.lists.soundEvents.size(), 1u);
        EXPECT_EQ(f.lists.soundEvents[0].kind, kAudioBurst);
        EXPECT_NEAR(f.lists.soundEvents[0].strength, c.strength, 1e-5f);
        EXPECT_EQ(f.lists.smokeRequests.size(), 1u);
    }
}

// With no room for emitters a burst loses its stars but must still be seen and heard through the
// other lists. The returned total stays positive because it contains an estimate that does not
// depend on the stars being placed.
TEST(BurstComposer, FullRingSkipsStarsButKeepsLightSmokeSoundAndEstimate) {
    EmissionFixture f;
    f.fillRing(1e9);
    const int32_t total = composeBurst(request(0, 9), f.context());
    EXPECT_TRUE(f.lists.uploads.empty());
    EXPECT_TRUE(f.lists.sparkRequests.empty());
    EXPECT_EQ(f.lists.frameEmitters, 0u);
    EXPECT_EQ(f.lights.size(), 1u);
    EXPECT_EQ(f.lists.smokeRequests.size(), 1u);
    EXPECT_EQ(f.lists.soundEvents.size(), 1u);
    EXPECT_GT(total, 0); // the trail estimate
}

TEST(BurstComposer, TrailDensityFallsWithDistance) {
    const struct {
        float distance;
        float trailAmount;
        float expected;
    } cases[] = {{20.0f, 0.8f, 0.8f}, {7000.0f, 0.8f, 0.24f}, {1400.0f, 1.0f, 0.5f}};
    for (const auto& c : cases) {
        EmissionFixture f;
        f.trailAmount = c.trailAmount;
        BurstRequest r = request(0, 3);
        r.distance = c.distance;
        composeBurst(r, f.context());
        EXPECT_NEAR(f.lists.uploads.front().burst.trailDensity, c.expected, 1e-6f) << c.distance;
    }
}

TEST(BurstComposer, EffectSoundsFollowTheirSwitchesAndTheEffectTime) {
    const struct {
        int32_t type;
        int32_t kind;
        // The last two rows switch off the other effect and still expect the sound, which shows
        // that each effect listens to its own switch.
        bool crackle, splits;
        bool expected;
    } cases[] = {
        {16, kAudioCrackle, true, true, true},  {16, kAudioCrackle, false, true, false},
        {10, kAudioSplit, true, true, true},    {10, kAudioSplit, true, false, false},
        {21, kAudioSplit, true, true, true},    {21, kAudioSplit, true, false, false},
        {16, kAudioCrackle, true, false, true}, {10, kAudioSplit, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " crackle " << c.crackle
                                        << " splits " << c.splits);
        EmissionFixture f;
        f.crackleEnabled = c.crackle;
        f.splitsEnabled = c.splits;
        composeBurst(request(c.type, 77), f.context());
        ASSERT_EQ(countSounds(f.lists, c.kind), c.expected ? 1 : 0);
        EXPECT_EQ(countSounds(f.lists, kAudioBurst), 1);
        // Without the sound the search below would return end(), which must not be dereferenced.
        if (!c.expected)
            continue;
        const AudioEvent& sound = *std::find_if(f.lists.soundEvents.begin(), f.lists.soundEvents.end(),
                                                [&](const AudioEvent& a) { return a.kind == c.kind; });
        const Emitter& main = *requestsOfKind(f.lists, kSparkStar).front();
        const Burst& b = descriptorOf(f.lists, main);
        // The sound is scheduled for the mean effect time in the descriptor, counted from the
        // moment of the burst.
        EXPECT_NEAR(sound.time - f.time, b.effectTime, 1e-5);
        // A crackle sound counts single crackles, so 4 stars with 10 children make 40. A split
        // sound counts the stars that split.
        if (c.type == 16)
            EXPECT_EQ(sound.count, int32_t(main.count * b.childCount));
        else
            EXPECT_EQ(sound.count, int32_t(main.count));
    }
}

// Checks the range of crackles per star; the product with the star count is compared in the effect
// sound test above.
TEST(BurstComposer, CrackleCountIsStarsTimesCrackles) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        EmissionFixture f;
        composeBurst(request(16, seed), f.context());
        const Burst& b = f.lists.uploads.front().burst;
        EXPECT_GE(b.childCount, 8u);
        EXPECT_LE(b.childCount, 12u);
    }
}

TEST(BurstComposer, AchromaticCrossetteHasWarmStarsAndChildren) {
    EmissionFixture f;
    BurstRequest r = request(10, 4);
    r.colours[0] = kColourSilver;
    composeBurst(r, f.context());
    const Burst& b = f.lists.uploads.front().burst;
    // A silver request must not give silver stars: both generations take the 1900 K colour.
    // Equality is exact because the same function is called with the same temperature.
    EXPECT_EQ(b.colour, blackBodyColor(1900.0f));
    EXPECT_EQ(b.secondaryColour, blackBodyColor(1900.0f));
    // The ratio, about 0.677, cancels any factor common to both brightnesses.
    EXPECT_NEAR(b.secondaryBrightness / b.brightness, 0.9f / (0.95f * 1.4f), 1e-4f);
}

// A coloured willow has one or two star requests in the recipe table, so the core is optional.
// Sixty seeds make it very unlikely that a core allowed by mistake would go unnoticed.
TEST(BurstComposer, AchromaticWillowNeverHasACore) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        EmissionFixture f;
        BurstRequest r = request(3, seed);
        r.colours[0] = kColourWhite;
        composeBurst(r, f.context());
        EXPECT_EQ(requestsOfKind(f.lists, kSparkStar).size(), 1u) << seed;
    }
}

// The flash is part of the salute itself, so switching off the break flash dims it to a quarter
// (90 to 22.5) instead of removing it. The light keeps its full 900 in both cases.
TEST(BurstComposer, SaluteReplacesTheCommonTail) {
    const struct {
        bool breakFlash;
        float flashBrightness;
    } cases[] = {{true, 90.0f}, {false, 22.5f}};
    for (const auto& c : cases) {
        EmissionFixture f;
        f.breakFlash = c.breakFlash;
        const int32_t total = composeBurst(request(28, 8, 12.0f), f.context());
        // At most 24 stars and one flash spark, which leaves no room for a trail estimate.
        EXPECT_LE(total, 25);
        EXPECT_EQ(countSounds(f.lists, kAudioReport), 1);
        EXPECT_EQ(countSounds(f.lists, kAudioBurst), 0);
        const auto flashes = requestsOfKind(f.lists, kSparkFlash);
        ASSERT_EQ(flashes.size(), 1u);
        EXPECT_NEAR(descriptorOf(f.lists, *flashes[0]).flashBrightness, c.flashBrightness, 1e-4f);
        ASSERT_EQ(f.lights.size(), 1u);
        EXPECT_NEAR(f.lights[0].flash, 900.0f, 1e-3f);
        ASSERT_EQ(f.lists.smokeRequests.size(), 1u);
        EXPECT_EQ(f.lists.smokeRequests[0].count, 96u);
    }
}

TEST(BurstComposer, TripleBurstQueuesOnePeonyOnlyFromItsOwnBurst) {
    EmissionFixture f;
    BurstRequest r = request(27, 12);
    composeBurst(r, f.context());
    ASSERT_EQ(f.delayed.size(), 1u);
    const DelayedBurst& d = f.delayed[0];
    EXPECT_GE(d.dueTime - f.time, 0.25);
    EXPECT_LT(d.dueTime - f.time, 0.45);
    EXPECT_EQ(d.request.type, 1);
    EXPECT_EQ(d.request.generation, 1);
    // The queued burst leads with the third colour: a request of red, blue, green queues green,
    // red, green.
    EXPECT_EQ(d.request.colours[0], r.colours[2]);
    EXPECT_EQ(d.request.colours[1], r.colours[0]);
    EXPECT_EQ(d.request.colours[2], r.colours[2]);
    EXPECT_FLOAT_EQ(d.request.sizeScale, 0.35f);
    EXPECT_FLOAT_EQ(d.request.densityScale, 0.45f);
    EXPECT_EQ(d.request.velocity, r.velocity * 0.5f);

    // A burst of generation 1 must not queue another, or the chain would never end. Its own two
    // star groups are still emitted.
    EmissionFixture nested;
    BurstRequest secondary = r;
    secondary.generation = 1;
    composeBurst(secondary, nested.context());
    EXPECT_TRUE(nested.delayed.empty());
    EXPECT_EQ(requestsOfKind(nested.lists, kSparkStar).size(), 2u);
}

TEST(BurstComposer, MultibreakBreaksDriftAwayOnSchedule) {
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        EmissionFixture f;
        BurstRequest r = request(25, seed, 4.0f);
        // With no shell velocity, the distance from the parent divided by the delay is the drift
        // speed of the break alone.
        r.velocity = {};
        composeBurst(r, f.context());
        ASSERT_GE(f.delayed.size(), 2u);
        ASSERT_LE(f.delayed.size(), 4u);
        for (std::size_t j = 0; j < f.delayed.size(); ++j) {
            const BurstRequest& b = f.delayed[j].request;
            const double t = f.delayed[j].dueTime - f.time;
            // Break j has a window of 0.15 s starting at 0.35 + 0.4 j: the second is due between
            // 0.75 and 0.9. The windows do not overlap, so breaks come in list order. The slack
            // absorbs float rounding.
            EXPECT_GE(t, 0.35 + 0.4 * double(j) - 1e-6);
            EXPECT_LE(t, 0.5 + 0.4 * double(j) + 1e-6);
            EXPECT_FLOAT_EQ(b.calibre, 2.5f);
            EXPECT_EQ(b.generation, 1);
            // The first two colours alternate from break to break, starting with the first.
            EXPECT_EQ(b.colours[0], j % 2 == 0 ? r.colours[0] : r.colours[1]);
            const float away = length(b.position - r.position) / float(t);
            EXPECT_GE(away, 25.0f - 1e-3f);
            EXPECT_LE(away, 40.0f + 1e-3f);
            EXPECT_GT(b.position.y, r.position.y);
            EXPECT_TRUE(b.type == 1 || b.type == 0 || b.type == 8 || b.type == 15 || b.type == 16 ||
                        b.type == 14);
        }
    }
}

// Types 25 and 27 are the ones shown above to queue bursts, so they exercise the null list. Only
// the context copy loses its pointers; the fixture's own lists must stay empty, and neither call
// may crash.
TEST(BurstComposer, WithoutADelayedListNothingIsQueued) {
    EmissionFixture f;
    EmissionContext ctx = f.context();
    ctx.delayedBursts = nullptr;
    ctx.flashLights = nullptr;
    composeBurst(request(25, 3), ctx);
    composeBurst(request(27, 3), ctx);
    EXPECT_TRUE(f.delayed.empty());
    EXPECT_TRUE(f.lights.empty());
}

} // namespace
} // namespace vl
