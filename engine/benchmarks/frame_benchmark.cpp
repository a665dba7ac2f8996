// frame_benchmark: the engine off-screen on the first Vulkan device (the
// software device on a machine without a GPU driver), measured in 1/60 s
// steps like the benchmark runs, at three moments of a show:
//   empty   the default show's sky before anything is launched
//   show    the default show about 30 s after its start
//   stress  the max-stress scenario at 1,048,576 spark capacity
//   dense   the fixed benchmark's dense finale, with its settings and
//           workload, about 17 s in (the middle of its measured frames)
// For each it prints the wall time per frame (median and 95th percentile),
// the processor time of the whole process per frame (the driver's threads
// included), the live sparks and smoke puffs and the GPU intervals of the
// frame's passes.
//
//   frame_benchmark [--scenario empty|show|stress|dense]... [--frames N]
//                   [--size WxH] [--simmode auto|gpu|hybrid|cpu]
//
// Build it in the Release tree (see README); it is not a test. Native Vulkan
// wants XDG_RUNTIME_DIR set to a folder of mode 0700. The machine is shared:
// compare two builds by running them alternately in one session.

#include "app/process_facts.h"
#include "bench/batch_settings.h"
#include "bench/fixed_benchmark_plan.h"
#include "bench/frame_stats.h"
#include "core/text.h"
#include "core/worker_pool.h"
#include "engine/engine.h"
#include "render/renderer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace vl {
namespace {

constexpr double kStep = kBenchmarkStep; // 1/60 s
// The warm-up moves the show to its moment in the host's largest step, so
// that reaching 30 s of show does not take 1800 slow frames.
constexpr double kWarmupStep = 0.1;
constexpr int kSettleFrames = 12;              // 1/60 s frames before measuring
constexpr double kEmptySkyRestart = 0.25;      // show seconds; the first launch comes at 0.3 s
constexpr double kNightSkyTime = 1736978400.0; // 2025-01-15 22:00 UTC: a fixed night
constexpr uint32_t kStressCapacity = 1048576;
// The max-stress show plans for this many sparks; with the live count fed
// back it holds about 380,000 at 10.5 s.
constexpr uint32_t kStressParticles = 1400000;

struct Scenario {
    const char* name;
    int32_t showScenario;
    double warmupSeconds; // show time reached before the settle frames
    bool emptySky;        // the show is restarted before its first launch
    bool stress;          // the large capacity and budget
    bool fixedWorkload;   // the fixed benchmark's settings and budget
};

constexpr Scenario kScenarios[] = {
    {"empty", 0, 0.0, true, false, false},
    {"show", 0, 30.0, false, false, false},
    {"stress", 6, 10.5, false, true, false},
    // The fixed benchmark measures this scenario from 12 s to 22 s.
    {"dense", 4, 17.0, false, false, true},
};

struct Options {
    std::vector<const Scenario*> scenarios;
    int frames = 30;
    int32_t width = 1920;
    int32_t height = 1080;
    int32_t simMode = -1; // the scenario's settings'
};

struct Row {
    int frames = 0;
    double wallMedian = 0, wallP95 = 0, cpuPerFrame = 0;
    double liveSparks = 0, livePuffs = 0;
    double total = 0, sim = 0, sparks = 0, smoke = 0, persist = 0, bloom = 0, composite = 0;
};

void printUsage() {
    std::fprintf(stderr,
                 "usage: frame_benchmark [--scenario empty|show|stress|dense]... [--frames N] [--size WxH]\n"
                 "                       [--simmode auto|gpu|hybrid|cpu]\n");
}

const Scenario* findScenario(const char* name) {
    for (const Scenario& scenario : kScenarios) {
        if (std::strcmp(scenario.name, name) == 0) {
            return &scenario;
        }
    }
    return nullptr;
}

bool parseSimMode(const char* text, int32_t& mode) {
    const char* names[] = {"auto", "gpu", "hybrid", "cpu"};
    for (int32_t i = 0; i < 4; ++i) {
        if (std::strcmp(text, names[i]) == 0) {
            mode = i;
            return true;
        }
    }
    return false;
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (value == nullptr) {
            return false;
        }
        ++i;
        if (std::strcmp(arg, "--scenario") == 0) {
            const Scenario* scenario = findScenario(value);
            if (scenario == nullptr) {
                return false;
            }
            options.scenarios.push_back(scenario);
        } else if (std::strcmp(arg, "--frames") == 0) {
            options.frames = std::atoi(value);
            if (options.frames < 1) {
                return false;
            }
        } else if (std::strcmp(arg, "--size") == 0) {
            if (std::sscanf(value, "%dx%d", &options.width, &options.height) != 2 || options.width < 1 ||
                options.height < 1) {
                return false;
            }
        } else if (std::strcmp(arg, "--simmode") == 0) {
            if (!parseSimMode(value, options.simMode)) {
                return false;
            }
        } else {
            return false;
        }
    }
    if (options.scenarios.empty()) {
        for (const Scenario& scenario : kScenarios) {
            options.scenarios.push_back(&scenario);
        }
    }
    return true;
}

