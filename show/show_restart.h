#pragma once
// Starting a show afresh for a scenario and a seed. Scenario 0 is the
// procedural show; 1..13 are scripted patterns used by the benchmarks, the
// calibration and the picture captures.

#include "show/show_director.h"

#include <cstdint>
#include <string_view>

namespace vl {

inline constexpr int32_t kShowScenarioCount = 14;

// "show", "one-large", ... "gallery"; "?" outside 0..13.
const char* showScenarioName(int32_t scenario);
// The index of a scenario name, -1 when there is none.
int32_t findShowScenario(std::string_view name);

// Replaces `show` with a new show: every list, history and timer starts
// afresh from the seed. Emitter slots whose sparks may still be alive from
// the old show stay reserved for their remaining time, so a new burst never
// rewrites the descriptor that live sparks read.
void restartShow(ShowDirector& show, const Settings& settings, const PanoramaLayout& layout,
                 const EngineBudget& budget, int32_t scenario, uint64_t seed);

} // namespace vl
