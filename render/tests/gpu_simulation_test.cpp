// The GPU particle simulation on lavapipe, read back and checked against the
// processor simulation and the counting rules, with the wave and the plain
// variants of the appending programs. Every test ends with zero validation
// messages.

#include "render/renderer.h"

#include "core/log.h"
#include "core/tests/test_folder.h"
#include "core/text.h"
#include "gpu/states.h"
#include "show/half_float.h"
#include "show/smoke.h"
#include "show/star_spawn.h"
#include "show/star_update.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace vl {
namespace {

// Small pools, so that the tests can overflow them cheaply. The request buffers are smaller than
// the slot pools, which lets a test reach the request limit while slots are still free.
constexpr uint32_t kSparks = 4096;
constexpr uint32_t kSmoke = 1024;
constexpr uint32_t kSparkRequestsCap = 2048;
constexpr uint32_t kSmokeRequestsCap = 512;
constexpr float kDt = 1.0f / 60.0f;

bool pickAdapter(AdapterInfo& adapter) {
    // The second search runs when the first finds nothing.
    return selectAdapter(L"", false, adapter) || selectAdapter(L"", true, adapter);
}

// What one frame left in the buffers.
struct Frame {
    // Word 0 or 1 counts the living sparks and word 5 or 6 the living puffs, depending on which of
    // the two alive lists the frame wrote.
    std::vector<uint32_t> counters;
    std::vector<uint32_t> arguments;
    std::vector<uint32_t> sparkList; // the list the frame wrote, cut to its count
    std::vector<uint32_t> smokeList;
    std::vector<uint32_t> freeList;
    // Indexed by slot and read back whole, dead slots included. A record means something only if
    // its slot is in the matching list.
    std::vector<Particle> sparks;
    std::vector<SmokeParticle> smoke;

