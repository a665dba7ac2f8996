// Engines on a real device (lavapipe, the software adapter here) with
// off-screen views, the validation layer on where it is installed: every
// test ends with zero validation messages.

#include "engine/engine.h"

#include "audio/audio_engine.h"
#include "audio/audio_engine_impl.h"
#include "core/log.h"
#include "core/tests/test_folder.h"
#include "core/text.h"
#include "core/worker_pool.h"
#include "render/renderer.h"
#include "render/tests/test_window.h"
#include "show/show_restart.h"
#include "show/tools/show_trace_log.h"
#include "sky/night_sky.h"

#include <gtest/gtest.h>

#include <memory>

namespace vl {
namespace {

// Sixty steps make one second of show time; the frame counts below rely on it.
constexpr double kFrame = 1.0 / 60.0;

// Prepares a log, a preset and one view without a window, but leaves start() to the test, which
// can change settings, options and view first. The checks at the end live in TearDown, so each
// test gets them without asking.
class EngineDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        openLogFile(folder.file(L"log.txt"));
        settings.Quality = 1; // a fixed preset: no stored calibration is consulted
        options.debugLayer = true;
        view.width = 320;
        view.height = 180;
        view.primary = true;
    }

    // The engine goes first so that messages raised while it is destroyed are counted too. The log
    // is closed last because log() reopens it. `instance` stays null when no renderer came into
    // being.
    void TearDown() override {
        engine.reset();
        if (instance != nullptr) {
            EXPECT_EQ(instance->validationMessages.load(), 0u) << log();
        }
        closeLogFile();
    }

    // May be called again in the same test: the assignment destroys the previous engine before the
    // new one is initialized. The instance is picked up even when initialization fails, as long as
    // a renderer exists. The order is seed, then scenario.
    bool start(uint64_t seed = 7, int scenario = 0) {
        engine = std::make_unique<Engine>();
        const bool ok = engine->initialize(settings, {view}, seed, scenario, options, &error);
        if (engine->renderer) {
            instance = engine->renderer->instance;
        }
        return ok;
    }

    // The file is closed while it is read and opened again afterwards, so the engine can go on
    // logging.
    std::string log() {
        closeLogFile();
        std::string text = test::readRaw(folder.file(L"log.txt"));
        openLogFile(folder.file(L"log.txt"));
        return text;
    }

    test::TestFolder folder;
    Settings settings;
    RunOptions options;
    EngineView view;
    std::unique_ptr<Engine> engine;
    // Shares ownership with the renderer, which keeps the message counter readable after the
    // engine is gone.
    std::shared_ptr<GpuInstance> instance;
    std::wstring error;
};

