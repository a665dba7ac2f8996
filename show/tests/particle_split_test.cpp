// A spawn request yields the same sparks whatever the split of the step over
// worker threads: the column loop, the chunked effect sparks and the upload
// copy are compared byte for byte against a step without a pool.

#include "show/cpu_particle_pool.h"

#include "core/cpu_info.h"
#include "core/cpu_topology.h"
#include "core/worker_pool.h"
#include "show/burst_composer.h"
#include "show/tests/emission_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace vl {
namespace {

// Plays one fixed scene through a fresh CpuParticlePool for different spark kernels and worker
// handles. scene builds the uploads and requests, play feeds them in, takes twelve steps and keeps
// the final sparks, smoke and refused count in this struct, and expectSame compares two results. A
// kernel is compared only with its own run without a handle, so the kernels may differ from one
// another.
struct Snapshot {
    std::vector<Particle> sparks;
    std::vector<SmokeParticle> smoke;
    uint32_t dropped = 0;
};

// A minute's first bursts of many types, plus bulk requests big enough for
// every loop to split: over 32768 column sparks and several effect chunks.
EmissionLists scene() {
    EmissionFixture f;
    Pcg32 rng = seedPcg32(2024, kShowStream);
    for (int type = 0; type < 29; ++type) {
        BurstRequest r;
        r.type = type;
        r.calibre = 6.0f;
        r.position = {float(type) * 12.0f - 170.0f, 250.0f, 600.0f};
        // The two colour indices always differ, because they are 5 apart modulo 12.
        r.colours[0] = uint8_t(type % 12);
        r.colours[1] = uint8_t((type + 5) % 12);
        r.seed = nextUint(rng);
        r.distance = 600;
        composeBurst(r, f.context());
    }
    Burst plain = makeSparkEmitter(3, 4, 0.12f, 2.5f, 1.0f);
    Burst crackling = makeSparkEmitter(1, 2, 0.1f, 2.0f, 1.0f);
    crackling.flags |= kBurstTrails | kBurstCrackle | kBurstSmoke;
    crackling.trailRate = 40.0f;
    crackling.childCount = 6;
    crackling.effectTime = 0.6f;
    f.lists.uploads.push_back({16000, plain});
    f.lists.uploads.push_back({16001, crackling});
    Emitter simple;
    simple.position = {0, 300, 500};
    // The word holds the emitter slot in its low bits and the spark kind above them. The slot must
    // match an upload pushed earlier, here 16000.
    simple.slotAndKind = 16000u | (kSparkSimple << kSparkKindShift);
    simple.direction = {0, 1, 0};
    simple.speed = 40.0f;
    simple.speedSpread = 0.2f;
    simple.count = 40001;
    simple.seed = 11;
    f.lists.sparkRequests.push_back(simple);
    Emitter stars = simple;
    // No kind bits are set, so this copy of the request has kind 0 and uses the crackling emitter
    // in slot 16001.
    stars.slotAndKind = 16001u;
    stars.count = 8193; // three chunks
    stars.seed = 12;
    stars.effectSpread = 0.3f;
    f.lists.sparkRequests.push_back(stars);
    return f.lists;
}

Snapshot play(SparkKernel kernel, WorkerPoolHandle* handle) {
    // Built once on the first call, so the compared runs start from identical lists.
    static const EmissionLists lists = scene();
    auto pool = std::make_unique<CpuParticlePool>(140000, 20000, kernel);
    // Emitters go in before the requests that name their slots.
    for (const EmitterUpload& u : lists.uploads) {
        pool->uploadEmitter(u.slot, u.burst);
    }
    for (const Emitter& r : lists.sparkRequests) {
        pool->addSparkRequest(r);
    }
    for (const SmokeEmitter& r : lists.smokeRequests) {
        pool->addSmokeRequest(r);
    }
    SimConstants c;
    c.dt = 1.0f / 60.0f;
    c.gravity = {0, -9.81f, 0};
    c.wind = {2.0f, 0.0f, 0.7f};
    c.smokeAmount = 1.0f;
    c.windStrength = 0.85f;
    c.effectSwitches = 0xFF;
    Snapshot s;
    for (int step = 0; step < 12; ++step) {
        pool->simulate(c, handle);
    }
    // The copy gets the handle too, so its split over workers is part of the comparison.
    pool->compactParticles(s.sparks, handle);
    s.smoke = pool->smoke();
    s.dropped = pool->dropped();
    return s;
}

void expectSame(const Snapshot& a, const Snapshot& b, const char* what) {
    // Comparing bytes is stricter than comparing floats: it tells 0.0 from -0.0 and accepts
    // identical NaNs.
    EXPECT_TRUE(sameBytes(a.sparks, b.sparks)) << what << ": " << a.sparks.size() << " vs " << b.sparks.size();
    EXPECT_TRUE(sameBytes(a.smoke, b.smoke)) << what;
    EXPECT_EQ(a.dropped, b.dropped) << what;
}

TEST(ParticleSplit, SameSparksWhateverTheWorkers) {
    std::vector<SparkKernel> kernels{SparkKernel::Scalar};
    // The AVX2 kernels are added only where the processor can run them; elsewhere the test covers
    // the scalar one.
    if (cpuInfo().useSimdPath()) {
        kernels.push_back(SparkKernel::Avx2);
        kernels.push_back(SparkKernel::Avx2Routine);
    }
    const CpuTopology& topology = cpuTopology();
    for (SparkKernel kernel : kernels) {
        const Snapshot alone = play(kernel, nullptr);
        // Without these conditions two empty or small results could match and prove nothing about
        // the split.
        ASSERT_GT(alone.sparks.size(), 40000u);
        ASSERT_FALSE(alone.smoke.empty());
        ASSERT_GT(alone.dropped, 0u); // the full pool refuses children too
        // A handle with 0 workers is a different case from the null handle of the reference run.
        for (int32_t workers : {0, 4}) {
            WorkerPoolHandle handle(workers, topology);
            expectSame(alone, play(kernel, &handle), sparkKernelName(kernel));
        }
    }
}

} // namespace
} // namespace vl