    // The living sparks in list order.
    std::vector<Particle> livingSparks() const {
        std::vector<Particle> out;
        for (uint32_t slot : sparkList) {
            // The checked access turns a slot number out of range into an exception and not a read
            // past the records.
            out.push_back(sparks.at(slot));
        }
        return out;
    }
    std::vector<SmokeParticle> livingSmoke() const {
        std::vector<SmokeParticle> out;
        for (uint32_t slot : smokeList) {
            out.push_back(smoke.at(slot));
        }
        return out;
    }
};

Burst testBurst() {
    Burst e = makeSparkEmitter(0, 1, 0.04f, 2.0f, 0.1f);
    // No effects by default, so a test sees just the behaviour whose flags it sets.
    e.flags = 0;
    return e;
}

// Asks for `count` sparks of the burst in `slot`, which must have been uploaded. `first` is the
// request's place in the running count of the frame's emissions; the caller keeps these ranges
// apart and sets the frame's total to the end of the last one.
Emitter request(uint32_t slot, uint32_t kind, uint32_t count, uint32_t first, uint32_t seed, int32_t pattern) {
    Emitter r{};
    r.position = {10.0f, 200.0f, -30.0f};
    r.slotAndKind = slot | (kind << kSparkKindShift);
    r.direction = {0.0f, 1.0f, 0.0f};
    r.pattern = pattern;
    r.velocity = {1.0f, 2.0f, 0.5f};
    r.speed = 30.0f;
    r.speedSpread = 0.1f;
    r.patternParam = 0.4f;
    r.count = count;
    r.firstIndex = first;
    r.seed = seed;
    r.lifetimeBase = 1.0f;
    r.sizeFactor = 1.0f;
    r.jitterRadius = 0.5f;
    r.ageSpread = 0.05f;
    r.effectSpread = 0.2f;
    r.brightnessFactor = 1.0f;
    return r;
}

// The same constants go to the GPU step and to the processor's, so differences can come from the
// arithmetic alone.
SimConstants constantsFor(uint32_t switches) {
    SimConstants c;
    c.dt = kDt;
    c.gravity = {0.0f, -9.81f, 0.0f};
    c.wind = {2.0f, 0.0f, -1.0f};
    c.windStrength = 0.8f;
    c.smokeAmount = 1.0f;
    c.effectSwitches = switches;
    return c;
}

void expectNear(float gpu, float cpu, const char* what) {
    // An absolute part for values near zero and a relative part for large ones: at a height of 200
    // the allowance is about 0.04. The two processors may round differently, so exact equality
    // cannot be asked.
    EXPECT_NEAR(gpu, cpu, 2e-4f + 2e-4f * std::fabs(cpu)) << what;
}

void expectSameSpark(const Particle& gpu, const Particle& cpu) {
    for (int axis = 0; axis < 3; ++axis) {
        expectNear(gpu.position[axis], cpu.position[axis], "position");
        expectNear(gpu.velocity[axis], cpu.velocity[axis], "velocity");
    }
    expectNear(gpu.age, cpu.age, "age");
    expectNear(gpu.lifetime, cpu.lifetime, "lifetime");
    // Integers carry no rounding, and the seed drives later random choices, so both must match
    // exactly.
    EXPECT_EQ(gpu.flags, cpu.flags);
    EXPECT_EQ(gpu.seed, cpu.seed);
    // Each word packs two half floats. They are decoded before comparing, since a rounding step in
    // one half would make the whole words unequal.
    for (const auto& [g, c] : {std::pair{gpu.carryAndBrightness, cpu.carryAndBrightness},
                               std::pair{gpu.effectAndSize, cpu.effectAndSize}}) {
        expectNear(lowHalf(g), lowHalf(c), "low half");
        expectNear(highHalf(g), highHalf(c), "high half");
    }
}

void expectSamePuff(const SmokeParticle& gpu, const SmokeParticle& cpu) {
    for (int axis = 0; axis < 3; ++axis) {
        expectNear(gpu.position[axis], cpu.position[axis], "position");
        expectNear(gpu.velocity[axis], cpu.velocity[axis], "velocity");
    }
    expectNear(gpu.age, cpu.age, "age");
    expectNear(gpu.lifetime, cpu.lifetime, "lifetime");
    expectNear(gpu.size, cpu.size, "size");
    expectNear(gpu.growth, cpu.growth, "growth");
    expectNear(gpu.density, cpu.density, "density");
    EXPECT_EQ(gpu.seed, cpu.seed);
}

// Records in a map by seed, the one field a spark keeps from its request.
std::map<uint32_t, Particle> bySeed(const std::vector<Particle>& sparks) {
    // The order of the alive list depends on how GPU threads interleave, so sparks are matched by
    // seed and not by place. Two sparks with one seed would collapse into a single entry, which is
    // why the tests also compare sizes.
    std::map<uint32_t, Particle> out;
    for (const Particle& p : sparks) {
        out[p.seed] = p;
    }
    return out;
}

// The parameter says whether wave operations are allowed, so every test runs once for each variant
// of the appending programs.
class GpuSimulationTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        // Opened before the renderer exists, so that messages from its creation are in the log
        // which TearDown prints on failure.
        openLogFile(folder.file(L"log.txt"));
        RendererDesc desc;
        ASSERT_TRUE(pickAdapter(desc.adapter)) << "no Vulkan adapter";
        desc.debugLayer = true;
        desc.allowWaveOps = GetParam();
        desc.sparkCapacity = kSparks;
        desc.smokeCapacity = kSmoke;
        desc.sparkRequestCapacity = kSparkRequestsCap;
        desc.smokeRequestCapacity = kSmokeRequestsCap;
        renderer = std::make_unique<Renderer>();
        std::wstring error;
        ASSERT_TRUE(renderer->initialize(desc, &error)) << toNarrow(error);
        // A second owner of the instance, so the message counter can still be read once the
        // renderer is gone.
        instance = renderer->instance;
    }

    void TearDown() override {
        // Destroyed before the count is checked, so that validation messages about the destruction
        // count as well. The log stays open until the check has had its chance to read it.
        renderer.reset();
        // Null when SetUp stopped early, in which case there is nothing to count.
        if (instance != nullptr) {
            EXPECT_EQ(instance->validationMessages.load(), 0u) << test::readRaw(folder.file(L"log.txt"));
        }
        closeLogFile();
    }

    // Runs one frame with `work` and reads the buffers back.
    Frame step(const EmissionLists& work, SimConstants constants) {
        Renderer& r = *renderer;
        Frame frame;
        EXPECT_TRUE(r.beginFrame());
        r.simulate(work, constants);
        // Read after simulate, which moves aliveIndex on when its passes run; it then names the
        // list just written.
        const int sparkList = r.aliveIndex == 0 ? kSparkAliveA : kSparkAliveB;
        const int smokeList = r.aliveIndex == 0 ? kSmokeAliveA : kSmokeAliveB;
        // The order is a contract with the unpacking below: words(0) to words(4) and readbacks 5
        // and 6 refer to places in this array.
        const int captured[] = {kCounterBlock, kIndirectArguments, sparkList, smokeList, kSparkFreeList,
                                kSparkRecords, kSmokeRecords};
        std::vector<GpuBuffer> readbacks;
        for (int index : captured) {
            GpuBuffer& source = r.particleBuffers[index];
            GpuBuffer readback;
            EXPECT_EQ(createGpuBuffer(r.device, source.byteSize, GpuHeap::Readback, GpuState::CopyDest, readback),
                      VK_SUCCESS);
            r.transition(source, GpuState::CopySource);
            // The transition has to take effect before the copy is recorded, or the copy could
            // read a buffer the simulation is still writing.
            r.flushBarriers();
            const VkBufferCopy region{0, 0, source.byteSize};
            r.device.fn->vkCmdCopyBuffer(r.commandList, source.resource, readback.resource, 1, &region);
            readbacks.push_back(readback);
        }
        EXPECT_TRUE(r.endFrame());
        // The mapped memory holds the results only after the GPU has finished the frame.
        r.waitIdle();
        auto words = [&](size_t i) {
            const auto* begin = static_cast<const uint32_t*>(readbacks[i].mapped);
            return std::vector<uint32_t>(begin, begin + r.particleBuffers[captured[i]].byteSize / 4);
        };
        frame.counters = words(0);
        frame.arguments = words(1);
        frame.sparkList = words(2);
        frame.smokeList = words(3);
        frame.freeList = words(4);
        // Entries past the count are leftovers of earlier frames. The smaller of count and size is
        // taken, so a wrong counter cannot make the list grow with invented zeros.
        frame.sparkList.resize(std::min<size_t>(frame.counters[r.aliveIndex], frame.sparkList.size()));
        frame.smokeList.resize(std::min<size_t>(frame.counters[5 + r.aliveIndex], frame.smokeList.size()));
        frame.sparks.resize(kSparks);
        std::memcpy(frame.sparks.data(), readbacks[5].mapped, kSparks * sizeof(Particle));
        frame.smoke.resize(kSmoke);
        std::memcpy(frame.smoke.data(), readbacks[6].mapped, kSmoke * sizeof(SmokeParticle));
        for (GpuBuffer& readback : readbacks) {
            // Allowed here because the wait above has ended the GPU's use of the buffers and the
            // contents are already copied out.
            destroyGpuBuffer(r.device, readback);
        }
        return frame;
    }

    // A step without new emissions. The switches must be passed again each time, since the effects
    // of living stars depend on those of the current frame.
    Frame emptyStep(uint32_t switches = 0) { return step(EmissionLists{}, constantsFor(switches)); }

    test::TestFolder folder;
    std::unique_ptr<Renderer> renderer;
    std::shared_ptr<GpuInstance> instance;
};