// Runs a second director beside the engine with the same seed, settings and frame steps, and
// expects equal counts after every frame.
TEST_F(EngineDeviceTest, OffscreenEngineRunsTheSeededShowOnTheCpuPool) {
    options.fixedWorkload = true; // no measured feedback, so a plain director replays the show
    options.workerPool = &workerPool(settings);
    ASSERT_TRUE(start(7, 0)) << toNarrow(error);
    Engine& e = *engine;
    EXPECT_EQ(e.simMode, 3); // the software adapter simulates on the CPU
    EXPECT_EQ(e.cpuShare, 1.0f);
    ASSERT_NE(e.cpuPool, nullptr);
    // The pool has to hold as many sparks as the budget's capacity, since in this mode no spark
    // goes to the GPU.
    EXPECT_EQ(e.cpuPool->sparkCapacity(), e.budget.capacity);
    EXPECT_EQ(e.budget.particles, 150000u);
    EXPECT_EQ(e.budget.fireworks, 30u);
    EXPECT_EQ(e.budget.renderScale, 0.5f);
    EXPECT_EQ(e.show.particleBudget, 150000u);
    EXPECT_EQ(e.show.maxFireworks, 30);
    EXPECT_EQ(e.scenarioHash, scenarioHashFor(7));
    ASSERT_EQ(e.outputIndex.size(), 1u);
    EXPECT_FALSE(e.renderer->outputs[e.outputIndex[0]].hasWindow);
    EXPECT_NE(
        log().find(formatNarrow("engine: 1 view(s), budget 150000 particles (capacity %u), 30 fireworks, "
                                "scenario show",
                                e.budget.capacity)),
        std::string::npos);

    // The reference takes the engine's own settings, layout and budget, so it can only be set up
    // after start(). Here the scenario comes before the seed: 0, then 7.
    ShowDirector reference;
    restartShow(reference, e.settings, e.layout, e.budget, 0, 7);
    applyShowBudget(reference, e.budget);
    ShowTrace trace;

    uint32_t peakParticles = 0;
    // Six seconds of show, long enough for launches and bursts.
    const int kFrames = 360;
    for (int frame = 0; frame < kFrames; ++frame) {
        // Both sides advance by the same step before they are compared. The assertions stop at the
        // first frame that differs, which is the useful one to know.
        ASSERT_TRUE(e.renderFrame(kFrame)) << frame;
        traceShow(reference, 1, kFrame, trace);
        ASSERT_EQ(e.stats.show.launchCount, reference.launchCount) << frame;
        ASSERT_EQ(e.stats.show.burstCount, reference.burstCount) << frame;
        EXPECT_EQ(e.stats.cpuParticles, e.cpuPool->columnCount() + e.cpuPool->effectSparks().size());
        // The peak is kept because the last frame may fall in a lull with few sparks alive.
        peakParticles = std::max(peakParticles, e.stats.cpuParticles);
    }
    uint64_t sparksRequested = 0;
    for (const PhaseTrace& phase : trace.phases) {
        sparksRequested += phase.sparks;
    }
    EXPECT_GT(e.stats.show.launchCount, 0u);
    EXPECT_GT(e.stats.show.burstCount, 0u);
    // Guards against an empty run, in which two idle directors would agree on everything.
    ASSERT_GT(sparksRequested, 0u);
    EXPECT_GT(peakParticles, 0u);
    // Every spark the show asked for is alive, dead or dropped; effects add children.
    EXPECT_FALSE(e.show.measuredValid);
    EXPECT_EQ(e.stats.outputCount, 1u);
    EXPECT_EQ(e.stats.width, 320);
    EXPECT_EQ(e.stats.height, 180);
    EXPECT_EQ(e.stats.simMode, 3);
    EXPECT_EQ(e.stats.cpuShare, 1.0f);
    EXPECT_GT(e.stats.frameMs, 0.0);
    EXPECT_EQ(e.stats.appliedBudget.particles, e.budget.particles);
    // The compacted draw list must hold exactly the particles that the statistics report.
    EXPECT_EQ(e.cpuSparks.size(), e.stats.cpuParticles);
    EXPECT_TRUE(e.show.emission.sparkRequests.empty());
}

TEST_F(EngineDeviceTest, MeasurementsArriveFromTheThirdFrameAndFeedTheShow) {
    ASSERT_TRUE(start()) << toNarrow(error);
    Engine& e = *engine;
    // Frames count from 1: the first two have no GPU times yet, the third is the first that does.
    for (int frame = 1; frame <= 4; ++frame) {
        ASSERT_TRUE(e.renderFrame(kFrame));
        EXPECT_EQ(e.stats.gpu.valid, frame >= 3) << frame;
        if (frame < 3) {
            EXPECT_EQ(e.stats.gpu.totalMs, 0.0) << frame;
        }
    }
    // One more frame, so that the show has had the chance to take over a measurement that arrived
    // earlier.
    ASSERT_TRUE(e.renderFrame(kFrame));
    EXPECT_TRUE(e.show.measuredValid);
    EXPECT_GT(e.stats.gpu.totalMs, 0.0); // the last timed frame's
}

