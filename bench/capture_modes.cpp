#include "bench/capture_modes.h"

#include "app/command_line.h"
#include "bench/batch_settings.h"
#include "bench/capture_plan.h"
#include "bench/fixed_benchmark_plan.h"
#include "bench/run_console.h"
#include "core/folders.h"
#include "core/text.h"
#include "core/worker_pool.h"
#include "engine/engine.h"
#include "sky/night_sky.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>

namespace vl {
namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;

struct OffscreenView {
    int32_t width = 0;
    int32_t height = 0;
    float physicalWidth = 0.0f; // millimetres; 0 = manual field of view
    bool hdr = false;
    float sdrWhiteNits = 80.0f;
};

struct OffscreenRun {
    bool forceWarp = false;
    double skyTime = 0.0;
    bool withPool = true;
};

std::unique_ptr<Engine> createOffscreenEngine(const Settings& settings, const OffscreenView& output,
                                              const OffscreenRun& run, int32_t scenario, uint64_t seed,
                                              std::wstring& error) {
    EngineView view;
    view.width = output.width;
    view.height = output.height;
    view.primary = true;
    view.mmPerPixel =
        output.physicalWidth > 0.0f ? output.physicalWidth / static_cast<float>(output.width) : 0.0f;
    view.hdr = output.hdr;
    view.sdrWhiteNits = output.sdrWhiteNits;
    view.maxNits = 1000.0f;

    RunOptions options;
    options.forceWarp = run.forceWarp;
    options.fixedSkyTime = run.skyTime;
    options.workerPool = run.withPool ? &workerPool(settings) : nullptr;

    auto engine = std::make_unique<Engine>();
    error.clear();
    if (!engine->initialize(settings, {view}, seed, scenario, options, &error)) {
        engine.reset();
        if (error.empty()) {
            error = L"The engine could not be initialised.";
        }
    }
    return engine;
}

void setError(std::wstring* errorText, const std::wstring& message) {
    if (errorText != nullptr) {
        *errorText = message;
    }
}

ViewProjection firstViewProjection(const Engine& engine) {
    ViewProjection projection;
    if (engine.sky) {
        projection.viewAzimuthDeg = engine.sky->options.viewAzimuth;
    }
    if (!engine.layout.views.empty()) {
        const PanoramaView& view = engine.layout.views.front();
        projection.hc = view.centreX;
        projection.hw = view.halfWidth;
        projection.tc = view.centreY;
        projection.th = view.halfHeight;
    }
    return projection;
}

std::string skyTimeText(double unixSeconds) {
    using namespace std::chrono;
    const sys_seconds moment{seconds{static_cast<long long>(std::floor(unixSeconds))}};
    const sys_days day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss<seconds> clock{moment - day};
    return formatNarrow("%04d-%02u-%02u %02d:%02d", static_cast<int>(date.year()),
                        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                        static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()));
}

void printSkyReport(const Engine& engine, int32_t width, int32_t height) {
    if (!engine.sky) {
        return;
    }
    const NightSky& sky = *engine.sky;
    printOutput(formatNarrow("    sky %s UTC, %d stars drawn, faintest %.1f\n",
                             skyTimeText(sky.unixTime).c_str(), sky.starsDrawn,
                             static_cast<double>(sky.options.limitingMagnitude)));
    static const char* const kBodyNames[] = {"Moon",    "Mercury", "Venus",  "Mars",
                                             "Jupiter", "Saturn",  "Uranus", "Neptune"};
    const ViewProjection projection = firstViewProjection(engine);
    for (int32_t slot = kMoon; slot <= kNeptune; ++slot) {
        const SkyBody& body = sky.bodies[static_cast<size_t>(slot)];
        double azimuth = 0.0;
        const double altitude = vectorToAltAz(
            multiplyMatrix3(sky.horizonFrame, equatorialVector(body.rightAscension, body.declination)),
            azimuth);
        const BodyPlace place = placeBody(azimuth, altitude, projection);
        std::string line =
            formatNarrow("    %-8s az %6.1f alt %5.1f mag %5.1f%s", kBodyNames[slot - kMoon], azimuth,
                         altitude, body.magnitude, place.inView ? "" : "  (outside the view)\n");
        if (place.inView) {
            line += formatNarrow("  -> pixel %.0f, %.0f\n", width * (place.x * 0.5 + 0.5),
                                 (1.0 - place.y) * 0.5 * height);
        }
        printOutput(line);
    }
}

