// The engine's calls into the renderer's simulation and drawing passes.

#include "engine/engine.h"

#include "render/renderer.h"

namespace vl {

// Quads and sprites leave here as untyped pointers, so the compiler cannot notice a layout that
// differs from the renderer's. A changed size stops the build instead.
static_assert(sizeof(ViewConstants) == kViewConstantsBytes);
static_assert(sizeof(OverlayQuad) == kOverlayQuadBytes);
static_assert(sizeof(SkySprite) == kSkySpriteBytes);

void Engine::recordGpuSimulation(const EmissionLists& lists, const SimConstants& constants) {
    // Without an open command list there is nothing to record into, so the frame's GPU requests
    // are passed over.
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

// Draws the quads that fillOverlayQuads left for this same view. The view must be below
// outputIndex.size(), which recordViews ensures; without a sky the sprites go as null with a count
// of 0.
void Engine::recordOutput(size_t view, const ViewConstants& constants, const OutputParams& params) {
    const void* sprites = nullptr;
    uint32_t spriteCount = 0;
    if (sky && view < skyOverlays.size()) {
        sprites = skyOverlays[view].data();
        spriteCount = static_cast<uint32_t>(skyOverlays[view].size());
    }
    const void* quads = overlayQuads_.empty() ? nullptr : overlayQuads_.data();
    renderer->renderOutput(outputIndex[view], &constants, params, quads, static_cast<uint32_t>(overlayQuads_.size()),
                           sprites, spriteCount);
}

} // namespace vl