std::unique_ptr<Engine> startEngine(const Scenario& scenario, const Options& options, std::wstring& error) {
    Settings settings;
    // The software device's automatic preset, without consulting a stored
    // calibration of this machine.
    settings.Quality = 1;
    if (scenario.fixedWorkload) {
        settings = fixedWorkloadSettings(Settings{});
    }
    if (options.simMode >= 0) {
        settings.SimMode = options.simMode;
    }
    EngineView view;
    view.width = options.width;
    view.height = options.height;
    view.primary = true;
    RunOptions run;
    run.presentSync = false;
    // The live count is fed back to the show as in the saver; it comes from
    // the simulation alone, so every build sees the same show.
    run.fixedSkyTime = kNightSkyTime;
    run.workerPool = &workerPool(settings);
    if (scenario.stress) {
        run.particlesOverride = kStressParticles;
        run.capacityOverride = kStressCapacity;
    }
    if (scenario.fixedWorkload) {
        run.particlesOverride = kFixedParticleBudget;
        run.fixedWorkload = true;
    }
    auto engine = std::make_unique<Engine>();
    if (!engine->initialize(settings, {view}, kBenchmarkSeed, scenario.showScenario, run, &error)) {
        return nullptr;
    }
    return engine;
}

bool step(Engine& engine, const Scenario& scenario, double dt) {
    if (scenario.emptySky && engine.show.time + dt > kEmptySkyRestart) {
        engine.restartShow(scenario.showScenario, kBenchmarkSeed);
    }
    return engine.renderFrame(dt);
}

bool warmUp(Engine& engine, const Scenario& scenario) {
    while (engine.show.time + kWarmupStep <= scenario.warmupSeconds) {
        if (!step(engine, scenario, kWarmupStep)) {
            return false;
        }
    }
    for (int i = 0; i < kSettleFrames; ++i) {
        if (!step(engine, scenario, kStep)) {
            return false;
        }
    }
    return true;
}

double medianOf(const std::vector<double>& values) {
    return percentile(values, 50.0);
}

