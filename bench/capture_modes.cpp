/*
 * Renders firework shows offscreen in fixed time steps, saves chosen frames as pictures and prints
 * reports about them. runCapture makes one picture on an engine of its own. runCaptureSet makes
 * either a showreel, taken from one continuous show, or a set of pictures that share an engine and
 * begin a fresh show each. A frame is saved the same way throughout: set screenshotView, call
 * renderFrame, then call saveScreenshot. Failures travel up as text or as a count, and the two run
 * functions turn them into an exit code.
 */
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
#include "render/renderer.h"
#include "settings/firework_types.h"
#include "sky/night_sky.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>

namespace vl {
namespace {

// Multiplying an angle in radians by this gives degrees.
constexpr double kDegrees = 180.0 / std::numbers::pi;

// Describes the one display that the engine is told it draws for. Callers fill it by position, so
// the order of the members matters.
struct OffscreenView {
    int32_t width = 0;
    int32_t height = 0;
    float physicalWidth = 0.0f; // millimetres; 0 = manual field of view
    bool hdr = false;
    float sdrWhiteNits = 80.0f;
};

// Holds the choices of a run that do not concern the display; it too is filled by position, as in
// {warp, skyTime, true}.
struct OffscreenRun {
    bool forceWarp = false;
    double skyTime = 0.0;
    bool withPool = true;
};

// Returns an initialised engine or null. On null, error always holds a text, because a general
// message fills in when initialize gives none.
std::unique_ptr<Engine> createOffscreenEngine(const Settings& settings, const OffscreenView& output,
                                              const OffscreenRun& run, int32_t scenario, uint64_t seed,
                                              std::wstring& error) {
    EngineView view;
    view.width = output.width;
    view.height = output.height;
    view.primary = true;
    // A width of 600 mm over 2400 pixels gives 0.25 mm per pixel.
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
    // Cleared so that a message from an earlier attempt is not reported as the cause of this one.
    error.clear();
    if (!engine->initialize(settings, {view}, seed, scenario, options, &error)) {
        engine.reset();
        if (error.empty()) {
            error = L"The engine could not be initialised.";
        }
    }
    return engine;
}

constexpr float kNamedSetWhiteNits = 240.0f;
constexpr float kGalleryWhiteNits = 80.0f;

// The set's engine, made for the first picture and again only after its
// device was lost.
bool readyCaptureEngine(std::unique_ptr<Engine>& engine, const Settings& settings, int32_t width,
                        int32_t height, uint32_t seed, bool forceWarp, std::wstring& error) {
    if (engine && engine->renderer && !engine->renderer->deviceLost) {
        return true;
    }
    // The old engine is destroyed before its successor is created. Without this line it would live
    // until the assignment, and both would exist at the same time.
    engine.reset();
    engine = createCaptureEngine(settings, width, height, seed, forceWarp, error);
    return engine != nullptr;
}

void setError(std::wstring* errorText, const std::wstring& message) {
    if (errorText != nullptr) {
        *errorText = message;
    }
}

// Describes the first view only. Without a sky or a layout view, the fields concerned keep their
// defaults.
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
    // Rounded down rather than toward zero, so that times before 1970 fall in the right minute:
    // -0.5 becomes -1 and prints as 1969-12-31 23:59. A time of 90061.7 is one day plus 3661 s and
    // prints as 1970-01-02 01:01.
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
    // Indexed by slot - kMoon, so the names must keep the order of the body constants from kMoon
    // to kNeptune.
    static const char* const kBodyNames[] = {"Moon",    "Mercury", "Venus",  "Mars",
                                             "Jupiter", "Saturn",  "Uranus", "Neptune"};
    const ViewProjection projection = firstViewProjection(engine);
    for (int32_t slot = kMoon; slot <= kNeptune; ++slot) {
        const SkyBody& body = sky.bodies[static_cast<size_t>(slot)];
        double azimuth = 0.0;
        // horizonFrame turns the body's equatorial direction into a horizon one. The altitude is
        // the return value and the azimuth is written through the last argument, so azimuth is
        // usable only after this statement.
        const double altitude = vectorToAltAz(
            multiplyMatrix3(sky.horizonFrame, equatorialVector(body.rightAscension, body.declination)),
            azimuth);
        const BodyPlace place = placeBody(azimuth, altitude, projection);
        // For a body outside the view the line ends here; otherwise the newline comes with the
        // pixel position appended below.
        std::string line =
            formatNarrow("    %-8s az %6.1f alt %5.1f mag %5.1f%s", kBodyNames[slot - kMoon], azimuth,
                         altitude, body.magnitude, place.inView ? "" : "  (outside the view)\n");
        if (place.inView) {
            // Maps -1 to 1 onto the picture, with y pointing up and pixel rows counting down. At
            // 1920 x 1080, x = 0 and y = 0.5 give pixel 960, 270.
            line += formatNarrow("  -> pixel %.0f, %.0f\n", width * (place.x * 0.5 + 0.5),
                                 (1.0 - place.y) * 0.5 * height);
        }
        printOutput(line);
    }
}

// Reports from engine.stats, so call it right after the captured frame and before another one is
// rendered.
void printFrameReport(const Engine& engine, const std::wstring& path, int32_t scenario, double showTime) {
    const EngineFrameStats& stats = engine.stats;
    const GpuFrameStats& gpu = stats.gpu;
    printOutput(
        formatNarrow("%s: %s, t=%.2f s, %u sparks, %u smoke, GPU %.2f ms (sim %.2f, sparks %.2f, smoke %.2f, "
                     "post %.2f)\n",
                     toNarrow(path).c_str(), scenarioDisplayName(scenario), showTime, liveSparks(stats),
                     liveSmoke(stats), gpu.totalMs, gpu.simMs, gpu.sparksMs, gpu.smokeMs, gpu.postMs));
    // Left out when no particle ran on the CPU. cpuShare is a fraction, so 0.25 prints as 25%.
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
    // The horizontal extent is an angle in radians and only needs scaling. The vertical edges are
    // tangents, so atan is applied to each before subtracting: edges at 0 and 1 give 45 degrees.
    printOutput(formatNarrow("view: %.1f x %.1f degrees (%s)\n", 2.0 * view.hw * kDegrees,
                             (std::atan(view.tc + view.th) - std::atan(view.tc - view.th)) * kDegrees,
                             engine->layout.physical ? "true size" : "manual"));
    const int64_t interval = reelInterval(options.every);
    const double end = reelEndTime(options.time);
    int32_t picture = 0;
    // Frames before options.from and between pictures are rendered too, because the show advances
    // through renderFrame. Time is computed from the frame number, so rounding errors do not add
    // up over a long reel.
    for (int64_t frame = 0;; ++frame) {
        const double showTime = static_cast<double>(frame) * kCaptureStep;
        if (showTime >= end) {
            break;
        }
        const bool pictureFrame = isReelPictureFrame(frame, interval, showTime, options.from);
        if (pictureFrame) {
            // Set before renderFrame because the picture comes from the frame about to be
            // rendered.
            engine->screenshotView = 0;
        }
        if (!engine->renderFrame(kCaptureStep)) {
            printErrorText("device lost\n");
            return false;
        }
        if (pictureFrame) {
            const std::wstring path = appendPath(folder, reelFileName(picture));
            if (!engine->saveScreenshot(path)) {
                // A picture that cannot be written is counted and the reel goes on, whereas a lost
                // device ends it. The picture number advances in both outcomes of the save, so
                // later files keep their numbers.
                ++failures;
            }
            printOutput(reelPictureLine(path, showTime, engine->stats));
            ++picture;
        }
    }
    return true;
}

} // namespace