void printFrameReport(const Engine& engine, const std::wstring& path, int32_t scenario, double showTime) {
    const EngineFrameStats& stats = engine.stats;
    const GpuFrameStats& gpu = stats.gpu;
    printOutput(
        formatNarrow("%s: %s, t=%.2f s, %u sparks, %u smoke, GPU %.2f ms (sim %.2f, sparks %.2f, smoke %.2f, "
                     "post %.2f)\n",
                     toNarrow(path).c_str(), scenarioDisplayName(scenario), showTime, gpu.aliveSparks,
                     gpu.aliveSmoke, gpu.totalMs, gpu.simMs, gpu.sparksMs, gpu.smokeMs, gpu.postMs));
    if (stats.cpuParticles > 0) {
        printOutput(formatNarrow("    CPU particles %u (%.0f%% of bursts), CPU particle time %.2f ms\n",
                                 stats.cpuParticles, static_cast<double>(stats.cpuShare) * 100.0,
                                 stats.cpuSimMs));
    }
    printOutput(formatNarrow("    post: persistence %.2f, bloom+exposure %.2f, composite+overlay %.2f ms\n",
                             gpu.persistMs, gpu.bloomMs, gpu.compositeMs));
}

bool runShowreel(const Settings& settings, const LaunchOptions& options, const std::wstring& folder,
                 int32_t width, int32_t height, uint32_t seed, int32_t& failures) {
    OffscreenView output{width, height, options.physicalWidth, false, 80.0f};
    std::wstring error;
    std::unique_ptr<Engine> engine =
        createOffscreenEngine(settings, output, {options.warp, options.skyTime, true}, 0, seed, error);
    if (!engine) {
        printErrorText("showreel failed: " + toNarrow(error) + "\n");
        return false;
    }
    const ViewProjection view = firstViewProjection(*engine);
    printOutput(formatNarrow("view: %.1f x %.1f degrees (%s)\n", 2.0 * view.hw * kDegrees,
                             (std::atan(view.tc + view.th) - std::atan(view.tc - view.th)) * kDegrees,
                             engine->layout.physical ? "true size" : "manual"));
    const int64_t interval = reelInterval(options.every);
    const double end = reelEndTime(options.time);
    int32_t picture = 0;
    for (int64_t frame = 0;; ++frame) {
        const double showTime = static_cast<double>(frame) * kCaptureStep;
        if (showTime >= end) {
            break;
        }
        const bool pictureFrame = isReelPictureFrame(frame, interval, showTime, options.from);
        if (pictureFrame) {
            engine->screenshotView = 0;
        }
        if (!engine->renderFrame(kCaptureStep)) {
            printErrorText("device lost\n");
            return false;
        }
        if (pictureFrame) {
            const std::wstring path = appendPath(folder, reelFileName(picture));
            if (!engine->saveScreenshot(path)) {
                ++failures;
            }
            const ShowStats& show = engine->show.stats;
            printOutput(formatNarrow("%s t=%.1f %s, %u shells rising, %d bursts, %u sparks\n",
                                     toNarrow(path).c_str(), showTime,
                                     showPhaseName(static_cast<int32_t>(show.phase)), show.shellsInFlight,
                                     show.activeBursts, engine->stats.gpu.aliveSparks));
            ++picture;
        }
    }
    return true;
}

// One gallery picture of one firework type; false when it could not be made.
bool captureGalleryType(const Settings& settings, const LaunchOptions& options, const std::wstring& folder,
                        int32_t width, int32_t height, uint32_t seed, int32_t type) {
    Settings only = settings;
    for (int32_t t = 0; t < kFireworkTypeCount; ++t) {
        only.types[static_cast<size_t>(t)].Enabled = t == type ? 1 : 0;
    }
    OffscreenView output{width, height, 0.0f, false, 80.0f};
    std::wstring error;
    std::unique_ptr<Engine> engine =
        createOffscreenEngine(only, output, {options.warp, 0.0, true}, 0,
                              static_cast<uint64_t>(seed) + static_cast<uint64_t>(type), error);
    if (!engine) {
        return false;
    }
    engine->show.paused = false;
    engine->show.launchNow(type, galleryCalibre(type), 0.5f);
    const bool ground = isGroundEffectType(type);
    const double delay = galleryDelay(type);
    double burst = -1.0;
    for (int64_t frame = 0;; ++frame) {
        const double showTime = static_cast<double>(frame) * kCaptureStep;
        if (burst < 0.0 && (engine->show.burstCount > 0 || (ground && showTime > 0.05))) {
            burst = showTime;
        }
        if ((burst >= 0.0 && showTime + kCaptureStep >= burst + delay) || showTime > kGalleryShowLimit) {
            break;
        }
        if (!engine->renderFrame(kCaptureStep)) {
            return false;
        }
    }
    engine->screenshotView = 0;
    const std::wstring path = appendPath(folder, galleryFileName(type));
    if (!engine->renderFrame(kCaptureStep) || !engine->saveScreenshot(path)) {
        return false;
    }
    printOutput(toNarrow(path) + "\n");
    return true;
}

} // namespace

