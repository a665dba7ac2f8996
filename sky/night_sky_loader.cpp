/*
 * Creates, refreshes or removes an engine's sky to match the settings. A new sky gets its
 * catalogues and a fresh clock, then takes the same refresh path as an existing one.
 */
#include "sky/night_sky_loader.h"

#include "core/log.h"
#include "settings/settings.h"
#include "sky/data_blob.h"

namespace vl {
namespace {

// SkyTime choices of the settings.
constexpr int32_t kSkyTimeTonight = 0;

std::unique_ptr<NightSky> buildNightSky(const SkyCatalogues& catalogues) {
    // Stars are the one catalogue a sky cannot do without; the other two are merely logged and
    // left empty when refused.
    std::optional<std::vector<CatalogueStar>> stars = readStars(catalogues.stars);
    if (!stars) {
        logMessage(L"night sky: no star catalogue; using generated stars");
        return nullptr;
    }
    auto sky = std::make_unique<NightSky>();
    sky->stars = std::move(*stars);
    if (auto segments = readSegments(catalogues.constellations)) {
        sky->segments = std::move(*segments);
    } else {
        logMessage(L"night sky: no constellation figures");
    }
    if (auto objects = readMessierObjects(catalogues.messier)) {
        sky->messierObjects = std::move(*objects);
    } else {
        logMessage(L"night sky: no Messier objects");
    }
    return sky;
}

// A fixed time wins over the SkyTime setting. The place is read from the settings because the new
// sky's options are not filled in yet.
double chooseStartTime(const Settings& settings, double now, double fixedSkyTime) {
    if (fixedSkyTime > 0) {
        return fixedSkyTime;
    }
    if (settings.SkyTime != kSkyTimeTonight) {
        return now;
    }
    const NightSkyOptions options = nightSkyOptionsFrom(settings);
    return nextDarkTime(now, options.latitude, options.longitude);
}

} // namespace

SkyCatalogues processSkyCatalogues() {
    return {starCatalogueBlob().bytes(), constellationBlob().bytes(), messierBlob().bytes()};
}

bool wantsNightSky(const Settings& settings) {
    return settings.RealSky != 0 && settings.Stars != 0 && settings.Background == 1;
}

void loadNightSky(std::unique_ptr<NightSky>& sky, SkyClock& clock, const Settings& settings, double now,
                  double fixedSkyTime, const SkyCatalogues& catalogues) {
    if (!wantsNightSky(settings)) {
        sky.reset();
        return;
    }
    if (!sky) {
        std::unique_ptr<NightSky> built = buildNightSky(catalogues);
        if (!built) {
            // The sky stays empty and the clock keeps its values, so a later call tries again.
            return;
        }
        sky = std::move(built);
        // The clock starts only with a new sky, so changing settings on an existing one does not
        // make its time jump.
        clock = SkyClock{chooseStartTime(settings, now, fixedSkyTime), 0.0, -1.0};
        logMessage(L"night sky: %zu stars, starts %.0f s from now", sky->stars.size(), clock.startTime - now);
    }
    sky->options = nightSkyOptionsFrom(settings);
    // The options must be assigned first, since the update takes the observer's place from them.
    sky->update(clock.startTime + clock.elapsed);
    clock.overlayTime = -1.0;
}

} // namespace vl
