// A user's particle budget against the show's particles simulated on the
// processor, with their live count fed back as the engine measures it.

#include "show/show_restart.h"
#include "show/tools/show_trace_log.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

PanoramaLayout oneScreen() {
    return buildPanoramaLayout({{0, 0, 1920, 1080, true, 0.0f}}, 30.0f, LayoutArrangement::Panorama,
                               LayoutAngles::Manual, 1.0f);
}

// Through the dense finale the budget holds within a small margin, and the
// show still fills a good part of it.
TEST(ShowTrace, DenseFinaleKeepsToTheParticleBudget) {
    for (const uint32_t particles : {20000u, 60000u}) {
        EngineBudget budget;
        budget.particles = particles;
        budget.fireworks = 60;
        ShowDirector show;
        restartShow(show, Settings{}, oneScreen(), budget, findShowScenario("dense-finale"), 9);
        CpuParticlePool pool(budget.capacity, budget.smokeCapacity);
        ShowTrace trace;
        traceShow(show, 45 * 60, 1.0 / 60.0, trace, pool);
        const PhaseTrace& finale = trace.phases[static_cast<std::size_t>(ShowPhase::Finale)];
        ASSERT_EQ(finale.frames, trace.frames);
        EXPECT_LE(finale.peakParticles, particles * 5 / 4) << particles;
        EXPECT_GE(finale.peakParticles, particles / 3) << particles;
        EXPECT_GT(finale.launches, 90u) << particles;
    }
}

} // namespace
} // namespace vl