TEST_P(GpuSimulationTest, FirstFrameEmptiesTheSystem) {
    // This machine's driver offers wave operations, so both variants run here.
    EXPECT_EQ(renderer->waveOpsUsed, GetParam());
    const Frame frame = emptyStep();
    EXPECT_EQ(frame.counters[kCounterFreeSparks], kSparks);
    EXPECT_EQ(frame.counters[kCounterFreeSmoke], kSmoke);
    // Words 2 and 7 are left out of this list; those named are the alive counts at 0, 1, 5 and 6
    // and the others that must be zero.
    for (uint32_t word : {0u, 1u, 3u, 4u, 5u, 6u, 8u, 9u, 10u}) {
        EXPECT_EQ(frame.counters[word], 0u) << word;
    }
    // Dispatch and draw arguments of an empty system.
    const std::vector<uint32_t> expected = {0, 1, 1, 0, 1, 1, 4, 0, 0, 0, 0, 1, 1, 0, 1, 1, 4, 0, 0, 0};
    // Ten words for sparks and the same ten for smoke: two dispatches of three words, then a draw
    // of 4 vertices with no instances. The group counts are zero in x but 1 in y and z, so filling
    // in x alone makes a valid dispatch. The instance counts are words 7 and 17.
    EXPECT_EQ(std::vector<uint32_t>(frame.arguments.begin(), frame.arguments.begin() + 20), expected);
    // The stack pops slot 0 first.
    EXPECT_EQ(frame.freeList[kSparks - 1], 0u);
    // The list is filled in descending order and taken from its end.
    EXPECT_EQ(frame.freeList[0], kSparks - 1);
    // The request is cleared once the reset has run, or every frame would empty the system.
    EXPECT_FALSE(renderer->needsParticleInit);
}