// Works on a new engine or one that has already made pictures, since the settings are replaced and
// a fresh show begins. False comes with a reason in error; on success error is not written.
bool captureOnEngine(Engine& engine, const Settings& settings, int32_t scenario, uint32_t seed, double time,
                     bool waitForBurst, const std::wstring& path, std::wstring& error) {
    engine.settings = settings;
    engine.beginFreshShow(scenario, seed);
    CaptureClock clock;
    clock.time = time;
    clock.waitForBurst = waitForBurst;
    for (;;) {
        // Decided before rendering, from the bursts of the frames so far, because screenshotView
        // has to be set first. The loop keeps no count of its own: clock decides both when to
        // capture and when to give up.
        const bool captureFrame = clock.isCaptureFrame(engine.show.burstCount);
        if (captureFrame) {
            engine.screenshotView = 0;
        }
        if (!engine.renderFrame(kCaptureStep)) {
            error = L"The GPU device was lost during the capture.";
            return false;
        }
        if (captureFrame) {
            if (!engine.saveScreenshot(path)) {
                error = L"Could not write " + path;
                return false;
            }
            const EngineView& view = engine.views.front();
            printSkyReport(engine, view.width, view.height);
            printFrameReport(engine, path, scenario, clock.showTime());
            return true;
        }
        // Ends a show that waits for a burst which never comes. The capture frame has already
        // returned above, so it cannot be mistaken for a timeout.
        if (clock.givenUp()) {
            error = L"The scene never produced a break.";
            return false;
        }
    }
}

