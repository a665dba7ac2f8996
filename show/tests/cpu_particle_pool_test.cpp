/*
 * Exercises the pool that keeps sparks and smoke on the CPU: where a particle is stored, when it
 * dies, what is refused at capacity and in which order it comes out. A test gets its pool from
 * makePool, which uploads a record for the slot that spark() writes into its particles, then adds
 * particles, steps the pool if it needs to and reads the result back. Simple sparks live in
 * columns, while star and timed sparks stay whole records in effectSparks, so several tests mix
 * kinds to reach both stores. compactParticles joins the two into one upload list.
 */
#include "show/cpu_particle_pool.h"

#include "show/half_float.h"
#include "show/star_update.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace vl {
namespace {

// makePool uploads its record here and spark() names the same slot in its flags. Change one
// without the other and the sparks would look up a slot that still holds the zero record.
constexpr uint32_t kSlot = 9;

// The default step is 1/60 s. Tests that need an exact age pass a step such as 0.25, which a float
// holds without rounding.
SimConstants constants(float dt = 1.0f / 60.0f) {
    SimConstants c;
    c.dt = dt;
    c.gravity = {0.0f, -9.81f, 0.0f};
    c.wind = {1.5f, 0.0f, -0.5f};
    c.windStrength = 0.85f;
    c.smokeAmount = 1.0f;
    c.effectSwitches = 0xFF;
    return c;
}

Particle spark(uint32_t kind, float age, float lifetime, uint32_t seed = 1) {
    Particle p{};
    p.position[1] = 100.0f;
    p.velocity[0] = 10.0f;
    p.velocity[1] = 20.0f;
    p.age = age;
    p.lifetime = lifetime;
    // The slot takes the low bits and the kind sits above it, so one word holds both.
    p.flags = kSlot | (kind << kSparkKindShift);
    p.seed = seed;
    p.carryAndBrightness = packHalf2(0.0f, 1.0f);
    p.effectAndSize = packHalf2(kNeverEffectTime, 1.0f);
    return p;
}

// Spark and smoke capacities are separate limits. The kernel is the scalar one unless a test asks
// for another.
std::unique_ptr<CpuParticlePool> makePool(uint32_t sparks, uint32_t smoke,
                                          SparkKernel kernel = SparkKernel::Scalar) {
    auto pool = std::make_unique<CpuParticlePool>(sparks, smoke, kernel);
    Burst e = makeSparkEmitter(0, 1, 0.1f, 2.0f, 1.0f);
    pool->uploadEmitter(kSlot, e);
    return pool;
}

// The count is what is asked for, not what is granted: the pool takes the puffs that fit and adds
// the rest to dropped().
SmokeEmitter smokeRequest(uint32_t count) {
    SmokeEmitter r;
    r.position = {0.0f, 50.0f, 300.0f};
    r.count = count;
    r.velocitySpread = 2.0f;
    r.size = 3.0f;
    r.growth = 0.5f;
    r.density = 0.02f;
    r.lifetime = 30.0f;
    r.seed = 77;
    r.radius = 2.0f;
    return r;
}

TEST(CpuParticlePool, EmptyStepLeavesEverythingEmpty) {
    auto pool = makePool(100, 100);
    // Three stale entries go in, so an empty result proves that compaction sets the size of the
    // list instead of appending to it.
    std::vector<Particle> upload(3);
    pool->simulate(constants(), nullptr);
    pool->compactParticles(upload, nullptr);
    EXPECT_EQ(pool->columnCount(), 0u);
    EXPECT_TRUE(pool->effectSparks().empty());
    EXPECT_TRUE(pool->smoke().empty());
    EXPECT_TRUE(upload.empty());
    EXPECT_GE(pool->lastStepMs(), 0.0);
}

// 65535 is the last slot and 65536 the first one past it. Cut to 16 bits, 65536 would become 0 and
// the second record would land in slot 0, so that slot is read back as well.
TEST(CpuParticlePool, UploadIgnoresSlotsOutsideTheTable) {
    auto pool = makePool(10, 10);
    Burst e = makeSparkEmitter(2, 3, 0.2f, 1.0f, 1.0f);
    e.sparkDrag = 4.5f;
    pool->uploadEmitter(65535, e);
    pool->uploadEmitter(65536, makeSparkEmitter(0, 0, 9.0f, 9.0f, 9.0f));
    EXPECT_EQ(pool->emitter(65535).sparkDrag, 4.5f);
    EXPECT_EQ(pool->emitter(0).sparkDrag, 0.0f); // never uploaded: the zero record
}

// The sums 0.5 + 0.25 = 0.75 are exact in binary, so the first spark meets its lifetime precisely
// and tells "reaches" from "passes". The second outlives the step by only 0.0001 s.
TEST(CpuParticlePool, ColumnSparkDiesWhenAgeReachesLifetime) {
    auto pool = makePool(10, 10);
    pool->addParticles(spark(kSparkSimple, 0.5f, 0.75f, 1));   // age 0.75 after the step: dies
    pool->addParticles(spark(kSparkSimple, 0.5f, 0.7501f, 2)); // stays
    pool->addParticles(spark(kSparkSimple, 0.0f, 1.0f, 3));    // stays
    pool->simulate(constants(0.25f), nullptr);
    std::vector<Particle> upload;
    pool->compactParticles(upload, nullptr);
    ASSERT_EQ(upload.size(), 2u);
    EXPECT_EQ(upload[0].seed, 2u); // order kept
    EXPECT_EQ(upload[1].seed, 3u);
    EXPECT_EQ(upload[1].flags, kSlot | (kSparkSimple << kSparkKindShift));
    // Fields the step does not touch have to survive the trip through the columns bit for bit,
    // hence the exact comparison of the packed word.
    EXPECT_EQ(upload[1].effectAndSize, packHalf2(kNeverEffectTime, 1.0f));
    EXPECT_FLOAT_EQ(upload[1].age, 0.25f);
}

// Both spark stores draw on one capacity. With room for 2, one simple spark and one star fill it,
// and the next spark is refused whichever store it is bound for. The smoke request then wants 3
// puffs where 1 fits, which adds 2 to the 2 refused sparks and makes 4.
TEST(CpuParticlePool, FullPoolRefusesAndCounts) {
    auto pool = makePool(2, 1);
    pool->addSpark(spark(kSparkSimple, 0, 1));
    pool->addSpark(spark(kSparkStar, 0, 1));
    EXPECT_EQ(pool->dropped(), 0u);
    pool->addSpark(spark(kSparkSimple, 0, 1)); // to the columns: refused
    pool->addSpark(spark(kSparkTimed, 0, 1));  // to the effect sparks: refused
    EXPECT_EQ(pool->dropped(), 2u);
    EXPECT_EQ(pool->columnCount(), 1u);
    EXPECT_EQ(pool->effectSparks().size(), 1u);

    pool->addSmokeRequest(smokeRequest(3));
    EXPECT_EQ(pool->smoke().size(), 1u);
    EXPECT_EQ(pool->dropped(), 4u);
    EXPECT_EQ(pool->sparksAdded(), 2u); // refused sparks are not taken on
}

// A cleared pool is as a new one: no spark, puff or emitter of before.
TEST(CpuParticlePool, ClearEndsEverythingAndZeroesTheEmitters) {
    auto pool = makePool(100, 10);
    pool->addSpark(spark(kSparkSimple, 0, 1, 1));
    pool->addSpark(spark(kSparkStar, 0, 1, 2));
    pool->addSmokeRequest(smokeRequest(3));
    pool->addSpark(spark(kSparkSimple, 0, 1, 3));
    pool->clear();
    std::vector<Particle> upload;
    pool->compactParticles(upload, nullptr);
    EXPECT_TRUE(upload.empty());
    EXPECT_EQ(pool->columnCount(), 0u);
    EXPECT_TRUE(pool->effectSparks().empty());
    EXPECT_TRUE(pool->smoke().empty());
    EXPECT_EQ(pool->dropped(), 0u);
    // The record makePool uploaded is gone too, so a slot has to be uploaded again before new
    // sparks use it.
    EXPECT_EQ(pool->emitter(kSlot).size, 0.0f);

    pool->uploadEmitter(kSlot, makeSparkEmitter(0, 1, 0.1f, 2.0f, 1.0f));
    pool->addSpark(spark(kSparkSimple, 0, 1, 4));
    pool->simulate(constants(), nullptr);
    pool->compactParticles(upload, nullptr);
    ASSERT_EQ(upload.size(), 1u);
    // A spark left over from before clear() would show as a second entry or as a seed other than
    // 4.
    EXPECT_EQ(upload[0].seed, 4u);
}

// Puffs shed during a step obey the same limit as requested ones: three stars shed one each, the
// first fills the single place and the other two are counted as dropped.
TEST(CpuParticlePool, ChildSmokeRefusedAtCapacityIsCounted) {
    auto pool = makePool(100, 1);
    Burst e = makeSparkEmitter(0, 1, 0.1f, 2.0f, 1.0f);
    e.flags = kBurstSmoke;
    e.smokeRate = 1000.0f; // every star sheds a puff each step
    pool->uploadEmitter(kSlot, e);
    for (uint32_t i = 0; i < 3; ++i) {
        pool->addSpark(spark(kSparkStar, 0.0f, 5.0f, i + 10));
    }
    pool->simulate(constants(), nullptr);
    EXPECT_EQ(pool->smoke().size(), 1u);
    EXPECT_EQ(pool->dropped(), 2u);
}

TEST(CpuParticlePool, SmokeDiesWhenItsNewAgeReachesItsLifetime) {
    auto pool = makePool(10, 10);
    pool->addSmokeRequest(smokeRequest(2));
    ASSERT_EQ(pool->smoke().size(), 2u);
    const SimConstants c = constants();
    // Reach age 0.5 s, then give the first puff half a step to live.
    SimConstants jump = c;
    jump.dt = 0.5f;
    pool->simulate(jump, nullptr);
    ASSERT_EQ(pool->smoke().size(), 2u);
    // The second puff moves to index 0 once the first is removed, so it is recognised by its seed
    // and not by its place.
    const uint32_t survivor = pool->smoke()[1].seed;
    // The lifetime falls between the age before the step, 0.5, and the age after it, about 0.517.
    // A check against the old age would keep the puff for one step too many.
    const_cast<SmokeParticle&>(pool->smoke()[0]).lifetime = 0.5f + c.dt / 2;
    pool->simulate(c, nullptr);
    ASSERT_EQ(pool->smoke().size(), 1u);
    EXPECT_EQ(pool->smoke()[0].seed, survivor);
    EXPECT_FLOAT_EQ(pool->smoke()[0].age, 0.5f + c.dt);
}

TEST(CpuParticlePool, ChunksMergeInOrder) {
    // 4097 effect sparks form two chunks, 4096 and 1.
    auto pool = makePool(10000, 10);
    for (uint32_t i = 0; i < 4097; ++i) {
        // Every third spark dies in this step.
        pool->addSpark(spark(kSparkTimed, 0.0f, i % 3 == 0 ? 0.001f : 5.0f, i));
    }
    pool->simulate(constants(), nullptr);
    const auto& sparks = pool->effectSparks();
    // The seeds divisible by 3 from 0 to 4096 number 1365 + 1 = 1366, with 0 among them, which
    // leaves 2731 survivors.
    ASSERT_EQ(sparks.size(), 4097u - 1366u);
    uint32_t expected = 1;
    for (const Particle& p : sparks) {
        ASSERT_EQ(p.seed, expected);
        // Survivors run 1, 2, 4, 5, 7 and so on: a seed that leaves 1 on division by 3 is followed
        // by the next number, and one that leaves 2 skips the dead multiple, as 5 to 7.
        expected += expected % 3 == 1 ? 1 : 2;
    }
    EXPECT_EQ(sparks.back().seed, 4096u); // the second chunk's survivor comes last
}

TEST(CpuParticlePool, KindOneSparksFallWithTheirBurstsGravity) {
    // The columns and the star update (the rules the GPU simulation follows)
    // move a simple spark of a half-gravity burst alike.
    for (SparkKernel kernel : {SparkKernel::Scalar, sparkKernel()}) {
        auto pool = makePool(10, 10, kernel);
        Burst e = makeSparkEmitter(0, 1, 0.1f, 2.0f, 1.0f);
        e.gravityScale = 0.5f;
        e.sparkDrag = 0.8f;
        pool->uploadEmitter(kSlot, e);
        // This particle is moved by updateStar alone, beside the pool's own spark that started
        // from the same values. Both get the same record and constants, so a difference can only
        // come from the two ways of moving it.
        Particle alone = spark(kSparkSimple, 0.0f, 10.0f);
        pool->addParticles(alone);
        const SimConstants c = constants();
        for (int step = 0; step < 120; ++step) {
            pool->simulate(c, nullptr);
            updateStar(alone, e, c);
        }
        std::vector<Particle> upload;
        pool->compactParticles(upload, nullptr);
        ASSERT_EQ(upload.size(), 1u);
        for (int axis = 0; axis < 3; ++axis) {
            // After 120 steps, 2 s in all, rounding differs a little between the two paths.
            // Position adds up the velocity error step after step, so its tolerance is ten times
            // wider.
            EXPECT_NEAR(upload[0].position[axis], alone.position[axis], 1e-3f) << axis;
            EXPECT_NEAR(upload[0].velocity[axis], alone.velocity[axis], 1e-4f) << axis;
        }
        EXPECT_NEAR(alone.position[1], 100.0f, 50.0f); // it did fall: not the dragless full gravity path
    }
}

// The star goes in last but must come out at index 0. The simple sparks follow in the order they
// were added, so spark i stands at i + 1.
TEST(CpuParticlePool, CompactionPutsEffectSparksFirst) {
    auto pool = makePool(200000, 10);
    for (uint32_t i = 0; i < 70000; ++i) {
        pool->addSpark(spark(kSparkSimple, 0.0f, 10.0f, i)); // columns grow past 65536
    }
    pool->addSpark(spark(kSparkStar, 0.0f, 10.0f, 999999));
    std::vector<Particle> upload;
    pool->compactParticles(upload, nullptr);
    ASSERT_EQ(upload.size(), 70001u);
    EXPECT_EQ(upload[0].seed, 999999u);
    for (uint32_t i = 0; i < 70000; ++i) {
        ASSERT_EQ(upload[i + 1].seed, i);
    }
}

} // namespace
} // namespace vl