// Every pattern and kind: the stars built on the GPU are the processor's.
TEST_P(GpuSimulationTest, EmittedSparksMatchTheProcessor) {
    EmissionLists work;
    Burst burst = testBurst();
    burst.flags = 0;
    // Slot 7 matches the slot in the requests below, and the processor builds its stars from the
    // same burst.
    work.uploads.push_back({7, burst});
    uint32_t first = 0;
    const std::pair<uint32_t, int32_t> kinds[] = {{kSparkStar, kPatternGoldenSphere}, {kSparkStar, kPatternRing},
                                                  {kSparkSimple, kPatternRandomSphere}, {kSparkTimed, kPatternCap},
                                                  {kSparkFlash, kPatternSpiralCap},  {kSparkStar, kPatternAxisCluster},
                                                  {kSparkStar, kPatternAxisLine},    {kSparkStar, kPatternUpperHemisphere},
                                                  {kSparkStar, kPatternOffsetGoldenSphere}};
    uint32_t seed = 12345;
    for (const auto& [kind, pattern] : kinds) {
        // Nine requests of 37 sparks, with first indices 0, 37, 74 and so on without gaps, 333 in
        // all.
        work.sparkRequests.push_back(request(7, kind, 37, first, seed, pattern));
        first += 37;
        // Gives each request a seed of its own; unsigned overflow wraps by definition.
        seed = seed * 747796405u + 11u;
    }
    work.frameEmitters = first;

    const Frame frame = step(work, constantsFor(0));
    ASSERT_EQ(frame.sparkList.size(), first);
    EXPECT_EQ(frame.counters[kCounterFreeSparks], kSparks - first);
    EXPECT_EQ(frame.counters[kCounterSparkDropped], 0u);
    // Draw and simulation arguments for the next frame.
    EXPECT_EQ(frame.arguments[7], first);
    // Groups of 256 threads, rounded up: (333 + 255) / 256 = 2.
    EXPECT_EQ(frame.arguments[0], (first + 255) / 256);
    const std::map<uint32_t, Particle> gpu = bySeed(frame.livingSparks());
    // Shows that the 333 seeds are distinct, without which matching by seed would prove nothing.
    ASSERT_EQ(gpu.size(), first);
    for (const Emitter& r : work.sparkRequests) {
        for (uint32_t i = 0; i < r.count; ++i) {
            // Compared as built, with no step applied: sparks take part in the simulation from the
            // frame after their emission.
            const Particle cpu = makeSparkParticle(r, i, burst);
            const auto found = gpu.find(cpu.seed);
            ASSERT_NE(found, gpu.end()) << "pattern " << r.pattern << " star " << i;
            expectSameSpark(found->second, cpu);
        }
    }
}

// Threads past a request's count, and sparks beyond the free slots, make
// nothing; the loss is counted and no slot is used twice.
TEST_P(GpuSimulationTest, EmissionBeyondCapacityIsDroppedAndCounted) {
    // Lets the initial reset happen in a frame of its own, so the emission starts from a full free
    // list left by an earlier frame.
    emptyStep();
    EmissionLists work;
    work.uploads.push_back({1, testBurst()});
    // Covers indices 0 to 4085. The next request starts at 4096, so the ten threads between belong
    // to no request and must neither take a slot nor count as lost.
    work.sparkRequests.push_back(request(1, kSparkFlash, kSparks - 10, 0, 99, kPatternRandomSphere));
    work.sparkRequests.push_back(request(1, kSparkFlash, 5, kSparks, 98, kPatternRandomSphere)); // gap of 10
    // Starts at 4106, five past the end of the request before it, which is a second gap. Its 11
    // sparks end at 4117, the frame's total of kSparks + 21.
    work.sparkRequests.push_back(request(1, kSparkFlash, 11, kSparks + 10, 97, kPatternRandomSphere));
    work.sparkRequests[2].lifetimeBase = 10.0f;
    work.frameEmitters = kSparks + 21;
    const Frame frame = step(work, constantsFor(0));
    EXPECT_EQ(frame.sparkList.size(), kSparks);
    EXPECT_EQ(frame.counters[kCounterFreeSparks], 0u);
    EXPECT_EQ(frame.counters[kCounterSparkDropped], 6u); // 4086 + 5 + 11 = 4102 wanted
    std::vector<uint32_t> slots = frame.sparkList;
    std::sort(slots.begin(), slots.end());
    // After sorting, a slot given out twice would stand next to itself.
    EXPECT_EQ(std::adjacent_find(slots.begin(), slots.end()), slots.end());
    // 4096 distinct slots with 4095 as the largest means that each slot was used exactly once.
    EXPECT_EQ(slots.back(), kSparks - 1);
}

