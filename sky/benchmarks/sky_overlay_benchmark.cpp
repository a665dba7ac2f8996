// Cost of rebuilding one view's sky overlay from the embedded catalogues, by
// limiting magnitude and with every overlay part switched on.
#include "settings/settings.h"
#include "sky/night_sky_loader.h"
#include "sky/sky_overlay.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace vl {
namespace {

std::unique_ptr<NightSky> winterSky(int limitingMagnitudeTenths, bool everything) {
    Settings settings;
    // Place settings are in ten-thousandths of a degree, so these are 52.5 north and 13.4 east.
    // The limit is in tenths of a magnitude, so an argument of 65 means 6.5.
    settings.Latitude = 525000;
    settings.Longitude = 134000;
    settings.LimitingMagnitude = limitingMagnitudeTenths;
    if (everything) {
        settings.SkyGrid = 1;
        settings.SkyEdgeCoordinates = 1;
        settings.SkyMessier = 1;
        settings.ConstellationLines = 2;
    }
    std::unique_ptr<NightSky> sky;
    SkyClock clock;
    const double night = 1768510800.0; // 2026 Jan 15 21:00 UT
    // Passing the same moment as the fixed sky time makes chooseStartTime return it at once, with
    // no search for darkness. The Sun, Moon and planets therefore stand in the same place on every
    // run, and timings stay comparable.
    loadNightSky(sky, clock, settings, night, night, processSkyCatalogues());
    return sky;
}

void buildOverlay(benchmark::State& state) {
    std::unique_ptr<NightSky> sky = winterSky(static_cast<int>(state.range(0)), state.range(1) != 0);
    // The pointer stays empty when the settings do not ask for a real sky or the star catalogue is
    // refused.
    if (!sky) {
        state.SkipWithError("no star catalogue");
        return;
    }
    const PanoramaView view =
        buildPanoramaLayout({{0, 0, 1920, 1080, true, 0.0f}}, 40.0f, LayoutArrangement::SeparateViews,
                            LayoutAngles::Manual, 1.0f)
            .views[0];
    std::vector<SkySprite> sprites;
    OverlayLists lists;
    for (auto _ : state) {
        // Without this the lists would carry entries over from one iteration to the next.
        lists.clear();
        buildSkyOverlay(*sky, view, sprites, &lists, 8.0f, 16.0f);
        benchmark::DoNotOptimize(sprites.data());
    }
    state.counters["sprites"] = static_cast<double>(sprites.size());
    state.counters["stars"] = sky->starsDrawn;
}

BENCHMARK(buildOverlay)
    ->ArgsProduct({{50, 65, 80}, {0, 1}})
    ->ArgNames({"limit_tenths", "all_parts"})
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vl
