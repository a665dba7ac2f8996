/*
 * Drives updateStar one step at a time and checks what it does to the star and which children it
 * sheds. The star is changed in place, the return value tells whether it lives on, and trail
 * sparks, effect children, flashes and smoke go to the vectors registered through setStarOutputs.
 * That registration is shared state, so Outputs sets it for one scope and clears it at the end.
 * Burst flags, spark bits and effect switches decide together whether a child appears, and the
 * tables vary them case by case. The last test calls makeTrailParticle directly to compare single
 * children with reference values.
 */
#include "show/star_update.h"

#include "show/half_float.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vl {
namespace {

// Sits in the low bits of the flags. Children must inherit it, so their expected flags are written
// as kSlot plus their own bits.
constexpr uint32_t kSlot = 321;

// The default turns all effect switches on; tests clear single bits or pass 0 to keep a star from
// shedding anything.
SimConstants constants(uint32_t switches = 0xFF) {
    SimConstants c;
    c.dt = 1.0f / 60.0f;
    c.gravity = {0.0f, -9.81f, 0.0f};
    c.wind = {2.0f, 0.0f, 1.0f};
    c.smokeAmount = 1.0f;
    c.windStrength = 0.85f;
    c.effectSwitches = switches;
    return c;
}

// A newborn star of kind 0 at height 200, moving along +x and slightly up. The effect never comes
// due unless a test passes a time, and with a lifetime of 3 a single step can't age it to death.
Particle star(uint32_t bits = 0, float effectTime = kNeverEffectTime) {
    Particle p{};
    p.position[1] = 200.0f;
    p.velocity[0] = 20.0f;
    p.velocity[1] = 5.0f;
    p.lifetime = 3.0f;
    p.flags = kSlot | bits;
    p.seed = 0xABCDu;
    p.carryAndBrightness = packHalf2(0.0f, 1.0f);
    p.effectAndSize = packHalf2(effectTime, 1.0f);
    return p;
}

// Children of one update land here.
struct Outputs {
    std::vector<Particle> sparks;
    std::vector<SmokeParticle> smoke;
    // Registers the addresses of this object's vectors. Don't copy an Outputs or let two overlap:
    // the first one destroyed clears the registration for both.
    Outputs() { setStarOutputs(&sparks, &smoke); }
    // Without this, later updates would write through pointers to destroyed vectors.
    ~Outputs() { setStarOutputs(nullptr, nullptr); }
};

TEST(StarUpdate, GravityScaleAppliesToEveryKind) {
    Burst e = makeSparkEmitter(0, 1, 0.0f, 2.0f, 1.0f);
    e.gravityScale = 0.5f;
    // With both drags at zero gravity is the only vertical force, so one step must change the
    // velocity by -9.81 * 0.5 / 60, about -0.0818.
    e.sparkDrag = 0.0f;
    e.secondaryDrag = 0.0f;
    const SimConstants c = constants(0);
    for (uint32_t kind = 0; kind < 3; ++kind) { // the flash kind has its own fixed drag
        Particle p = star(kind << kSparkKindShift);
        const float before = p.velocity[1];
        updateStar(p, e, c);
        EXPECT_NEAR(p.velocity[1] - before, -9.81f * 0.5f * c.dt, 1e-6f) << "kind " << kind;
    }
}

TEST(StarUpdate, TrailCarryAboveEightKeepsItsFraction) {
    Outputs out;
    Burst e = makeSparkEmitter(0, 1, 0.1f, 2.0f, 1.0f);
    e.flags |= kBurstTrails;
    e.trailRate = 0.0f; // the carry alone decides
    Particle p = star();
    p.carryAndBrightness = packHalf2(9.7f, 1.0f);
    EXPECT_TRUE(updateStar(p, e, constants()));
    // One update sheds at most eight children, though a carry of 9.7 calls for nine.
    EXPECT_EQ(out.sparks.size(), 8u);
    // The full whole part is taken off, so the ninth child is dropped instead of waiting for the
    // next step. Packed as a half, 9.7 becomes 9.703125, which leaves exactly 0.703125.
    EXPECT_EQ(lowHalf(p.carryAndBrightness), lowHalf(packHalf2(9.7f, 0.0f)) - 9.0f); // 0.703125
    EXPECT_EQ(highHalf(p.carryAndBrightness), 1.0f);
    for (const Particle& child : out.sparks) {
        EXPECT_EQ(child.flags, kSlot + 0x50000u);
        EXPECT_EQ(child.age, 0.0f);
        // Spread along the star's last step.
        EXPECT_GE(child.position[0], 0.0f);
        // The star has moved already, so its x is the far end of the step, about 20 / 60 = 0.33.
        EXPECT_LE(child.position[0], p.position[0]);
    }
}

TEST(StarUpdate, TrailSwitchesGateTheirOwnTrails) {
    struct Case {
        const char* what;
        // A glitter trail carries both trail flags, yet only the glitter switch governs it: the
        // third case sheds with the plain trail switch off.
        uint32_t burstFlags;
        uint32_t switches;
        bool sheds;
    } cases[] = {
        {"plain trail, trails on", kBurstTrails, kSwitchTrails, true},
        {"plain trail, trails off", kBurstTrails, 0xFF & ~kSwitchTrails, false},
        {"glitter trail, trails off, glitter on", kBurstTrails | kBurstGlitterTrail, kSwitchGlitter, true},
        {"glitter trail, glitter off", kBurstTrails | kBurstGlitterTrail, 0xFF & ~kSwitchGlitter, false},
        {"no trail flag", 0, 0xFF, false},
    };
    for (const Case& c : cases) {
        Outputs out;
        Burst e = makeSparkEmitter(0, 1, 0.1f, 2.0f, 1.0f);
        e.flags = c.burstFlags;
        e.trailRate = 600.0f; // ten a frame
        Particle p = star();
        // 0.25 is exact as a half, which permits the equality check below.
        p.carryAndBrightness = packHalf2(0.25f, 1.0f);
        updateStar(p, e, constants(c.switches));
        EXPECT_EQ(!out.sparks.empty(), c.sheds) << c.what;
        // A trail that is switched off must not pile up carry, or switching it on again would
        // release a sudden cluster of sparks.
        if (!c.sheds) {
            EXPECT_EQ(lowHalf(p.carryAndBrightness), 0.25f) << c.what << ": the carry is kept";
        } else if ((c.burstFlags & kBurstGlitterTrail) != 0) {
            EXPECT_EQ(out.sparks[0].flags, kSlot + 0x860000u) << c.what;
        }
    }
}

TEST(StarUpdate, EffectFiresOnlyWhenDueAndAllowed) {
    struct Case {
        const char* what;
        uint32_t burstFlags;
        float effectTime;
        uint32_t sparkBits;
        uint32_t switches;
        // Zero also stands for a star that survives, as the loop derives whether the effect fired
        // from this number.
        size_t children; // effect children, without the flash
    } cases[] = {
        {"due crackle", kBurstCrackle, 0.0f, 0, 0xFF, 16},
        {"crackle switched off", kBurstCrackle, 0.0f, 0, 0xFF & ~kSwitchCrackle, 0},
        {"never", kBurstCrackle, kNeverEffectTime, 0, 0xFF, 0},
        {"not yet due", kBurstRingSplit, 1.0f, 0, 0xFF, 0},
        {"due ring split", kBurstRingSplit, 0.0f, 0, 0xFF, 16},
        {"due sphere split", kBurstSphereSplit, 0.0f, 0, 0xFF, 16},
        {"splits switched off", kBurstSphereSplit, 0.0f, 0, 0xFF & ~kSwitchSplits, 0},
        {"a child never fires", kBurstCrackle, 0.0f, kSparkChild, 0xFF, 0},
        {"bit 21 stops the effect", kBurstCrackle, 0.0f, kSparkNoEffect, 0xFF, 0},
    };
    for (const Case& c : cases) {
        Outputs out;
        Burst e = makeSparkEmitter(0, 1, 0.1f, 2.0f, 1.0f);
        e.flags = c.burstFlags;
        // Asking for more than the limit shows that the cap holds in each firing case.
        e.childCount = 40; // at most 16 are used
        Particle p = star(c.sparkBits, c.effectTime);
        const bool alive = updateStar(p, e, constants(c.switches));
        const bool fired = c.children > 0;
        // Firing uses the star up: updateStar returns false although its lifetime is far from
        // over.
        EXPECT_EQ(alive, !fired) << c.what;
        // The extra spark is the flash that goes with each fired effect.
        EXPECT_EQ(out.sparks.size(), fired ? c.children + 1 : 0u) << c.what;
        if (!fired) {
            continue;
        }
        // Split children carry bit 21 as well, which stops the effect, so they can't split again.
        const uint32_t childBits = (c.burstFlags & kBurstCrackle) != 0 ? 0x60000u : 0x340000u;
        for (size_t i = 0; i < c.children; ++i) {
            EXPECT_EQ(out.sparks[i].flags, kSlot + childBits) << c.what;
            // Children start where the star is after its move in this step, not where it was
            // before.
            EXPECT_EQ(out.sparks[i].position[0], p.position[0]) << c.what;
        }
        // The flash is appended after the effect children, so the order in the vector matters
        // here.
        const Particle& flash = out.sparks.back();
        EXPECT_EQ(flash.flags, kSlot + 0x60000u) << c.what;
        EXPECT_FLOAT_EQ(flash.lifetime, 0.06f);
        EXPECT_FLOAT_EQ(flash.velocity[0], p.velocity[0] * 0.5f);
        EXPECT_NEAR(highHalf(flash.carryAndBrightness), 1.2f, 1e-3f);
        EXPECT_NEAR(highHalf(flash.effectAndSize), 1.3f, 1e-3f);
    }
}

TEST(StarUpdate, SmokeFollowsItsSwitchAndRate) {
    Burst e = makeSparkEmitter(0, 1, 0.1f, 2.0f, 1.0f);
    e.flags = kBurstSmoke;
    e.smokeRate = 1000.0f; // always below the threshold
    {
        Outputs out;
        Particle p = star();
        updateStar(p, e, constants());
        // A step gives one puff at most: the rate asks for 1000 / 60, about 17, and still yields
        // one.
        ASSERT_EQ(out.smoke.size(), 1u);
        const SmokeParticle& puff = out.smoke[0];
        EXPECT_EQ(puff.position[0], p.position[0]);
        EXPECT_EQ(puff.age, 0.0f);
        EXPECT_GE(puff.lifetime, 14.0f);
        EXPECT_LT(puff.lifetime, 30.0f);
        EXPECT_GE(puff.density, 0.01f);
        EXPECT_LT(puff.density, 0.02f);
    }
    {
        Outputs out;
        Particle p = star();
        updateStar(p, e, constants(0xFF & ~kSwitchSmoke));
        EXPECT_TRUE(out.smoke.empty());
        // The smoke switch is on again here, so it is the child bit alone that suppresses the
        // puff.
        p = star(kSparkChild);
        updateStar(p, e, constants());
        EXPECT_TRUE(out.smoke.empty());
    }
}

TEST(StarUpdate, ChildrenWithoutOutputsAreNotKept) {
    // Set explicitly so that the test doesn't depend on what ran before it.
    setStarOutputs(nullptr, nullptr);
    Burst e = makeSparkEmitter(0, 1, 0.1f, 2.0f, 1.0f);
    // Crackle, trail and smoke are all enabled at once, with the effect already due, so several
    // ways of making children meet the null outputs. The star must still fire and die.
    e.flags = kBurstCrackle | kBurstTrails | kBurstSmoke;
    e.childCount = 16;
    Particle p = star(0, 0.0f);
    EXPECT_FALSE(updateStar(p, e, constants()));
}

TEST(StarUpdate, DiesWhenAgeReachesLifetime) {
    const Burst e = makeSparkEmitter(0, 1, 0.1f, 2.0f, 1.0f);
    const SimConstants c = constants();
    Particle p = star(kSparkTimed << kSparkKindShift);
    p.age = 1.0f;
    // Built with the same float sum that one step makes from age 1, so age and lifetime meet
    // exactly; equality already counts as death.
    p.lifetime = 1.0f + c.dt;
    EXPECT_FALSE(updateStar(p, e, c));
    // The first update changed the age, so it is set back before the second case.
    p.age = 1.0f;
    p.lifetime = 1.0f + 2 * c.dt;
    EXPECT_TRUE(updateStar(p, e, c));
}

} // namespace
} // namespace vl

