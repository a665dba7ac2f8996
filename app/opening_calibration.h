#pragma once
// The screensaver's opening calibration for a graphics card without a stored
// one: its frame-rate targets, the store entry made from its results and the
// budget it hands to the show. Pure; main thread.

#include "bench/calibration_run.h"
#include "bench/calibration_store.h"
#include "show/show_director.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vl {

// 60, plus the display's rate when it is at least 62 Hz.
std::vector<int32_t> openingCalibrationTargets(int32_t refreshRate);

// The store entry of a finished search (`results` not empty); the time stamp
// is left for the store to fill.
CalibrationEntry openingCalibrationEntry(const std::vector<CalibrationTarget>& results,
                                         const std::string& gpuKey, const std::string& gpuName,
                                         const std::string& driver, int32_t width, int32_t height,
                                         float smokeScale);

// The engine budget after the search: the display-rate target's budget when
// presenting every refresh of a display above 61 Hz, else the 60 fps one.
EngineBudget openingCalibrationBudget(const std::vector<CalibrationTarget>& results,
                                      const EngineBudget& current, int32_t syncInterval, int32_t refreshRate);

// clamp(particles / 9000, 20, 300).
uint32_t fireworksForParticles(uint32_t particles);

} // namespace vl
