// One frame of the show on every view: show and sky, the renderer's frame
// slot and readback, the particle simulation, the sound hand-off, every
// output's recording, submission and presentation, and the statistics.

#include "engine/engine.h"

#include "audio/audio_engine.h"
#include "render/renderer.h"
#include "sky/night_sky.h"
#include "sky/sky_compass.h"
#include "sky/sky_overlay.h"

#include <algorithm>
#include <cmath>

namespace vl {
namespace {

constexpr double kSkyOverlayInterval = 0.1; // sky seconds between overlay rebuilds

// The smoke target's pixel limit for a smoke scale: finer smoke may cover
// fewer pixels.
double smokePixelLimit(float smokeScale) {
    if (smokeScale >= 0.75f) {
        return 4000000.0;
    }
    if (smokeScale >= 0.5f) {
        return 1100000.0;
    }
    if (smokeScale >= 0.35f) {
        return 700000.0;
    }
    return 450000.0;
}

} // namespace

SimConstants Engine::simulationConstants(float dt) const {
    const uint32_t frame = renderer ? static_cast<uint32_t>(renderer->frameCounter) : 0;
    return makeSimConstants(settings, dt, show.time, show.wind, frame);
}

OutputParams Engine::outputParams(float dt) const {
    OutputParams params;
    params.renderScale = budget.renderScale;
    params.smokeScale = budget.smokeScale;
    if (!views.empty()) {
        const double pixels = static_cast<double>(views[0].width) * static_cast<double>(views[0].height);
        if (pixels > 0) {
            // The root turns a ratio of areas into a scale per axis. At 3840x2160 and smoke scale
            // 0.5 it is sqrt(1100000 / 8294400) = 0.36, which replaces 0.5; at 1920x1080 it is
            // 0.73 and 0.5 stays. The first view alone decides for all outputs.
            const double limited = std::sqrt(smokePixelLimit(params.smokeScale) / pixels);
            params.smokeScale = static_cast<float>(std::min<double>(limited, params.smokeScale));
        }
    }
    params.persistence = 0;
    // Settings too small to matter leave persistence at 0, and the test also keeps zero out of the
    // division below.
    if (settings.LongExposure * 0.0035 > 0.005) {
        // Exponential in dt, so two half steps multiply to the same factor as one whole step and
        // the afterglow does not depend on the frame rate. LongExposure 100 at 1/60 s gives
        // exp(-0.0476) = 0.95; a paused frame has dt 0 and gives exactly 1.
        params.persistence = static_cast<float>(std::exp(dt * (-285.71429 / settings.LongExposure)));
    }
    params.autoExposure = settings.AutoExposure != 0;
    params.exposureKey = 0.06f;
    params.glareThreshold = 0.6f + static_cast<float>(settings.Glare) * 0.0035f;
    params.smoke = settings.FxSmoke != 0 ? 1.0f : 0.0f;
    params.smokeLighting = settings.FxSmokeLighting != 0;
    params.dt = dt;
    return params;
}

ViewConstants Engine::viewConstants(const PanoramaView& view, int index, double showTime) const {
    ViewOutput output;
    // An index outside the views keeps the defaults of ViewOutput instead of failing.
    if (index >= 0 && static_cast<size_t>(index) < views.size()) {
        output.sdrWhiteNits = views[index].sdrWhiteNits;
        output.maxNits = views[index].maxNits;
    }
    // outputIndex maps a view to its renderer output. A negative or too large slot means there is
    // no output to ask, and the hdr default stays.
    if (renderer && index >= 0 && static_cast<size_t>(index) < outputIndex.size()) {
        const int32_t slot = outputIndex[index];
        if (slot >= 0 && static_cast<size_t>(slot) < renderer->outputs.size()) {
            output.hdr = renderer->outputs[slot].hdr;
        }
    }
    // The qualifier is required: inside the class the plain name finds this member and hides the
    // free function.
    return vl::viewConstants(settings, view, output, showTime, scenarioHash, show.flashLights, sky.get());
}

void Engine::updateSky(double dt) {
    if (!sky) {
        return;
    }
    // With a fixed start the sky adds up frame steps, which makes a run repeatable. Otherwise the
    // elapsed time is taken afresh from the wall clock, so slow or skipped frames cause no drift.
    if (options.fixedSkyTime > 0) {
        skyElapsed += dt;
    } else {
        skyElapsed = wallClockSeconds() - wallClockStart;
    }
    sky->update(skyStartTime + skyElapsed);
    const size_t viewCount = layout.views.size();
    // The sky itself moves on every frame, but its sprites and labels are reused for 0.1 sky
    // seconds. A negative skyOverlayTime or a changed number of views forces a rebuild at once.
    if (skyOverlayTime >= 0 && skyElapsed - skyOverlayTime < kSkyOverlayInterval &&
        skyOverlays.size() == viewCount) {
        return;
    }
    rebuildSkyOverlays();
}

void Engine::rebuildSkyOverlays() {
    const size_t viewCount = layout.views.size();
    skyOverlays.resize(viewCount);
    skyLabels.resize(viewCount);
    const FontGrid font = fontGrid();
    for (size_t i = 0; i < viewCount; ++i) {
        clearSkyLabels(skyLabels[i]);
        // A small run passes no label list, so its labels stay as empty as the clearing above left
        // them.
        buildSkyOverlay(*sky, layout.views[i], skyOverlays[i], options.smallRun ? nullptr : &skyLabels[i],
                        font.cellWidth, font.cellHeight);
    }
    skyOverlayTime = skyElapsed;
}

FontGrid Engine::fontGrid() const {
    FontGrid font;
    if (renderer) {
        font.cellWidth = static_cast<float>(renderer->fontCellWidth);
        font.cellHeight = static_cast<float>(renderer->fontCellHeight);
        // Both sizes must be known; otherwise the default atlas size is kept whole rather than
        // mixed with a zero.
        if (renderer->fontAtlasWidth > 0 && renderer->fontAtlasHeight > 0) {
            font.atlasWidth = static_cast<float>(renderer->fontAtlasWidth);
            font.atlasHeight = static_cast<float>(renderer->fontAtlasHeight);
        }
    }
    return font;
}

void Engine::buildOverlayQuads(const OverlayLists& lists, std::vector<OverlayQuad>& quads) const {
    appendOverlayQuads(lists, fontGrid(), quads);
}

void Engine::buildTextPanel(std::vector<OverlayQuad>& quads) const {
    // The panel sits on the first view and must fit inside it.
    const float width = views.empty() ? 0.0f : static_cast<float>(views[0].width);
    appendTextPanel(overlayLines, fontGrid(), width, quads);
}

void Engine::fillOverlayQuads(size_t view) {
    // One list serves all views in turn, so it must be filled and then recorded by recordOutput
    // before the next view clears it.
    overlayQuads_.clear();
    if (!options.smallRun) {
        if (sky && view < skyLabels.size()) {
            buildOverlayQuads(skyLabels[view], overlayQuads_);
        }
        if (settings.Compass != 0) {
            const FontGrid font = fontGrid();
            OverlayLists compass;
            addCompassStrip(layout.views[view], settings.ViewAzimuth, font.cellWidth, font.cellHeight,
                            compass);
            buildOverlayQuads(compass, overlayQuads_);
        }
    }
    if (view == 0 && options.showOverlay) {
        buildTextPanel(overlayQuads_);
    }
}

void Engine::recordViews(const OutputParams& params) {
    // The smaller count keeps i valid for both lists, which fillOverlayQuads and recordOutput
    // index without checks of their own.
    const size_t count = std::min(outputIndex.size(), layout.views.size());
    for (size_t i = 0; i < count; ++i) {
        fillOverlayQuads(i);
        const ViewConstants constants = viewConstants(layout.views[i], static_cast<int>(i), show.time);
        recordOutput(i, constants, params);
        const int32_t index = outputIndex[i];
        // Only a view with a real output can be captured. screenshotView is not reset here, so the
        // request repeats each frame until a screenshot is saved.
        if (screenshotView == static_cast<int32_t>(i) && index >= 0 &&
            static_cast<size_t>(index) < renderer->outputs.size()) {
            renderer->outputs[index].captureRequested = true;
            renderer->pendingScreenshotOutput = index;
        }
    }
}

bool Engine::renderFrame(double dt) {
    if (!renderer || renderer->deviceLost) {
        return false;
    }
    const double t0 = steadyMilliseconds();
    // These counts come from earlier frames: the GPU's are refreshed only after beginFrame below,
    // and the CPU's were left by the previous step. They must reach the show before it advances. A
    // fixed workload withholds them so that the measured load cannot steer the show.
    if (!options.fixedWorkload && gpuCounters_.valid) {
        show.measuredParticles = gpuCounters_.aliveSparks + stats.cpuParticles;
        show.measuredValid = true;
    }
    show.advance(dt);
    updateSky(dt);
    const double t1 = steadyMilliseconds();

    if (!renderer->beginFrame()) {
        return false; // the device is lost, or the frame's list could not be opened
    }
    // Must follow beginFrame, which brings in the readback this copies.
    readGpuMeasurements(*renderer, gpuCounters_, gpuTimings_);

    // While the show is paused no show time passes, so nothing in the picture
    // moves: sparks, smoke, afterglow and exposure all hold (the sky keeps its clock).
    const float frameDt = show.paused ? 0.0f : static_cast<float>(dt);
    dispatchSpawnRequests(show.emission, simulationConstants(frameDt));
    if (options.audio != nullptr) {
        handOverSoundEvents(*options.audio, show.emission.soundEvents, layout);
        scheduleSounds(*options.audio, show.time);
    }
    // Only now have both the simulation and the sound taken their share. Emptying earlier would
    // lose the sound events, and not emptying would spawn the same requests again next frame.
    emptyEmissionLists(show.emission);

    recordViews(outputParams(frameDt));
    const double t2 = steadyMilliseconds();

    const bool result = renderer->endFrame();
    storeFrameStats(t0, t1, t2);
    return result;
}

void Engine::storeFrameStats(double t0, double t1, double t2) {
    // Taken after endFrame, so frameMs also holds the time spent there and exceeds showMs plus
    // recordMs by that amount.
    const double t3 = steadyMilliseconds();
    stats.showMs = t1 - t0;
    stats.recordMs = t2 - t1;
    stats.frameMs = t3 - t0;
    stats.gpu = gpuFrameStats(gpuCounters_, gpuTimings_);
    stats.show.stats = show.stats;
    stats.show.launchCount = show.launchCount;
    stats.show.burstCount = show.burstCount;
    stats.show.peakActiveBursts = show.peakActiveBursts;
    stats.outputCount = static_cast<uint32_t>(outputIndex.size());
    if (!views.empty()) {
        stats.width = views[0].width;
        stats.height = views[0].height;
    }
}

} // namespace vl