// A simple spark falls with its burst's gravity scale; its motion over a
// second matches the processor's step, and it dies at its lifetime.
TEST_P(GpuSimulationTest, SparkMotionMatchesTheProcessorStep) {
    EmissionLists work;
    Burst burst = testBurst();
    burst.gravityScale = 0.5f;
    work.uploads.push_back({3, burst});
    work.sparkRequests.push_back(request(3, kSparkSimple, 20, 0, 4242, kPatternRandomSphere));
    work.sparkRequests[0].lifetimeBase = 4.0f;
    work.frameEmitters = 20;
    const SimConstants constants = constantsFor(0);
    Frame frame = step(work, constants);
    // The processor starts from the sparks the GPU made, so differences in emission do not enter
    // and the motion alone is compared.
    std::map<uint32_t, Particle> cpu = bySeed(frame.livingSparks());
    ASSERT_EQ(cpu.size(), 20u);
    for (int n = 0; n < 60; ++n) {
        frame = emptyStep();
        for (auto& [seed, spark] : cpu) {
            // The result is ignored so that dead sparks stay in the map; their age tells below
            // which of them the GPU must have freed.
            updateStar(spark, burst, constants);
        }
    }
    std::map<uint32_t, Particle> gpu = bySeed(frame.livingSparks());
    size_t alive = 0;
    for (const auto& [seed, spark] : cpu) {
        if (spark.age >= spark.lifetime) {
            EXPECT_EQ(gpu.count(seed), 0u);
            continue;
        }
        ++alive;
        ASSERT_EQ(gpu.count(seed), 1u);
        expectSameSpark(gpu[seed], spark);
    }
    // No spark is left over that the processor does not know.
    EXPECT_EQ(gpu.size(), alive);
    EXPECT_EQ(frame.counters[kCounterFreeSparks], kSparks - alive);

    // Half gravity: the vertical speed fell by about 0.5 * 9.81 in one second
    // (less the drag), not by the full gravity.
    Particle still{};
    still.lifetime = 10.0f;
    // The low bits name burst slot 3, and the kind is the one whose fall uses the burst's gravity
    // scale.
    still.flags = 3 | (kSparkSimple << kSparkKindShift);
    Burst noDrag = burst;
    // Without drag the result is exact up to rounding: 60 steps of 1/60 s at half of 9.81 give
    // -4.905.
    noDrag.sparkDrag = 0.0f;
    for (int n = 0; n < 60; ++n) {
        updateStar(still, noDrag, constants);
    }
    EXPECT_NEAR(still.velocity[1], -0.5f * 9.81f, 1e-3f);
}

// A crackling star whose effect time has come writes its children and the
// flash in the step it dies in; they are spawned in the same frame.
TEST_P(GpuSimulationTest, FiringStarLeavesItsChildrenAndIsFreed) {
    EmissionLists work;
    Burst burst = testBurst();
    burst.flags = kBurstCrackle;
    burst.childCount = 9;
    burst.effectTime = 0.05f;
    work.uploads.push_back({5, burst});
    work.sparkRequests.push_back(request(5, kSparkStar, 3, 0, 777, kPatternGoldenSphere));
    // Without spread in effect time or age the three stars fire in the same step, so one frame
    // holds all their children.
    work.sparkRequests[0].effectSpread = 0.0f;
    work.sparkRequests[0].ageSpread = 0.0f;
    work.frameEmitters = 3;
    const SimConstants constants = constantsFor(kSwitchCrackle);
    Frame frame = step(work, constants);
    std::vector<Particle> stars = frame.livingSparks();
    ASSERT_EQ(stars.size(), 3u);

    // The processor's children of the same stars, frame by frame.
    std::vector<Particle> expectedChildren;
    // updateStar puts what a star sheds into these vectors. The setting outlasts the call, so it
    // has to be cleared before the vector goes out of scope.
    setStarOutputs(&expectedChildren, nullptr);
    int frames = 0;
    // Both sides advance one step a turn and stop at the step in which the first children appear,
    // so the states compared belong to the same frame. The limit of 20 ends the loop if the stars
    // never fire.
    while (expectedChildren.empty() && frames < 20) {
        for (Particle& star : stars) {
            updateStar(star, burst, constants);
        }
        frame = step(EmissionLists{}, constants);
        ++frames;
    }
    setStarOutputs(nullptr, nullptr);
    ASSERT_EQ(expectedChildren.size(), 3u * 10u); // nine crackles and a flash each
    EXPECT_EQ(frame.counters[kCounterSparkRequestsTaken], 30u);
    const std::map<uint32_t, Particle> gpu = bySeed(frame.livingSparks());
    // 3 stars with 10 children each; a star that had survived would make it more.
    EXPECT_EQ(gpu.size(), 30u); // the stars are gone
    for (const Particle& child : expectedChildren) {
        const auto found = gpu.find(child.seed);
        ASSERT_NE(found, gpu.end());
        // The children are compared as the processor wrote them, so they must not have been moved
        // in the frame that spawned them.
        expectSameSpark(found->second, child);
    }
    // Counting the free slots shows that the three stars gave theirs back.
    EXPECT_EQ(frame.counters[kCounterFreeSparks], kSparks - 30u);
}