TEST_F(EngineDeviceTest, GpuAndHybridModesSimulateTheirShareOnTheGpu) {
    struct Case {
        int32_t simMode;
        float share;
    };
    // Mode 1 has no CPU pool at all; mode 2 starts with a quarter of the spark slots on the CPU.
    for (const Case c : {Case{1, 0.0f}, Case{2, 0.25f}}) {
        settings.SimMode = c.simMode;
        ASSERT_TRUE(start(11, 0)) << toNarrow(error);
        Engine& e = *engine;
        EXPECT_EQ(e.simMode, c.simMode);
        EXPECT_EQ(e.cpuShare, c.share);
        EXPECT_EQ(e.cpuPool != nullptr, c.simMode != 1);
        uint32_t peakGpu = 0;
        uint32_t peakCpu = 0;
        // Until a second of frames after the first burst.
        int afterBurst = 0;
        // Waits up to 20 seconds for a burst. `afterBurst` only counts once there has been one, so
        // the loop normally ends 60 frames into it; if none comes, the check on burstCount below
        // fails.
        for (int frame = 0; frame < 1200 && afterBurst < 60; ++frame) {
            ASSERT_TRUE(e.renderFrame(kFrame)) << frame;
            // Peaks are compared because the count at any one frame may be zero between bursts.
            peakGpu = std::max(peakGpu, e.stats.gpu.aliveSparks);
            peakCpu = std::max(peakCpu, e.stats.cpuParticles);
            afterBurst += e.stats.show.burstCount > 0 ? 1 : 0;
        }
        EXPECT_GT(e.stats.show.burstCount, 0u) << c.simMode;
        EXPECT_GT(peakGpu, 0u) << c.simMode;
        EXPECT_EQ(peakCpu > 0, c.simMode == 2) << c.simMode;
        EXPECT_TRUE(e.show.measuredValid);
        // Destroyed inside the loop so that messages from its teardown are charged to this mode;
        // TearDown would only see the last instance.
        engine.reset();
        EXPECT_EQ(instance->validationMessages.load(), 0u) << log();
    }
}

TEST_F(EngineDeviceTest, FixedSkyTimeAdvancesByFrameSteps) {
    options.fixedSkyTime = 1.7e9;
    ASSERT_TRUE(start()) << toNarrow(error);
    Engine& e = *engine;
    if (!e.sky) {
        GTEST_SKIP() << "no star catalogue in this build";
    }
    for (int frame = 0; frame < 60; ++frame) {
        ASSERT_TRUE(e.renderFrame(kFrame));
    }
    // Sixty additions of 1/60 may miss 1.0 by rounding, hence the small tolerance.
    EXPECT_NEAR(e.skyElapsed, 1.0, 1e-9);
    // There is one overlay list for each view of the layout.
    EXPECT_EQ(e.skyOverlays.size(), e.layout.views.size());
    EXPECT_FALSE(e.skyOverlays[0].empty());
}

TEST_F(EngineDeviceTest, BudgetOptionsAndSoftwareRendering) {
    settings.GpuAcceleration = 0;
    // The override is far above the preset's 150000, so the capacity has to grow with it.
    options.particlesOverride = 650000;
    ASSERT_TRUE(start()) << toNarrow(error);
    Engine& e = *engine;
    EXPECT_EQ(e.simMode, 3);
    EXPECT_EQ(e.budget.renderScale, 0.5f);
    EXPECT_EQ(e.budget.particles, 650000u);
    EXPECT_EQ(e.budget.capacity, 975000u); // raised to 1.5 times the override
    EXPECT_EQ(e.renderer->desc.sparkCapacity, 975000u);
    EXPECT_EQ(e.show.particleBudget, 650000u);

    EngineBudget asked = e.budget;
    asked.particles = 10000;
    asked.fireworks = 3;
    // An absurd capacity shows that setBudget ignores this field: the buffers are already
    // allocated and 975000 stays.
    asked.capacity = 5;
    e.setBudget(asked);
    EXPECT_EQ(e.budget.particles, 10000u);
    EXPECT_EQ(e.budget.capacity, 975000u);
    // The engine keeps the 10000 and 3 it was asked for, while the show plans with its floors of
    // 20000 and 4.
    EXPECT_EQ(e.show.particleBudget, 20000u);
    EXPECT_EQ(e.show.maxFireworks, 4);
    EXPECT_EQ(e.stats.appliedBudget.fireworks, 3u);
    asked.particles = 2000000;
    e.setBudget(asked);
    EXPECT_EQ(e.budget.particles, 650000u); // two thirds of the capacity
}

