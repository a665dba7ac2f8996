/*
 * Turns a measured load into a quality level, and that level into a particle and scale budget.
 * Each step feeds the load to two opposing timers and builds a new budget only when the level
 * moved. The budget comes from the bases saved at the last reset, so a reset has to precede the
 * first step: the default base is zero particles.
 */
#include "app/adaptive_quality.h"

#include "core/log.h"

#include <algorithm>

namespace vl {
namespace {

constexpr double kOverloadShare = 0.92;
constexpr double kHeadroomShare = 0.62;
constexpr double kOverloadSeconds = 1.5;
constexpr double kHeadroomSeconds = 6.0;

} // namespace

void resetAdaptiveQuality(AdaptiveQualityState& state, double targetMs, const EngineBudget& budget) {
    state.targetMs = targetMs;
    state.overTime = 0;
    state.underTime = 0;
    state.level = 1.0f;
    state.baseParticles = budget.particles;
    state.baseRenderScale = budget.renderScale;
    state.baseSmokeScale = budget.smokeScale;
}

double adaptiveLoadMs(double gpuTotalMs, double frameMs) {
    return gpuTotalMs > 0.01 ? gpuTotalMs : frameMs;
}

bool stepQualityLevel(AdaptiveQualityState& state, double loadMs, double dt) {
    if (loadMs > kOverloadShare * state.targetMs) {
        state.overTime += dt;
        state.underTime = 0;
    } else if (loadMs >= kHeadroomShare * state.targetMs) {
        // Between 62% and 92% of the target both timers drain at the rate they fill. For a 16.6 ms
        // target that is about 10.3 to 15.3 ms.
        state.overTime = std::max(0.0, state.overTime - dt);
        state.underTime = std::max(0.0, state.underTime - dt);
    } else {
        state.overTime = 0;
        state.underTime += dt;
    }
    const float before = state.level;
    if (state.overTime > kOverloadSeconds) {
        state.overTime = 0;
        // Restarting the timer demands another 1.5 s of overload per cut: 1.0 falls to 0.85, then
        // to about 0.72.
        state.level = std::max(kLowestQualityLevel, state.level * 0.85f);
    }
    if (state.underTime > kHeadroomSeconds) {
        state.underTime = 0;
        state.level = std::min(1.0f, state.level * 1.08f + 0.01f);
    }
    // At either limit the clamp returns the old level, so no new budget follows.
    return state.level != before;
}

EngineBudget budgetForLevel(const AdaptiveQualityState& state, const EngineBudget& current) {
    EngineBudget next = current;
    next.smokeScale =
        state.level < 0.6f ? std::max(0.25f, state.baseSmokeScale * 0.5f) : state.baseSmokeScale;
    next.renderScale =
        state.level < 0.45f ? std::max(0.5f, state.baseRenderScale * 0.75f) : state.baseRenderScale;
    // Scaled from the base, not from the current budget, so repeated cuts don't compound.
    next.particles = static_cast<uint32_t>(static_cast<float>(state.baseParticles) * state.level);
    return next;
}

bool adaptiveQualityStep(AdaptiveQualityState& state, double gpuTotalMs, const EngineBudget& current,
                         double frameMs, double dt, EngineBudget& next) {
    const double load = adaptiveLoadMs(gpuTotalMs, frameMs);
    if (!stepQualityLevel(state, load, dt)) {
        return false;
    }
    next = budgetForLevel(state, current);
    logMessage(L"adaptive: load %.2f ms (target %.2f): quality level %.2f, %u particles", load,
               state.targetMs, static_cast<double>(state.level), next.particles);
    return true;
}

} // namespace vl