// Stars with wobble, flutter, trails and smoke over several frames, mirrored
// on the processor: the stars, their trail children and their puffs agree.
// The switch table includes the glitter switch alone, which keeps glitter
// trails and silences plain ones.
TEST_P(GpuSimulationTest, StarsShedTheProcessorsTrailsAndSmoke) {
    struct Case {
        uint32_t flags;
        uint32_t switches;
        bool children;
    };
    const Case cases[] = {
        {kBurstTrails | kBurstWobble | kBurstSmoke, kSwitchTrails | kSwitchSmoke, true},
        {kBurstTrails | kBurstGlitterTrail | kBurstFlutter, kSwitchGlitter, true},
        {kBurstTrails | kBurstFlutter, kSwitchGlitter, false},
    };
    for (const Case& c : cases) {
        // The renderer is shared by the three cases; without the reset, sparks and puffs of one
        // case would appear in the next.
        renderer->needsParticleInit = true;
        EmissionLists work;
        Burst burst = testBurst();
        burst.flags = c.flags;
        // 240 a second is 4 trail sparks a step. The smoke rate of 40 is about two thirds of a
        // puff a step, so fractions have to carry over between steps in the same way on both
        // sides.
        burst.trailRate = 240.0f;
        burst.wobble = 3.0f;
        burst.smokeRate = 40.0f;
        work.uploads.push_back({9, burst});
        work.sparkRequests.push_back(request(9, kSparkStar, 6, 0, 2024, kPatternGoldenSphere));
        work.frameEmitters = 6;
        const SimConstants constants = constantsFor(c.switches);
        Frame frame = step(work, constants);
        std::vector<Particle> cpuSparks = frame.livingSparks();
        std::vector<SmokeParticle> cpuSmoke;
        size_t children = 0;
        for (int n = 0; n < 4; ++n) {
            std::vector<Particle> newSparks;
            std::vector<SmokeParticle> newSmoke;
            setStarOutputs(&newSparks, &newSmoke);
            // Children are collected apart and joined after the loop. They therefore get their
            // first step in the next frame, as on the GPU, and the vector being walked does not
            // grow.
            std::vector<Particle> kept;
            for (Particle& spark : cpuSparks) {
                if (updateStar(spark, burst, constants)) {
                    kept.push_back(spark);
                }
            }
            // Both vectors end with this turn of the loop, so the outputs must not go on pointing
            // at them.
            setStarOutputs(nullptr, nullptr);
            children += newSparks.size();
            kept.insert(kept.end(), newSparks.begin(), newSparks.end());
            cpuSparks = kept;
            // Puffs follow the same order: the old ones advance or go, then the new ones join as
            // they were built.
            std::vector<SmokeParticle> keptSmoke;
            for (SmokeParticle& puff : cpuSmoke) {
                if (advanceSmoke(puff, constants)) {
                    keptSmoke.push_back(puff);
                }
            }
            keptSmoke.insert(keptSmoke.end(), newSmoke.begin(), newSmoke.end());
            cpuSmoke = keptSmoke;

            frame = emptyStep(c.switches);
            const std::map<uint32_t, Particle> gpu = bySeed(frame.livingSparks());
            // Sizes first: with equal counts, finding every processor spark on the GPU also means
            // that the GPU has no others.
            ASSERT_EQ(gpu.size(), cpuSparks.size()) << "flags " << c.flags << " frame " << n;
            for (const Particle& spark : cpuSparks) {
                const auto found = gpu.find(spark.seed);
                ASSERT_NE(found, gpu.end());
                expectSameSpark(found->second, spark);
            }
            std::map<uint32_t, SmokeParticle> gpuSmoke;
            for (const SmokeParticle& puff : frame.livingSmoke()) {
                gpuSmoke[puff.seed] = puff;
            }
            ASSERT_EQ(gpuSmoke.size(), cpuSmoke.size());
            for (const SmokeParticle& puff : cpuSmoke) {
                ASSERT_EQ(gpuSmoke.count(puff.seed), 1u);
                expectSamePuff(gpuSmoke[puff.seed], puff);
            }
        }
        // The third case must shed nothing; for the others this guards against a comparison that
        // passed because no trail appeared.
        EXPECT_EQ(children > 0, c.children) << "flags " << c.flags;
        if ((c.flags & kBurstSmoke) != 0) {
            // Likewise makes sure that puffs were there to be compared.
            EXPECT_GT(cpuSmoke.size(), 0u);
        }
    }
}