TEST_F(EngineDeviceTest, LostDeviceEndsEveryFrame) {
    ASSERT_TRUE(start()) << toNarrow(error);
    Engine& e = *engine;
    ASSERT_TRUE(e.renderFrame(kFrame));
    // Taken after one good frame, so the values below can only stay equal if the failed frames
    // leave the show alone.
    const uint64_t launches = e.show.launchCount;
    const double time = e.show.time;
    // The error code is handed to the renderer directly; the device itself is still working.
    e.renderer->checkResult(VK_ERROR_DEVICE_LOST, L"Present");
    EXPECT_FALSE(e.renderFrame(kFrame));
    // A second call shows that the loss is remembered and not reported just once.
    EXPECT_FALSE(e.renderFrame(kFrame));
    EXPECT_EQ(e.show.time, time); // nothing advanced
    EXPECT_EQ(e.show.launchCount, launches);
    EXPECT_NE(log().find("renderer: device lost during Present: the graphics device was lost "
                         "(VK_ERROR_DEVICE_LOST)"),
              std::string::npos);
}

// Frames until the show has burst something and the sparks have spread.
void runUntilBursts(Engine& e) {
    // Gives the show 15 seconds to burst. The assertions only leave this helper, not the test that
    // called it, so callers check for sparks or lit pixels themselves.
    for (int frame = 0; frame < 900 && e.stats.show.burstCount == 0; ++frame) {
        ASSERT_TRUE(e.renderFrame(kFrame));
    }
    ASSERT_GT(e.stats.show.burstCount, 0u);
    for (int frame = 0; frame < 20; ++frame) {
        ASSERT_TRUE(e.renderFrame(kFrame));
    }
}

size_t litPixels(const std::vector<uint8_t>& pixels) {
    size_t lit = 0;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        // A pixel counts as lit when one colour channel is above 40 of 255; alpha is ignored. The
        // threshold keeps faint noise out of the count.
        lit += (pixels[i] > 40 || pixels[i + 1] > 40 || pixels[i + 2] > 40) ? 1 : 0;
    }
    return lit;
}

TEST_F(EngineDeviceTest, CompassStripAndTextPanelAreDrawnOverTheView) {
    settings.Background = 0;
    settings.Compass = 1;
    ASSERT_TRUE(start(5, 0)) << toNarrow(error);
    Engine& e = *engine;
    if (e.renderer->fontAtlas.resource == VK_NULL_HANDLE) {
        GTEST_SKIP() << "no font atlas, so no overlay, without a glyph rasterizer";
    }
    // The view has to be named before the frame is rendered, as the capture is made while drawing
    // it.
    e.screenshotView = 0;
    // With no background and nothing launched yet, the compass strip is the only thing that can
    // light pixels.
    ASSERT_TRUE(e.renderFrame(kFrame)); // long before the first launch
    std::vector<uint8_t> pixels;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(e.renderer->readScreenshot(pixels, width, height));
    EXPECT_GT(litPixels(pixels), 50u);

    // The text panel instead: glyphs only inside the panel on the first view.
    e.settings.Compass = 0;
    e.options.showOverlay = true;
    // The longer line has 10 characters and there are 2 lines; the box size below is worked out
    // from these numbers.
    e.overlayLines = {L"PANEL TEXT", L"2"};
    e.screenshotView = 0;
    ASSERT_TRUE(e.renderFrame(kFrame));
    ASSERT_TRUE(e.renderer->readScreenshot(pixels, width, height));
    // The same sums as in appendTextPanel, so a change to its margins has to be made here too.
    // With 8 x 16 cells the box ends at 114 and 64.
    const float right = 34.0f + 10 * e.fontGrid().cellWidth;
    const float bottom = 32.0f + 2 * e.fontGrid().cellHeight;
    size_t inside = 0, outside = 0;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            const bool lit = p[0] > 40 || p[1] > 40 || p[2] > 40;
            const bool inPanel = x >= 14 && x < right && y >= 16 && y < bottom;
            (inPanel ? inside : outside) += lit ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 20u);
    // One lit pixel outside would mean a misplaced glyph or a compass strip that is still drawn.
    EXPECT_EQ(outside, 0u);
}