bool captureScenario(const Settings& settings, int32_t scenario, uint32_t seed, int32_t width, int32_t height,
                     double time, bool waitForBurst, bool forceWarp, const std::wstring& path,
                     std::wstring* errorText, bool hdr, float physicalWidth, double skyTime) {
    OffscreenView output{width, height, physicalWidth, hdr, 240.0f};
    std::wstring error;
    std::unique_ptr<Engine> engine =
        createOffscreenEngine(settings, output, {forceWarp, skyTime, true}, scenario, seed, error);
    if (!engine) {
        setError(errorText, error);
        return false;
    }
    CaptureClock clock;
    clock.time = time;
    clock.waitForBurst = waitForBurst;
    for (;;) {
        const bool captureFrame = clock.isCaptureFrame(engine->show.burstCount);
        if (captureFrame) {
            engine->screenshotView = 0;
        }
        if (!engine->renderFrame(kCaptureStep)) {
            setError(errorText, L"The GPU device was lost during the capture.");
            return false;
        }
        if (captureFrame) {
            if (!engine->saveScreenshot(path)) {
                setError(errorText, L"Could not write " + path);
                return false;
            }
            printSkyReport(*engine, width, height);
            printFrameReport(*engine, path, scenario, clock.showTime());
            return true;
        }
        if (clock.givenUp()) {
            setError(errorText, L"The scene never produced a break.");
            return false;
        }
    }
}

int runCapture(const LaunchOptions& options) {
    Settings settings = loadBatchSettings(options);
    parseSimMode(settings, options.simMode);
    const int32_t scenario = scenarioIndex(options.scenario);
    int32_t width = 0, height = 0;
    captureSize(options.width, options.height, width, height);
    std::wstring error;
    if (!captureScenario(settings, scenario, captureSeed(options.seed), width, height, options.time,
                         scenarioWaitsForBurst(scenario), options.warp, options.path, &error, options.hdr,
                         options.physicalWidth, options.skyTime)) {
        printErrorText("capture failed: " + toNarrow(error) + "\n");
        return kRunFailed;
    }
    return kRunSucceeded;
}

int runCaptureSet(const LaunchOptions& options) {
    const Settings settings = loadBatchSettings(options);
    const std::wstring folder = options.path.empty() ? picturesFolder() : options.path;
    ensureDirectory(folder);
    int32_t width = 0, height = 0;
    captureSize(options.width, options.height, width, height);
    const uint32_t seed = captureSeed(options.seed);
    int32_t failures = 0;

    if (options.scenario == L"showreel") {
        if (!runShowreel(settings, options, folder, width, height, seed, failures)) {
            return kRunFailed;
        }
        return failures > 0 ? kRunFailed : kRunSucceeded;
    }
    for (const NamedCapture& row : namedCaptureSet()) {
        std::wstring error;
        if (!captureScenario(settings, row.scenario, seed, width, height, row.time, row.waitForBurst,
                             options.warp, appendPath(folder, row.file), &error, false, 0.0f, 0.0)) {
            printErrorText(toNarrow(row.file) + " failed: " + toNarrow(error) + "\n");
            ++failures;
        }
    }
    if (options.scenario == L"gallery") {
        for (int32_t type = 0; type < kFireworkTypeCount; ++type) {
            if (!captureGalleryType(settings, options, folder, width, height, seed, type)) {
                ++failures;
            }
        }
    }
    return failures > 0 ? kRunFailed : kRunSucceeded;
}

} // namespace vl