// More requests than the request buffers hold: the rest are dropped and
// counted, sparks and smoke alike.
TEST_P(GpuSimulationTest, RequestsBeyondTheirCapacityAreDroppedAndCounted) {
    EmissionLists work;
    Burst burst = testBurst();
    burst.flags = kBurstCrackle;
    burst.childCount = 16;
    burst.effectTime = 0.05f;
    work.uploads.push_back({2, burst});
    // 150 stars with 17 children each: 2550 requests, 2048 taken.
    work.sparkRequests.push_back(request(2, kSparkStar, 150, 0, 31, kPatternRandomSphere));
    // No spread, so the 150 stars fire in one step and their requests meet the limit together.
    work.sparkRequests[0].effectSpread = 0.0f;
    work.sparkRequests[0].ageSpread = 0.0f;
    work.frameEmitters = 150;
    const SimConstants constants = constantsFor(kSwitchCrackle);
    // Creates the stars. They fire some steps later, and the loop below stops at the first frame
    // that took requests, before the counters are written anew.
    step(work, constants);
    Frame frame = emptyStep(kSwitchCrackle);
    for (int n = 0; n < 10 && frame.counters[kCounterSparkRequestsTaken] == 0; ++n) {
        frame = emptyStep(kSwitchCrackle);
    }
    EXPECT_EQ(frame.counters[kCounterSparkRequestsTaken], kSparkRequestsCap);
    // 2550 - 2048 = 502 requests lost.
    EXPECT_EQ(frame.counters[kCounterSparkDropped], 150u * 17u - kSparkRequestsCap);
    // The stars are gone and the children taken are alive. The pool has 4096 slots, so it was the
    // request buffer and not a lack of slots that set the limit.
    EXPECT_EQ(frame.sparkList.size(), kSparkRequestsCap);

    // 1000 stars that each shed a puff in their first step: 512 requests taken.
    renderer->needsParticleInit = true;
    EmissionLists smokeWork;
    Burst smoky = testBurst();
    smoky.flags = kBurstSmoke;
    // High enough for a puff to be due in the first step whatever the star starts with. The
    // expected loss of 1000 - 512 = 488 shows that a star asks for one puff a step however much is
    // due.
    smoky.smokeRate = 1.0e6f;
    smokeWork.uploads.push_back({3, smoky});
    smokeWork.sparkRequests.push_back(request(3, kSparkStar, 1000, 0, 77, kPatternRandomSphere));
    smokeWork.frameEmitters = 1000;
    step(smokeWork, constantsFor(kSwitchSmoke));
    // The step before made the stars; this is the first in which they are simulated and shed
    // smoke.
    frame = emptyStep(kSwitchSmoke);
    EXPECT_EQ(frame.counters[kCounterSmokeDropped], 1000u - kSmokeRequestsCap);
    EXPECT_EQ(frame.smokeList.size(), kSmokeRequestsCap);
}

// Puffs are built and advanced as on the processor and freed at their lifetime.
TEST_P(GpuSimulationTest, SmokeMatchesTheProcessor) {
    EmissionLists work;
    SmokeEmitter r{};
    r.position = {0.0f, 150.0f, 20.0f};
    r.count = 40;
    r.velocity = {0.5f, 1.0f, 0.0f};
    r.velocitySpread = 2.0f;
    r.size = 1.5f;
    r.growth = 0.4f;
    r.density = 0.02f;
    r.lifetime = 0.5f;
    r.seed = 5150;
    r.radius = 1.0f;
    work.smokeRequests.push_back(r);
    SmokeEmitter second = r;
    second.count = 10;
    // Follows the 40 puffs of the first request, and the frame's total of 50 is the end of this
    // one.
    second.firstIndex = 40;
    second.seed = 88;
    work.smokeRequests.push_back(second);
    work.frameSmoke = 50;
    const SimConstants constants = constantsFor(0);
    Frame frame = step(work, constants);
    ASSERT_EQ(frame.smokeList.size(), 50u);
    std::map<uint32_t, SmokeParticle> cpu;
    for (const SmokeEmitter& request : work.smokeRequests) {
        for (uint32_t i = 0; i < request.count; ++i) {
            // Built on the processor from the requests themselves, so the first turn of the loop
            // below checks the emission and the later ones the motion.
            const SmokeParticle puff = makeSmokeParticle(request, i);
            cpu[puff.seed] = puff;
        }
    }
    // 45 steps are 0.75 s, beyond the lifetime of 0.5 s, so the loop covers the puffs' deaths too.
    // The comparison comes before the step, which keeps both sides on the same frame.
    for (int n = 0; n < 45; ++n) {
        std::map<uint32_t, SmokeParticle> gpu;
        for (const SmokeParticle& puff : frame.livingSmoke()) {
            gpu[puff.seed] = puff;
        }
        ASSERT_EQ(gpu.size(), cpu.size()) << "frame " << n;
        for (const auto& [seed, puff] : cpu) {
            ASSERT_EQ(gpu.count(seed), 1u);
            expectSamePuff(gpu[seed], puff);
        }
        frame = emptyStep();
        for (auto it = cpu.begin(); it != cpu.end();) {
            // erase returns the iterator after the removed puff, so the walk goes on safely while
            // the map shrinks.
            it = advanceSmoke(it->second, constants) ? std::next(it) : cpu.erase(it);
        }
    }
    EXPECT_TRUE(cpu.empty());
    // Every slot has come back to the free list, so puffs that die leak nothing.
    EXPECT_EQ(frame.counters[kCounterFreeSmoke], kSmoke);
    EXPECT_EQ(frame.arguments[17], 0u); // the smoke draw's instance count
}