TEST_F(EngineDeviceTest, CapturedFrameShowsTheFireworksOnABlackSky) {
    settings.Background = 0; // no sky: every lit pixel is fireworks
    settings.FxSmoke = 0;
    ASSERT_TRUE(start(5, 0)) << toNarrow(error);
    Engine& e = *engine;
    ASSERT_TRUE(e.renderFrame(kFrame));
    // This capture is the control: it must be fully dark, or the lit pixels counted later would
    // prove nothing.
    e.screenshotView = 0;
    ASSERT_TRUE(e.renderFrame(kFrame));
    std::vector<uint8_t> before;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(e.renderer->readScreenshot(before, width, height));
    runUntilBursts(e);
    e.screenshotView = 0;
    ASSERT_TRUE(e.renderFrame(kFrame));
    std::vector<uint8_t> after;
    ASSERT_TRUE(e.renderer->readScreenshot(after, width, height));
    ASSERT_EQ(width, 320u);
    ASSERT_EQ(height, 180u);
    EXPECT_EQ(litPixels(before), 0u);
    EXPECT_GT(litPixels(after), 20u);
}

// Renders a frame of its own, so an unpaused show moves on by one step with each call. The request
// is withdrawn afterwards, which keeps later frames from being captured.
std::vector<uint8_t> capturedPicture(Engine& e) {
    e.screenshotView = 0;
    EXPECT_TRUE(e.renderFrame(kFrame));
    std::vector<uint8_t> pixels;
    uint32_t width = 0, height = 0;
    EXPECT_TRUE(e.renderer->readScreenshot(pixels, width, height));
    e.screenshotView = -1;
    return pixels;
}

// The sum of the CPU pool's spark positions: changes when any spark moves.
double cpuSparkPositions(const Engine& e) {
    // Sparks that stand still give exactly the same sum, because they are added in the same order
    // each time; an empty list gives 0.
    double sum = 0;
    for (const Particle& p : e.cpuSparks) {
        sum += p.position[0] + p.position[1] + p.position[2];
    }
    return sum;
}

// Paused, nothing in the picture moves or burns out, on the processor's
// simulation and on the GPU's, with the afterglow on; un-paused, the show
// goes on from where it stood.
TEST_F(EngineDeviceTest, PauseFreezesSparksSmokeAndTheAfterglow) {
    settings.Background = 0; // the sky keeps its clock; leave it out of the picture
    settings.LongExposure = 60;
    for (const int32_t simMode : {3, 1}) {
        settings.SimMode = simMode;
        ASSERT_TRUE(start(5, 7)) << toNarrow(error); // one chrysanthemum
        Engine& e = *engine;
        runUntilBursts(e);
        // Another half second, so that the afterglow has something to show.
        for (int frame = 0; frame < 30; ++frame) {
            ASSERT_TRUE(e.renderFrame(kFrame));
        }
        e.show.paused = true;
        for (int frame = 0; frame < 3; ++frame) { // the GPU's counts arrive two frames late
            ASSERT_TRUE(e.renderFrame(kFrame));
        }
        // The reference values are read only after the late counts have settled; read earlier,
        // they would differ from the frames that follow.
        const uint32_t sparks = liveSparks(e.stats);
        const uint32_t smoke = liveSmoke(e.stats);
        const double time = e.show.time;
        const double positions = cpuSparkPositions(e);
        // The show is paused, so the frame rendered for this capture does not advance it.
        const std::vector<uint8_t> first = capturedPicture(e);
        ASSERT_GT(sparks, 1000u) << simMode;
        ASSERT_GT(litPixels(first), 20u) << simMode;
        // These frames would move the show by a full second if it were running.
        for (int frame = 0; frame < 60; ++frame) {
            ASSERT_TRUE(e.renderFrame(kFrame));
            ASSERT_EQ(liveSparks(e.stats), sparks) << simMode << " frame " << frame;
            ASSERT_EQ(liveSmoke(e.stats), smoke) << simMode << " frame " << frame;
        }
        EXPECT_EQ(e.show.time, time) << simMode;
        EXPECT_EQ(cpuSparkPositions(e), positions) << simMode;
        EXPECT_TRUE(capturedPicture(e) == first) << simMode; // the afterglow neither grows nor fades

        e.show.paused = false;
        for (int frame = 0; frame < 10; ++frame) {
            ASSERT_TRUE(e.renderFrame(kFrame));
        }
        // The tolerance of 0.01 s is less than one frame of 0.0167 s, so a frame too many or too
        // few is noticed.
        EXPECT_NEAR(e.show.time, time + 10 * kFrame, 0.01) << simMode;
        EXPECT_FALSE(capturedPicture(e) == first) << simMode;
        // In mode 1 the sparks live on the GPU and have no positions here to compare.
        if (simMode == 3) {
            EXPECT_NE(cpuSparkPositions(e), positions);
        }
        engine.reset();
        EXPECT_EQ(instance->validationMessages.load(), 0u) << log();
    }
}

