/*
 * Decides which settings rows can be used: a table pairs a setting's key with a test on the whole
 * Settings, settingEnabled looks up one key in it, and enableRules hands the same table to callers
 * that walk all of it.
 */
#include "ui/settings/enable_rules.h"

#include <array>

namespace vl {
namespace {

bool customCpuLimit(const Settings& s) {
    return s.CpuMode == 3;
}
bool nightSkyBackground(const Settings& s) {
    return s.Background == 1;
}
bool generatedStars(const Settings& s) {
    // All three must hold: with Background 1 and Stars 1, switching RealSky on still makes this
    // false.
    return s.Stars != 0 && s.RealSky == 0 && s.Background == 1;
}
bool hdrNotOff(const Settings& s) {
    return s.Hdr != 1;
}
bool soundOn(const Settings& s) {
    return s.Sound != 0;
}
bool realSkyOn(const Settings& s) {
    return s.RealSky != 0;
}
bool manualFov(const Settings& s) {
    return s.FovMode == 1;
}
bool trueSizeFov(const Settings& s) {
    return s.FovMode == 0;
}

// The size must match the entries: a larger one would add rules with a null key and a null test,
// which settingEnabled would then use.
constexpr std::array<EnableRule, 22> kRules = {{
    {"WorkerThreads", customCpuLimit},
    {"Stars", nightSkyBackground},
    {"StarDensity", generatedStars},
    {"HdrPeakNits", hdrNotOff},
    {"Volume", soundOn},
    {"SoundDistanceDelay", soundOn},
    {"CrackleSound", soundOn},
    {"Latitude", realSkyOn},
    {"Longitude", realSkyOn},
    {"ViewAzimuth", realSkyOn},
    {"SkyTime", realSkyOn},
    {"LimitingMagnitude", realSkyOn},
    {"SkyStarBrightness", realSkyOn},
    {"SkyPlanets", realSkyOn},
    {"SkyMoon", realSkyOn},
    {"SkyMilkyWay", realSkyOn},
    {"ConstellationLines", realSkyOn},
    {"SkyGrid", realSkyOn},
    {"SkyEdgeCoordinates", realSkyOn},
    {"SkyMessier", realSkyOn},
    {"Fov", manualFov},
    {"ZoomOut", trueSizeFov},
}};

} // namespace

std::span<const EnableRule> enableRules() {
    return kRules;
}

bool settingEnabled(std::string_view key, const Settings& settings) {
    for (const EnableRule& rule : kRules) {
        if (key == rule.key) {
            return rule.enabled(settings);
        }
    }
    return true;
}

} // namespace vl
