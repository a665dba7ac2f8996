#pragma once
// Building an engine's night sky from the catalogues and the settings. The
// engine calls loadNightSky at initialisation and whenever the sky settings
// change; everything here runs on the engine's thread.

#include "sky/night_sky.h"

#include <cstdint>
#include <memory>
#include <span>

namespace vl {

struct Settings;

struct SkyCatalogues {
    std::span<const uint8_t> stars;
    std::span<const uint8_t> constellations;
    std::span<const uint8_t> messier;
};

// The process's embedded catalogues (loaded once, on first call).
SkyCatalogues processSkyCatalogues();

// The engine's clock of its sky.
struct SkyClock {
    double startTime = 0;    // Unix seconds the sky started at
    double elapsed = 0;      // sky seconds since then
    double overlayTime = -1; // elapsed time of the last overlay build; -1 = rebuild
};

// Whether the settings ask for the real night sky at all.
bool wantsNightSky(const Settings& settings);

// Creates the sky when the settings want one and `sky` is empty (catalogues
// converted, clock started), refreshes its options and state when it exists,
// and removes it when the settings want none. Without a usable star catalogue
// no sky is made (the renderer draws generated stars). `now` is the wall clock
// in Unix seconds; `fixedSkyTime` > 0 is the run's fixed sky start.
void loadNightSky(std::unique_ptr<NightSky>& sky, SkyClock& clock, const Settings& settings, double now,
                  double fixedSkyTime, const SkyCatalogues& catalogues);

} // namespace vl