// A fresh show on the same engine starts on an empty, dark sky, as a new
// engine would: the gallery and the capture set rely on it.
TEST_F(EngineDeviceTest, FreshShowLeavesNothingOfThePreviousShow) {
    settings.Background = 0;
    settings.LongExposure = 60;
    ASSERT_TRUE(start(5, 7)) << toNarrow(error);
    Engine& e = *engine;
    runUntilBursts(e);
    // There has to be a busy sky first, or nothing could be left over from it.
    ASSERT_GT(liveSparks(e.stats), 1000u);
    ASSERT_GT(litPixels(capturedPicture(e)), 20u);

    // The scenario is 13 and the seed 9, the reverse of the order start() takes them in.
    e.beginFreshShow(13, 9); // the gallery's first launch takes a while to rise
    // Read before another frame is rendered: the counts are cleared by the call itself.
    EXPECT_EQ(e.stats.cpuParticles, 0u);
    EXPECT_EQ(e.scenarioHash, scenarioHashFor(9));
    EXPECT_EQ(e.show.burstCount, 0u);
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(e.renderFrame(kFrame));
    }
    const uint32_t sparks = liveSparks(e.stats);
    const size_t lit = litPixels(capturedPicture(e));
    // Checked now because the next start() replaces `instance`, and TearDown would no longer see
    // this one.
    ASSERT_EQ(instance->validationMessages.load(), 0u) << log();

    // The same show on an engine of its own.
    ASSERT_TRUE(start(9, 13)) << toNarrow(error);
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(engine->renderFrame(kFrame));
    }
    const uint32_t newSparks = liveSparks(engine->stats);
    const size_t newLit = litPixels(capturedPicture(*engine));
    // The spark counts must match exactly, while the lit pixels may differ by 2 plus a tenth: for
    // 50 pixels, by up to 7.
    EXPECT_EQ(sparks, newSparks); // the new shell's rising tail, and nothing of the chrysanthemum
    EXPECT_NEAR(static_cast<double>(lit), static_cast<double>(newLit),
                2.0 + 0.1 * static_cast<double>(newLit));
}

TEST_F(EngineDeviceTest, BurstSoundsReachTheAudioEngine) {
    std::unique_ptr<AudioEngine> audio = createAudioEngine();
    if (!audio->start(AudioSettings{})) {
        GTEST_SKIP() << "no sound output here";
    }
    // The engine gets a plain pointer, so the audio engine has to outlive it; that is why the
    // engine is reset before the sound is stopped.
    options.audio = audio.get();
    ASSERT_TRUE(start(5, 0)) << toNarrow(error);
    runUntilBursts(*engine);
    AudioEngine::Impl& sound = audio->impl();
    size_t queued = 0;
    {
        // The queue is shared with the audio side, so its size is read under its lock.
        std::lock_guard<std::mutex> lock(sound.queueMutex);
        queued = sound.pending.size();
    }
    // By now a sound may have moved on from the queue, so every place it can have reached is added
    // up.
    EXPECT_GT(queued + sound.work.size() + sound.scheduled.size() + sound.voiceSerial, 0u);
    engine.reset();
    audio->stop();
}