bool captureGalleryPicture(Engine& engine, const Settings& settings, int32_t type, uint32_t seed,
                           const std::wstring& path, std::wstring& error) {
    engine.settings = settings;
    // Leaves only the wanted type enabled. The change is made in the engine's copy, so the
    // caller's settings still hold the full selection for the next picture.
    for (int32_t t = 0; t < kFireworkTypeCount; ++t) {
        engine.settings.types[static_cast<size_t>(t)].Enabled = t == type ? 1 : 0;
    }
    // Each type gets its own seed. Adding in 64 bits keeps a large seed from wrapping: 4294967295
    // with type 2 gives 4294967297.
    engine.beginFreshShow(0, static_cast<uint64_t>(seed) + static_cast<uint64_t>(type));
    engine.show.paused = false;
    engine.show.launchNow(type, galleryCalibre(type), 0.5f);
    const bool ground = isGroundEffectType(type);
    const double delay = galleryDelay(type);
    // A negative value means that no burst has been seen yet; the first one found is kept.
    double burst = -1.0;
    for (int64_t frame = 0;; ++frame) {
        const double showTime = static_cast<double>(frame) * kCaptureStep;
        // A ground effect counts as started once 0.05 s have passed, even if the show has counted
        // no burst.
        if (burst < 0.0 && (engine.show.burstCount > 0 || (ground && showTime > 0.05))) {
            burst = showTime;
        }
        // Stops one frame short, because the frame rendered after the loop is the one that reaches
        // the wanted moment. With a burst at 2.0 s and a delay of 0.5 s, the loop ends at the
        // first showTime within one step of 2.5 s. Past kGalleryShowLimit the picture is taken
        // even without a burst.
        if ((burst >= 0.0 && showTime + kCaptureStep >= burst + delay) || showTime > kGalleryShowLimit) {
            break;
        }
        if (!engine.renderFrame(kCaptureStep)) {
            error = L"The GPU device was lost during the capture.";
            return false;
        }
    }
    engine.screenshotView = 0;
    if (!engine.renderFrame(kCaptureStep)) {
        error = L"The GPU device was lost during the capture.";
        return false;
    }
    if (!engine.saveScreenshot(path)) {
        error = L"Could not write " + path;
        return false;
    }
    return true;
}

// Scenario 0 is only a starting point, as each picture begins its own show on this engine. The
// physical width of 0 selects the manual field of view.
std::unique_ptr<Engine> createCaptureEngine(const Settings& settings, int32_t width, int32_t height,
                                            uint32_t seed, bool forceWarp, std::wstring& error) {
    OffscreenView output{width, height, 0.0f, false, kNamedSetWhiteNits};
    return createOffscreenEngine(settings, output, {forceWarp, 0.0, true}, 0, seed, error);
}

