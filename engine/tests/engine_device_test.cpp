// Engines on a real device (lavapipe, the software adapter here) with
// off-screen views, the validation layer on where it is installed: every
// test ends with zero validation messages.

#include "engine/engine.h"

#include "core/log.h"
#include "core/tests/test_folder.h"
#include "core/text.h"
#include "render/renderer.h"
#include "render/tests/test_window.h"
#include "show/show_restart.h"
#include "show/tools/show_trace_log.h"
#include "sky/night_sky.h"

#include <gtest/gtest.h>

#include <memory>

namespace vl {
namespace {

constexpr double kFrame = 1.0 / 60.0;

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

    void TearDown() override {
        engine.reset();
        if (instance != nullptr) {
            EXPECT_EQ(instance->validationMessages.load(), 0u) << log();
        }
        closeLogFile();
    }

    bool start(uint64_t seed = 7, int scenario = 0) {
        engine = std::make_unique<Engine>();
        const bool ok = engine->initialize(settings, {view}, seed, scenario, options, &error);
        if (engine->renderer) {
            instance = engine->renderer->instance;
        }
        return ok;
    }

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
    std::shared_ptr<GpuInstance> instance;
    std::wstring error;
};

TEST_F(EngineDeviceTest, OffscreenEngineRunsTheSeededShowOnTheCpuPool) {
    options.fixedWorkload = true; // no measured feedback, so a plain director replays the show
    ASSERT_TRUE(start(7, 0)) << toNarrow(error);
    Engine& e = *engine;
    EXPECT_EQ(e.simMode, 3); // the software adapter simulates on the CPU
    EXPECT_EQ(e.cpuShare, 1.0f);
    ASSERT_NE(e.cpuPool, nullptr);
    EXPECT_EQ(e.cpuPool->sparkCapacity(), e.budget.capacity);
    EXPECT_EQ(e.budget.particles, 150000u);
    EXPECT_EQ(e.budget.fireworks, 30u);
    EXPECT_EQ(e.budget.renderScale, 0.5f);
    EXPECT_EQ(e.show.particleBudget, 150000u);
    EXPECT_EQ(e.show.maxFireworks, 30);
    EXPECT_EQ(e.scenarioHash, scenarioHashFor(7));
    ASSERT_EQ(e.outputIndex.size(), 1u);
    EXPECT_FALSE(e.renderer->outputs[e.outputIndex[0]].hasWindow);
    EXPECT_NE(log().find(formatNarrow("engine: 1 view(s), budget 150000 particles (capacity %u), 30 fireworks, "
                                      "scenario show",
                                      e.budget.capacity)),
              std::string::npos);

    ShowDirector reference;
    restartShow(reference, e.settings, e.layout, e.budget, 0, 7);
    applyShowBudget(reference, e.budget);
    ShowTrace trace;

    uint32_t peakParticles = 0;
    const int kFrames = 360;
    for (int frame = 0; frame < kFrames; ++frame) {
        ASSERT_TRUE(e.renderFrame(kFrame)) << frame;
        traceShow(reference, 1, kFrame, trace);
        ASSERT_EQ(e.stats.show.launchCount, reference.launchCount) << frame;
        ASSERT_EQ(e.stats.show.burstCount, reference.burstCount) << frame;
        EXPECT_EQ(e.stats.cpuParticles, e.cpuPool->columnCount() + e.cpuPool->effectSparks().size());
        peakParticles = std::max(peakParticles, e.stats.cpuParticles);
    }
    uint64_t sparksRequested = 0;
    for (const PhaseTrace& phase : trace.phases) {
        sparksRequested += phase.sparks;
    }
    EXPECT_GT(e.stats.show.launchCount, 0u);
    EXPECT_GT(e.stats.show.burstCount, 0u);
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
    EXPECT_EQ(e.cpuSparks.size(), e.stats.cpuParticles);
    EXPECT_TRUE(e.show.emission.sparkRequests.empty());
}

TEST_F(EngineDeviceTest, MeasurementsArriveFromTheThirdFrameAndFeedTheShow) {
    ASSERT_TRUE(start()) << toNarrow(error);
    Engine& e = *engine;
    for (int frame = 1; frame <= 4; ++frame) {
        ASSERT_TRUE(e.renderFrame(kFrame));
        EXPECT_EQ(e.stats.gpu.valid, frame >= 3) << frame;
        if (frame < 3) {
            EXPECT_EQ(e.stats.gpu.totalMs, 0.0) << frame;
        }
    }
    ASSERT_TRUE(e.renderFrame(kFrame));
    EXPECT_TRUE(e.show.measuredValid);
    EXPECT_GT(e.stats.gpu.totalMs, 0.0); // the frame's two ends are always written
}

TEST_F(EngineDeviceTest, GpuAndHybridModesSimulateTheirShareOnTheGpu) {
    struct Case {
        int32_t simMode;
        float share;
    };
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
        for (int frame = 0; frame < 1200 && afterBurst < 60; ++frame) {
            ASSERT_TRUE(e.renderFrame(kFrame)) << frame;
            peakGpu = std::max(peakGpu, e.stats.gpu.aliveSparks);
            peakCpu = std::max(peakCpu, e.stats.cpuParticles);
            afterBurst += e.stats.show.burstCount > 0 ? 1 : 0;
        }
        EXPECT_GT(e.stats.show.burstCount, 0u) << c.simMode;
        EXPECT_GT(peakGpu, 0u) << c.simMode;
        EXPECT_EQ(peakCpu > 0, c.simMode == 2) << c.simMode;
        EXPECT_TRUE(e.show.measuredValid);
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
    EXPECT_NEAR(e.skyElapsed, 1.0, 1e-9);
    EXPECT_EQ(e.skyOverlays.size(), e.layout.views.size());
    EXPECT_FALSE(e.skyOverlays[0].empty());
}

TEST_F(EngineDeviceTest, BudgetOptionsAndSoftwareRendering) {
    settings.GpuAcceleration = 0;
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
    asked.capacity = 5;
    e.setBudget(asked);
    EXPECT_EQ(e.budget.particles, 10000u);
    EXPECT_EQ(e.budget.capacity, 975000u);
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
    const uint64_t launches = e.show.launchCount;
    const double time = e.show.time;
    e.renderer->checkResult(VK_ERROR_DEVICE_LOST, L"Present");
    EXPECT_FALSE(e.renderFrame(kFrame));
    EXPECT_FALSE(e.renderFrame(kFrame));
    EXPECT_EQ(e.show.time, time); // nothing advanced
    EXPECT_EQ(e.show.launchCount, launches);
    EXPECT_NE(log().find("renderer: device lost during Present: the graphics device was lost "
                         "(VK_ERROR_DEVICE_LOST)"),
              std::string::npos);
}

// Frames until the show has burst something and the sparks have spread.
void runUntilBursts(Engine& e) {
    for (int frame = 0; frame < 900 && e.stats.show.burstCount == 0; ++frame) {
        ASSERT_TRUE(e.renderFrame(kFrame));
    }
    ASSERT_GT(e.stats.show.burstCount, 0u);
    for (int frame = 0; frame < 20; ++frame) {
        ASSERT_TRUE(e.renderFrame(kFrame));
    }
}

TEST_F(EngineDeviceTest, CapturedFrameShowsTheFireworksOnABlackSky) {
    settings.Background = 0; // no sky: every lit pixel is fireworks
    settings.FxSmoke = 0;
    ASSERT_TRUE(start(5, 0)) << toNarrow(error);
    Engine& e = *engine;
    ASSERT_TRUE(e.renderFrame(kFrame));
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
    auto litPixels = [](const std::vector<uint8_t>& pixels) {
        size_t lit = 0;
        for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
            lit += (pixels[i] > 40 || pixels[i + 1] > 40 || pixels[i + 2] > 40) ? 1 : 0;
        }
        return lit;
    };
    EXPECT_EQ(litPixels(before), 0u);
    EXPECT_GT(litPixels(after), 20u);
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
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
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
    e.screenshotView = 3;                 // no such view
    ASSERT_TRUE(e.renderFrame(kFrame));
    EXPECT_FALSE(e.saveScreenshot(path));
    EXPECT_EQ(e.screenshotView, -1);
    EXPECT_FALSE(test::exists(path));
}

TEST_F(EngineDeviceTest, UnknownScenarioIsNamedAsUnknownInTheLog) {
    ASSERT_TRUE(start(1, 14)) << toNarrow(error);
    EXPECT_EQ(engine->scenarioHash, 30u);
    EXPECT_NE(log().find("fireworks, scenario ?"), std::string::npos);
}

#ifndef _WIN32
TEST_F(EngineDeviceTest, WindowViewWithoutWindowSurfacesFailsWithTheSwapChainText) {
    view.window = test::createTestWindow(64, 64);
    EXPECT_FALSE(start());
    EXPECT_EQ(error, L"Could not create the swap chain.");
}
#else
TEST_F(EngineDeviceTest, WindowViewPresentsFrames) {
    void* window = test::createTestWindow(160, 120);
    ASSERT_NE(window, nullptr);
    view.window = window;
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
