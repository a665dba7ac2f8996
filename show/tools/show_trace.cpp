// show_trace [seconds] [seed] [scenario] [particles fireworks]: runs a show
// headless at 60 frames a second (default: ten minutes of the procedural show
// with default settings on one 1920 x 1080 view) and prints, per phase, the
// launches, the bursts by firework type and the requests it emitted, then the
// trace hash. With a particle budget (and a fireworks cap) the show runs on
// that budget with its particles simulated on the processor and their live
// count fed back, as the engine does, and each phase also reports its peak.

#include "settings/firework_types.h"
#include "show/show_restart.h"
#include "show/tools/show_trace_log.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace vl;

void printByType(const char* label, const std::array<uint64_t, kFireworkTypeCount>& counts) {
    uint64_t total = 0;
    for (const uint64_t c : counts)
        total += c;
    std::printf("  %s %" PRIu64 ":", label, total);
    for (int t = 0; t < kFireworkTypeCount; ++t)
        if (counts[static_cast<std::size_t>(t)] != 0)
            std::printf(" %s %" PRIu64, fireworkTypes()[static_cast<std::size_t>(t)].key, counts[static_cast<std::size_t>(t)]);
    std::printf("\n");
}

void printPhase(int index, const PhaseTrace& p) {
    std::printf("%s: %.1f s, launches %" PRIu64 " (ground %" PRIu64 "), bursts composed %" PRIu64 "\n",
                showPhaseName(index), static_cast<double>(p.frames) / 60.0, p.launches, p.groundLaunches, p.composed);
    printByType("shell bursts", p.bursts);
    printByType("secondary bursts", p.delayedBursts);
    std::printf("  uploads %" PRIu64 ", spark requests %" PRIu64 " (%" PRIu64 " sparks), smoke requests %" PRIu64
                " (%" PRIu64 " puffs)\n",
                p.uploads, p.sparkRequests, p.sparks, p.smokeRequests, p.smokePuffs);
    std::printf("  sounds: launch %" PRIu64 ", burst %" PRIu64 ", report %" PRIu64 ", crackle %" PRIu64
                ", whistle %" PRIu64 ", split %" PRIu64 ", mine %" PRIu64 "\n",
                p.sounds[0], p.sounds[1], p.sounds[2], p.sounds[3], p.sounds[4], p.sounds[5], p.sounds[6]);
    if (p.peakParticles != 0)
        std::printf("  peak %u sparks alive, over the budget in %.1f %% of frames\n", p.peakParticles,
                    100.0 * static_cast<double>(p.framesOverBudget) / static_cast<double>(p.frames));
}

} // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 600.0;
    const uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    const int32_t scenario = argc > 3 ? std::atoi(argv[3]) : 0;
    const bool simulated = argc > 4;
    EngineBudget budget;
    if (simulated) {
        budget.particles = static_cast<uint32_t>(std::strtoul(argv[4], nullptr, 10));
        if (argc > 5)
            budget.fireworks = static_cast<uint32_t>(std::strtoul(argv[5], nullptr, 10));
    }

    Settings settings;
    const PanoramaLayout layout = buildPanoramaLayout({{0, 0, 1920, 1080, true, 0.0f}}, static_cast<float>(settings.Fov),
                                                      LayoutArrangement::Panorama, LayoutAngles::Manual, 1.0f);
    ShowDirector show;
    restartShow(show, settings, layout, budget, scenario, seed);
    ShowTrace trace;
    const auto frames = static_cast<int64_t>(seconds * 60.0);
    if (simulated) {
        CpuParticlePool particles(budget.capacity, budget.smokeCapacity);
        traceShow(show, frames, 1.0 / 60.0, trace, particles);
        std::printf("budget %u particles, %u fireworks\n", show.particleBudget, budget.fireworks);
    } else {
        traceShow(show, frames, 1.0 / 60.0, trace);
    }

    std::printf("scenario %s, seed %" PRIu64 ", %.0f s of show, %" PRIu64 " frames\n", showScenarioName(scenario), seed,
                seconds, trace.frames);
    for (int i = 0; i < kShowPhaseCount; ++i)
        if (trace.phases[static_cast<std::size_t>(i)].frames != 0)
            printPhase(i, trace.phases[static_cast<std::size_t>(i)]);
    std::printf("launches %" PRIu64 ", bursts %" PRIu64 ", peak active bursts %d\n", show.launchCount, show.burstCount,
                show.peakActiveBursts);
    std::printf("trace hash %016" PRIx64 "\n", trace.hash);
    return 0;
}