bool captureScenario(const Settings& settings, int32_t scenario, uint32_t seed, int32_t width, int32_t height,
                     double time, bool waitForBurst, bool forceWarp, const std::wstring& path,
                     std::wstring* errorText, bool hdr, float physicalWidth, double skyTime) {
    OffscreenView output{width, height, physicalWidth, hdr, kNamedSetWhiteNits};
    std::wstring error;
    std::unique_ptr<Engine> engine =
        createOffscreenEngine(settings, output, {forceWarp, skyTime, true}, scenario, seed, error);
    // The test stops at a null engine, so captureOnEngine never receives one; in both cases error
    // already holds the reason.
    if (!engine || !captureOnEngine(*engine, settings, scenario, seed, time, waitForBurst, path, error)) {
        setError(errorText, error);
        return false;
    }
    return true;
}

int runCapture(const LaunchOptions& options) {
    Settings settings = loadBatchSettings(options);
    // Changes the loaded settings, so it has to run before captureScenario hands them to the
    // engine.
    parseSimMode(settings, options.simMode);
    const int32_t scenario = scenarioIndex(options.scenario);
    int32_t width = 0, height = 0;
    captureSize(options.width, options.height, width, height);
    std::wstring error;
    const double moment = captureMoment(scenario, options.timeGiven, options.time);
    if (!captureScenario(settings, scenario, captureSeed(options.seed), width, height, moment,
                         scenarioWaitsForBurst(scenario), options.warp, options.path, &error, options.hdr,
                         options.physicalWidth, options.skyTime)) {
        printErrorText("capture failed: " + toNarrow(error) + "\n");
        return kRunFailed;
    }
    return kRunSucceeded;
}

int runCaptureSet(const LaunchOptions& options) {
    const Settings settings = loadBatchSettings(options);
    // The path names a folder here, whereas runCapture uses it as the picture file itself.
    const std::wstring folder = options.path.empty() ? picturesFolder() : options.path;
    ensureDirectory(folder);
    int32_t width = 0, height = 0;
    captureSize(options.width, options.height, width, height);
    const uint32_t seed = captureSeed(options.seed);
    int32_t failures = 0;

    // A showreel replaces the named pictures, while "gallery" further down adds to them.
    if (options.scenario == L"showreel") {
        if (!runShowreel(settings, options, folder, width, height, seed, failures)) {
            return kRunFailed;
        }
        return failures > 0 ? kRunFailed : kRunSucceeded;
    }
    // One engine makes every picture, each on a fresh show, rather than a
    // device with all its programs per picture.
    std::unique_ptr<Engine> engine;
    // Reports and counts a failed picture so that the set can go on; a single failure is enough
    // for kRunFailed at the end.
    const auto pictureFailed = [&failures](const std::wstring& file, const std::wstring& error) {
        printErrorText(toNarrow(file) + " failed: " + toNarrow(error) + "\n");
        ++failures;
    };
    for (const NamedCapture& row : namedCaptureSet()) {
        std::wstring error;
        // A device lost during one picture is replaced here for the next one. The picture that was
        // lost is not tried again.
        if (!readyCaptureEngine(engine, settings, width, height, seed, options.warp, error)) {
            pictureFailed(row.file, error);
            continue;
        }
        engine->views.front().sdrWhiteNits = kNamedSetWhiteNits;
        if (!captureOnEngine(*engine, settings, row.scenario, seed, row.time, row.waitForBurst,
                             appendPath(folder, row.file), error)) {
            pictureFailed(row.file, error);
        }
    }
    if (options.scenario == L"gallery") {
        for (int32_t type = 0; type < kFireworkTypeCount; ++type) {
            const std::wstring file = galleryFileName(type);
            const std::wstring path = appendPath(folder, file);
            std::wstring error;
            // Normally this finds the engine left by the named pictures. An engine made anew
            // starts with kNamedSetWhiteNits, so the gallery's white level has to be set after
            // this call, and for each picture.
            if (!readyCaptureEngine(engine, settings, width, height, seed, options.warp, error)) {
                pictureFailed(file, error);
                continue;
            }
            engine->views.front().sdrWhiteNits = kGalleryWhiteNits;
            if (!captureGalleryPicture(*engine, settings, type, seed, path, error)) {
                pictureFailed(file, error);
                continue;
            }
            printOutput(toNarrow(path) + "\n");
        }
    }
    return failures > 0 ? kRunFailed : kRunSucceeded;
}

} // namespace vl
