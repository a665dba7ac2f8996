// The frame's spawn requests routed to the GPU simulation or the CPU
// particle pool, the CPU step, and the hybrid share step.

#include "engine/engine.h"

#include "engine/spawn_split.h"
#include "render/renderer.h"
#include "show/particle_records.h"

namespace vl {

// The two totals have to go back to zero with the lists, as they supply firstIndex for the
// requests added next.
void emptyEmissionLists(EmissionLists& lists) {
    lists.uploads.clear();
    lists.sparkRequests.clear();
    lists.smokeRequests.clear();
    lists.soundEvents.clear();
    lists.frameEmitters = 0;
    lists.frameSmoke = 0;
}

// Without a pool or a CPU share the show's lists go to the GPU unchanged. Otherwise gpuEmission is
// rebuilt with the GPU's part and the pool gets the rest, before either side simulates.
void Engine::dispatchSpawnRequests(const EmissionLists& showLists, const SimConstants& constants) {
    if (!cpuPool || cpuShare <= 0.0f) {
        recordGpuSimulation(showLists, constants);
        stats.cpuSimMs = 0;
        stats.cpuParticles = 0;
        stats.cpuSmoke = 0;
        stats.cpuSparksSpawned = 0;
        stats.cpuShare = 0;
        return;
    }

    // sparksAdded() is a running total, so it is read before any request is added and subtracted
    // at the end.
    const uint64_t addedBefore = cpuPool->sparksAdded();

    emptyEmissionLists(gpuEmission);
    // Both sides get every upload, whichever of them takes the requests.
    gpuEmission.uploads = showLists.uploads;
    for (const EmitterUpload& upload : showLists.uploads) {
        cpuPool->uploadEmitter(upload.slot, upload.burst);
    }

    for (const Emitter& request : showLists.sparkRequests) {
        if (sparkRequestOnCpu(request.slotAndKind, cpuShare)) {
            cpuPool->addSparkRequest(request);
            continue;
        }
        Emitter& gpu = gpuEmission.sparkRequests.emplace_back(request);
        // Requests taken by the CPU would leave gaps, so indices are numbered afresh. With counts
        // 100, 50 and 30 and the second on the CPU, the GPU's start at 0 and 100 and the total is
        // 130.
        gpu.firstIndex = gpuEmission.frameEmitters;
        gpuEmission.frameEmitters += request.count;
    }

    // Smoke goes to the CPU only in the CPU mode; the hybrid mode leaves
    // all smoke to the GPU.
    for (const SmokeEmitter& request : showLists.smokeRequests) {
        if (cpuShare >= 1.0f) {
            cpuPool->addSmokeRequest(request);
            continue;
        }
        SmokeEmitter& gpu = gpuEmission.smokeRequests.emplace_back(request);
        gpu.firstIndex = gpuEmission.frameSmoke;
        gpuEmission.frameSmoke += request.count;
    }

    recordGpuSimulation(gpuEmission, constants);
    cpuPool->simulate(constants, options.workerPool);

    // The timer covers compaction and upload; the simulation's own time is added from
    // lastStepMs().
    const double t = steadyMilliseconds();
    cpuPool->compactParticles(cpuSparks, options.workerPool);
    uploadCpuDrawList();
    stats.cpuSimMs = (steadyMilliseconds() - t) + cpuPool->lastStepMs();
    stats.cpuShare = cpuShare;
    stats.cpuParticles = static_cast<uint32_t>(cpuPool->columnCount() + cpuPool->effectSparks().size());
    stats.cpuSmoke = static_cast<uint32_t>(cpuPool->smoke().size());
    stats.cpuSparksSpawned = static_cast<uint32_t>(cpuPool->sparksAdded() - addedBefore);

    if (simMode == 2) {
        adjustHybridShare(constants.dt);
    }
}

void Engine::adjustHybridShare(float dt) {
    hybridClock += dt;
    if (hybridClock < 1.0) {
        return;
    }
    // The remainder is dropped: steps of 0.3 s act on the fourth call, at 1.2, and start again
    // from 0.
    hybridClock = 0;
    const double cpuMs = stats.cpuSimMs + stats.showMs;
    cpuShare = nextHybridShare(cpuShare, cpuMs, gpuTimings_.totalMs, targetFrameMs);
}

} // namespace vl
