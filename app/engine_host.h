#pragma once
// The host's work on a running engine: the overlay text from its
// statistics, one adaptive-quality step, and the engine as the opening
// calibration drives it. Main thread.

#include "app/adaptive_quality.h"
#include "bench/benchmark_engine.h"
#include "bench/calibration_run.h"
#include "engine/engine.h"

#include <string>
#include <vector>

namespace vl {

// The diagnostics overlay lines for the engine's previous frame. `fps` and
// `frameMs` are the caller's measurements of the current pass.
std::vector<std::wstring> buildOverlayText(Engine& engine, double fps, double frameMs);

// One adaptive-quality step after a drawn frame; applies a new budget to the
// engine when the quality level changed.
void adaptQuality(AdaptiveQualityState& state, Engine& engine, double frameMs, double dt);

// Resets `state` for the engine's current budget.
void resetAdaptiveQualityFor(AdaptiveQualityState& state, const Engine& engine, double targetMs);

// "%04x:%04x:%08x:%02x" and "%u.%u.%u.%u" of the engine's adapter.
std::string engineGpuKey(const Engine& engine);
std::string engineDriverText(const Engine& engine);

} // namespace vl