// A full ring refuses the constants: the frame runs no pass, so the reset
// waits for the next frame instead of emptying the free lists with zeros.
TEST_P(GpuSimulationTest, FullRingSkipsTheFramesPasses) {
    Renderer& r = *renderer;
    ASSERT_TRUE(r.beginFrame());
    // Takes exactly what is left of the upload ring, so the constants that simulate needs next
    // cannot be placed.
    ASSERT_TRUE(r.allocUpload(r.ringSize - r.ringOffset, 16).valid());
    SimConstants constants = constantsFor(0);
    r.simulate(EmissionLists{}, constants);
    EXPECT_FALSE(r.simConstantsAddress.valid());
    EXPECT_TRUE(r.needsParticleInit);
    // The lists have not changed places, so the next frame still finds the living ones where they
    // were.
    EXPECT_EQ(r.aliveIndex, 0u);
    // The frame is ended as usual although its passes were skipped.
    ASSERT_TRUE(r.endFrame());
    const Frame frame = emptyStep();
    EXPECT_EQ(frame.counters[kCounterFreeSparks], kSparks);
    EXPECT_EQ(frame.counters[kCounterFreeSmoke], kSmoke);
}

// After a reset request every slot is free again.
TEST_P(GpuSimulationTest, ReinitializationEmptiesEverything) {
    EmissionLists work;
    work.uploads.push_back({1, testBurst()});
    work.sparkRequests.push_back(request(1, kSparkFlash, 100, 0, 5, kPatternRandomSphere));
    // Long enough for the sparks to outlive the steps below, so that their disappearance can come
    // from the reset alone.
    work.sparkRequests[0].lifetimeBase = 10.0f;
    work.frameEmitters = 100;
    EXPECT_EQ(step(work, constantsFor(0)).sparkList.size(), 100u);
    // The control step: without a reset request the hundred sparks remain.
    EXPECT_EQ(emptyStep().sparkList.size(), 100u);
    renderer->needsParticleInit = true;
    const Frame frame = emptyStep();
    EXPECT_EQ(frame.sparkList.size(), 0u);
    EXPECT_EQ(frame.counters[kCounterFreeSparks], kSparks);
}

// The CPU particle copies and their draw arguments.
TEST_P(GpuSimulationTest, CpuParticlesAreCopiedWithTheirDrawArguments) {
    Renderer& r = *renderer;
    // Five more than the buffer holds, to show that the upload cuts the surplus.
    std::vector<Particle> sparks(kSparks + 5);
    for (size_t i = 0; i < sparks.size(); ++i) {
        // The index serves as a mark by which a copied record can be recognised.
        sparks[i].seed = static_cast<uint32_t>(i);
    }
    std::vector<SmokeParticle> smoke(3);
    ASSERT_TRUE(r.beginFrame());
    r.uploadCpuParticles(sparks.data(), sparks.size(), smoke.data(), smoke.size());
    GpuBuffer readback;
    // One buffer for both copies: the draw arguments at its start and the spark records of 48
    // bytes from offset 256.
    ASSERT_EQ(createGpuBuffer(r.device, 256 + kSparks * 48, GpuHeap::Readback, GpuState::CopyDest, readback),
              VK_SUCCESS);
    GpuBuffer& draws = r.particleBuffers[kCpuDrawArguments];
    GpuBuffer& records = r.particleBuffers[kCpuSparkRecords];
    // Both sources have to be readable before either copy, and one flush serves the two
    // transitions.
    r.transition(draws, GpuState::CopySource);
    r.transition(records, GpuState::CopySource);
    r.flushBarriers();
    const VkBufferCopy regions[] = {{0, 0, 32}, {0, 256, kSparks * 48}};
    r.device.fn->vkCmdCopyBuffer(r.commandList, draws.resource, readback.resource, 1, &regions[0]);
    r.device.fn->vkCmdCopyBuffer(r.commandList, records.resource, readback.resource, 1, &regions[1]);
    ASSERT_TRUE(r.endFrame());
    r.waitIdle();
    const auto* words = static_cast<const uint32_t*>(readback.mapped);
    // Two draws of four words, with vertex count, instance count and two zero offsets: 4096 sparks
    // after the cut, then 3 puffs.
    EXPECT_EQ(std::vector<uint32_t>(words, words + 8), (std::vector<uint32_t>{4, kSparks, 0, 0, 4, 3, 0, 0}));
    const auto* copied = reinterpret_cast<const Particle*>(static_cast<const uint8_t*>(readback.mapped) + 256);
    // The last slot holds spark 4095, so the surplus was cut from the end and the records kept
    // their order.
    EXPECT_EQ(copied[kSparks - 1].seed, kSparks - 1);
    // The renderer remembers the cut count and not the 4101 passed in.
    EXPECT_EQ(r.cpuSparkCount, kSparks);
    EXPECT_EQ(r.cpuSmokeCount, 3u);
    destroyGpuBuffer(r.device, readback);
}

// Runs the suite twice and names the variants, so a failure tells which set of programs it came
// from.
INSTANTIATE_TEST_SUITE_P(Variants, GpuSimulationTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Wave" : "Plain"; });

} // namespace
} // namespace vl
