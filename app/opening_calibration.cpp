/*
 * Chooses the frame rates to measure, then turns the search results into a store entry and a
 * budget for the running show. Both functions that read the results take the first as the 60 fps
 * one and the last as the display's, so the results must keep the order of the targets. With a
 * single target the two are the same element.
 */
#include "app/opening_calibration.h"

#include "core/json.h"

#include <algorithm>

namespace vl {

std::vector<int32_t> openingCalibrationTargets(int32_t refreshRate) {
    std::vector<int32_t> targets = {60};
    // A 60 or 61 Hz display is covered by the first target; 144 Hz gives {60, 144}.
    if (refreshRate >= 62) {
        targets.push_back(refreshRate);
    }
    return targets;
}

uint32_t fireworksForParticles(uint32_t particles) {
    // Integer division, then the limits: 900000 particles give 100 fireworks, 90000 give 10 and
    // are raised to 20, 3600000 give 400 and are cut to 300.
    return std::clamp<uint32_t>(particles / 9000, 20, 300);
}

CalibrationEntry openingCalibrationEntry(const std::vector<CalibrationTarget>& results,
                                         const std::string& gpuKey, const std::string& gpuName,
                                         const std::string& driver, int32_t width, int32_t height,
                                         float smokeScale) {
    CalibrationEntry entry;
    entry.gpuKey = gpuKey;
    entry.gpuName = gpuName;
    entry.driver = driver;
    entry.width = width;
    entry.height = height;
    entry.softwareVersion = "1.4.2";
    // front() and back() need an element; without results these fields keep their defaults.
    if (!results.empty()) {
        entry.particles60 = sustainedBudget(results.front());
        entry.particlesTarget = sustainedBudget(results.back());
        entry.targetFps = results.back().targetFps;
    }
    entry.smokeScale = smokeScale;
    entry.renderScale = 1.0f;
    // Follows the 60 fps budget, even when a display-rate result exists.
    entry.maxFireworks = static_cast<int32_t>(fireworksForParticles(entry.particles60));
    entry.details = JsonValue::makeObject();
    entry.details.set("source", JsonValue(std::string("screensaver opening calibration")));
    return entry;
}

EngineBudget openingCalibrationBudget(const std::vector<CalibrationTarget>& results,
                                      const EngineBudget& current, int32_t syncInterval,
                                      int32_t refreshRate) {
    EngineBudget budget = current;
    if (!results.empty()) {
        // For whole rates, above 61 is the same limit as the 62 in openingCalibrationTargets. At
        // any sync interval other than 1 the 60 fps result applies.
        const bool displayRate = syncInterval == 1 && refreshRate > 61;
        budget.particles = sustainedBudget(displayRate ? results.back() : results.front());
    }
    // Derived again even without results, so the fireworks limit always matches the particle
    // budget returned.
    budget.fireworks = fireworksForParticles(budget.particles);
    return budget;
}

} // namespace vl