namespace vl {
namespace {

// Trail children computed from the chain by a separate double-precision script.
TEST(StarUpdate, TrailChildrenMatchAnIndependentComputation) {
    struct Reference {
        bool glitter;
        uint32_t k;
        float position[3], velocity[3];
        // fire and second are the low and high half of effectAndSize. Only the glitter child has a
        // fire time above 0, and its lifetime ends about 0.06 after it: 0.443 against 0.383.
        float lifetime, fire, second, brightness;
        uint32_t seed;
    } refs[] = {
        {false, 0, {2.644364f, 200.928873f, -0.928873f}, {3.823204f, 2.392571f, 0.460842f}, 0.591427f, 0.0f,
         0.906617f, 0.972082f, 3307727613u},
        {false, 2, {2.925705f, 200.985141f, -0.985141f}, {3.885655f, 1.993749f, 0.624129f}, 0.648967f, 0.0f,
         0.898471f, 1.169462f, 3941067502u},
        {true, 2, {2.925705f, 200.985141f, -0.985141f}, {3.885655f, 1.993749f, 0.624129f}, 0.443029f, 0.382505f,
         1.135570f, 1.208801f, 94788741u},
    };
    Burst e = makeSparkEmitter(0, 1, 0.1f, 2.0f, 1.0f);
    e.trailSpeed = 2.0f;
    e.trailInherit = 0.22f;
    e.glitterDelay = 0.3f;
    e.glitterLifetime = 0.07f;
    e.sparkLifetime = 0.5f;
    Particle s = star();
    s.age = 0.75f;
    s.position[0] = 3.0f, s.position[1] = 201.0f, s.position[2] = -1.0f;
    s.velocity[0] = 20.0f, s.velocity[1] = 5.0f, s.velocity[2] = -2.0f;
    for (const Reference& ref : refs) {
        e.flags = kBurstTrails | (ref.glitter ? kBurstGlitterTrail : 0u);
        // Child k of 3 falls into the k-th third of the way from the given point to the star. For
        // k = 0, x is 2.644 between 2.5 and 3, a fraction of 0.289; for k = 2 it is 0.851. Both k
        // = 2 rows share position and velocity, so glitter changes only the later values and the
        // seed.
        const Particle p = makeTrailParticle(s, e, {2.5f, 200.9f, -0.9f}, ref.k, 3);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(p.position[axis], ref.position[axis], 2e-4f) << ref.k << " " << axis;
            EXPECT_NEAR(p.velocity[axis], ref.velocity[axis], 1e-5f) << ref.k << " " << axis;
        }
        EXPECT_NEAR(p.lifetime, ref.lifetime, 1e-6f);
        EXPECT_NEAR(lowHalf(p.effectAndSize), ref.fire, 1e-3f);
        EXPECT_NEAR(highHalf(p.effectAndSize), ref.second, 1e-3f);
        // Trail children start with no carry of their own.
        EXPECT_EQ(lowHalf(p.carryAndBrightness), 0.0f);
        EXPECT_NEAR(highHalf(p.carryAndBrightness), ref.brightness, 1e-3f);
        EXPECT_EQ(p.seed, ref.seed);
        EXPECT_EQ(p.flags, kSlot + (ref.glitter ? 0x860000u : 0x50000u));
    }
}

} // namespace
} // namespace vl
