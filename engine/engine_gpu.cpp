// The engine's calls into the renderer's simulation and drawing passes.

#include "engine/engine.h"

#include "render/renderer.h"

namespace vl {

void Engine::recordGpuSimulation(const EmissionLists& lists, const SimConstants& constants) {
    if (!renderer || !renderer->listOpen) {
        return;
    }
    SimConstants frame = constants; // the renderer completes its own fields
    renderer->simulate(lists, frame);
}

void Engine::uploadCpuDrawList() {
    if (!renderer || !renderer->listOpen || !cpuPool) {
        return;
    }
    const std::vector<SmokeParticle>& smoke = cpuPool->smoke();
    renderer->uploadCpuParticles(cpuSparks.data(), cpuSparks.size(), smoke.data(), smoke.size());
}

void Engine::recordOutput(size_t view, const ViewConstants& constants, const OutputParams& params) {
    (void)view;
    (void)constants;
    (void)params;
}

} // namespace vl
