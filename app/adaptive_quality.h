#pragma once
// The adaptive-quality controller: after sustained overload it lowers a
// quality level that scales the particle budget (and at low levels the smoke
// and render resolution); after longer headroom it raises it again. Plain
// state owned by the saver run or the watch window; main thread.

#include "show/show_director.h"

#include <cstdint>

namespace vl {

struct AdaptiveQualityState {
    double targetMs = 16.6;     // frame-time target
    double overTime = 0;        // seconds the load has stayed high
    double underTime = 0;       // seconds the load has stayed low
    float level = 1.0f;         // 0.3 .. 1.0
    uint32_t baseParticles = 0; // budget at level 1
    float baseRenderScale = 1.0f;
    float baseSmokeScale = 0.5f;
};

inline constexpr float kLowestQualityLevel = 0.3f;

// After every engine build or budget change: level 1, the bases from `budget`.
void resetAdaptiveQuality(AdaptiveQualityState& state, double targetMs, const EngineBudget& budget);

// The measured load: the GPU frame time when one was measured (> 0.01 ms),
// else the frame time of the pass.
double adaptiveLoadMs(double gpuTotalMs, double frameMs);

// Advances the over/under timers by `dt` seconds for `loadMs`; true when the
// level changed.
bool stepQualityLevel(AdaptiveQualityState& state, double loadMs, double dt);

// The budget for the state's level: particles = base x level (before any
// capacity limit), the scales cut at low levels, the current fireworks and
// capacities kept.
EngineBudget budgetForLevel(const AdaptiveQualityState& state, const EngineBudget& current);

// One controller step on an engine's figures. True, with `next` filled and
// the change logged, when a new budget is to be applied.
bool adaptiveQualityStep(AdaptiveQualityState& state, double gpuTotalMs, const EngineBudget& current,
                         double frameMs, double dt, EngineBudget& next);

} // namespace vl