TEST_F(EngineDeviceTest, ScreenshotIsWrittenOnceForOneCapturedFrame) {
    ASSERT_TRUE(start()) << toNarrow(error);
    Engine& e = *engine;
    e.screenshotView = 0;
    ASSERT_TRUE(e.renderFrame(kFrame));
    const std::wstring path = folder.file(L"shot.png");
    ASSERT_TRUE(e.saveScreenshot(path));
    EXPECT_EQ(e.screenshotView, -1);
    const std::string bytes = test::readRaw(path);
    // Width and height end at byte 24: 8 bytes of signature, 4 of length, 4 of type, then 4 for
    // each size.
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    // Sizes are big-endian, so byte 19 is the low byte of the width, 0x40 = 64, and byte 23 that
    // of the height.
    EXPECT_EQ(static_cast<uint8_t>(bytes[19]), 64u); // width 320 = 0x140
    EXPECT_EQ(static_cast<uint8_t>(bytes[23]), 180u);
    EXPECT_FALSE(e.saveScreenshot(folder.file(L"again.png"))); // the capture is consumed
    EXPECT_FALSE(test::exists(folder.file(L"again.png")));
}

TEST_F(EngineDeviceTest, ScreenshotWithoutADrawnCaptureFailsAndClearsTheRequest) {
    ASSERT_TRUE(start()) << toNarrow(error);
    Engine& e = *engine;
    const std::wstring path = folder.file(L"shot.png");
    EXPECT_FALSE(e.saveScreenshot(path)); // nothing captured
    // A view index out of range must neither fail the frame nor leave a capture behind, and the
    // failed save still resets the request to -1.
    e.screenshotView = 3;                 // no such view
    ASSERT_TRUE(e.renderFrame(kFrame));
    EXPECT_FALSE(e.saveScreenshot(path));
    EXPECT_EQ(e.screenshotView, -1);
    EXPECT_FALSE(test::exists(path));
}

TEST_F(EngineDeviceTest, UnknownScenarioIsNamedAsUnknownInTheLog) {
    // Seed 1 and scenario 14, a number without a name: the engine starts all the same and logs a
    // question mark in its place.
    ASSERT_TRUE(start(1, 14)) << toNarrow(error);
    EXPECT_EQ(engine->scenarioHash, 30u);
    EXPECT_NE(log().find("fireworks, scenario ?"), std::string::npos);
}

#ifndef _WIN32
TEST_F(EngineDeviceTest, WindowViewWithoutWindowSurfacesFailsWithTheSwapChainText) {
    view.window = test::createTestWindow(64, 64);
    // The view has a window handle but the platform offers no surface for it, so initialize() must
    // fail and leave this exact text in `error`.
    EXPECT_FALSE(start());
    EXPECT_EQ(error, L"Could not create the swap chain.");
}
#else
TEST_F(EngineDeviceTest, WindowViewPresentsFrames) {
    void* window = test::createTestWindow(160, 120);
    ASSERT_NE(window, nullptr);
    view.window = window;
    // The view takes the window's size in place of the fixture's 320 x 180.
    view.width = 160;
    view.height = 120;
    options.presentSync = false;
    ASSERT_TRUE(start()) << toNarrow(error);
    EXPECT_TRUE(engine->renderer->outputs[engine->outputIndex[0]].hasWindow);
    for (int frame = 0; frame < 5; ++frame) {
        ASSERT_TRUE(engine->renderFrame(kFrame)) << frame;
    }
    engine.reset(); // the outputs go before the window
    test::destroyTestWindow(window);
}
#endif

} // namespace
} // namespace vl
