// The engine's calls into the renderer's simulation and drawing passes.

#include "engine/engine.h"

#include "render/renderer.h"

namespace vl {

void Engine::recordGpuSimulation(const EmissionLists& lists, const SimConstants& constants) {
    (void)lists;
    (void)constants;
}

void Engine::uploadCpuDrawList() {}

void Engine::recordOutput(size_t view, const ViewConstants& constants, const OutputParams& params) {
    (void)view;
    (void)constants;
    (void)params;
}

} // namespace vl