bool measure(Engine& engine, const Scenario& scenario, int frames, Row& row) {
    std::vector<double> wall, live, puffs, total, sim, sparks, smoke, persist, bloom, composite;
    const double cpuStart = processCpuSeconds();
    double previous = steadyMilliseconds();
    for (int i = 0; i < frames; ++i) {
        if (!step(engine, scenario, kStep)) {
            return false;
        }
        const double now = steadyMilliseconds();
        wall.push_back(now - previous);
        previous = now;
        const EngineFrameStats& s = engine.stats;
        live.push_back(static_cast<double>(s.gpu.aliveSparks) + static_cast<double>(s.cpuParticles));
        puffs.push_back(static_cast<double>(liveSmoke(s)));
        total.push_back(s.gpu.totalMs);
        sim.push_back(s.gpu.simMs);
        sparks.push_back(s.gpu.sparksMs);
        smoke.push_back(s.gpu.smokeMs);
        persist.push_back(s.gpu.persistMs);
        bloom.push_back(s.gpu.bloomMs);
        composite.push_back(s.gpu.compositeMs);
    }
    row.frames = frames;
    row.cpuPerFrame = (processCpuSeconds() - cpuStart) * 1000.0 / frames;
    row.wallMedian = medianOf(wall);
    row.wallP95 = percentile(wall, 95.0);
    row.liveSparks = medianOf(live);
    row.livePuffs = medianOf(puffs);
    row.total = medianOf(total);
    row.sim = medianOf(sim);
    row.sparks = medianOf(sparks);
    row.smoke = medianOf(smoke);
    row.persist = medianOf(persist);
    row.bloom = medianOf(bloom);
    row.composite = medianOf(composite);
    return true;
}

std::string loadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    if (!(file >> one >> five >> fifteen)) {
        return "unknown";
    }
    return one + " " + five + " " + fifteen;
}

void printHeading(const Engine& engine, const Options& options) {
    const Renderer& renderer = *engine.renderer;
    std::printf("device: %s\n", toNarrow(renderer.report.info.name).c_str());
    std::printf(
        "size %dx%d, render scale %.2f, smoke scale %.2f, sim mode %d, %d measured frames of 1/60 s\n",
        options.width, options.height, engine.budget.renderScale, engine.budget.smokeScale, engine.simMode,
        options.frames);
    std::printf("processors %u, load average %s\n", std::thread::hardware_concurrency(),
                loadAverage().c_str());
    std::printf("times in ms per frame (medians; GPU passes as the timestamps attribute them, from the one "
                "frame in %u that is timed)\n",
                renderer.timedFrameInterval);
    std::printf("%-8s %6s %9s %9s %9s %9s %7s %9s %8s %8s %8s %8s %8s %9s\n", "scenario", "frames",
                "wall-med", "wall-p95", "cpu/frame", "sparks", "puffs", "gpu-total", "sim", "draw", "smoke",
                "persist", "bloom", "composite");
}

void printRow(const Scenario& scenario, const Row& r) {
    std::printf("%-8s %6d %9.1f %9.1f %9.1f %9.0f %7.0f %9.1f %8.2f %8.2f %8.2f %8.2f %8.2f %9.2f\n",
                scenario.name, r.frames, r.wallMedian, r.wallP95, r.cpuPerFrame, r.liveSparks, r.livePuffs,
                r.total, r.sim, r.sparks, r.smoke, r.persist, r.bloom, r.composite);
    std::fflush(stdout);
}

int run(const Options& options) {
    bool headingPrinted = false;
    for (const Scenario* scenario : options.scenarios) {
        std::wstring error;
        std::unique_ptr<Engine> engine = startEngine(*scenario, options, error);
        if (!engine) {
            std::fprintf(stderr, "frame_benchmark: %s: %s\n", scenario->name, toNarrow(error).c_str());
            return 1;
        }
        if (!headingPrinted) {
            printHeading(*engine, options);
            headingPrinted = true;
        }
        Row row;
        if (!warmUp(*engine, *scenario) || !measure(*engine, *scenario, options.frames, row)) {
            std::fprintf(stderr, "frame_benchmark: %s: the device was lost\n", scenario->name);
            return 1;
        }
        printRow(*scenario, row);
    }
    return 0;
}

} // namespace
} // namespace vl

int main(int argc, char** argv) {
    vl::Options options;
    if (!vl::parseOptions(argc, argv, options)) {
        vl::printUsage();
        return 2;
    }
    return vl::run(options);
}
