/*
 * Builds a complete new ShowDirector beside the running one and moves it over the old one as the
 * last step, so the old clock and slot reservations can be read while the new state is filled in.
 * The scenario number selects the starting phase and doubles as the index into the name table,
 * which one lookup reads by number and the other by name. The generator is seeded before the
 * random timers are drawn, so those draws follow from the seed.
 */
#include "show/show_restart.h"

#include <algorithm>
#include <array>

namespace vl {
namespace {

constexpr std::array<const char*, kShowScenarioCount> kScenarioNames = {
    "show", "one-large", "many-small", "heavy-smoke", "dense-finale", "particle-flood", "max-stress",
    "chrysanthemum", "willow", "multibreak", "smoke", "simultaneous", "finale", "gallery"};

// 0.5 / tan 15 degrees: the zoom relative to a 30 degree vertical field of view.
constexpr float kThirtyDegreeFocal = 1.8660254f;

// An empty layout counts as zoom 1. For a view 1000 pixels high the divisor is about 1866, so 3732
// pixels per unit give zoom 2; the lower bound of 1 keeps a zero height from dividing by zero.
float firstViewZoom(const PanoramaLayout& layout) {
    if (layout.views.empty())
        return 1.0f;
    const PanoramaView& view = layout.views.front();
    return std::clamp(view.pixelsPerUnit / std::max(static_cast<float>(view.height) * kThirtyDegreeFocal, 1.0f),
                      0.5f, 4.0f);
}

// These numbers are positions in kScenarioNames: dense-finale, max-stress and finale.
bool endlessFinale(int32_t scenario) { return scenario == 4 || scenario == 6 || scenario == 12; }

// Reservations of the old show, moved to the new show's clock (which starts at 0).
void carryLiveSlots(const ShowDirector& old, ShowDirector& fresh) {
    const std::size_t n = std::min(old.emitterExpiry.size(), fresh.emitterExpiry.size());
    for (std::size_t i = 0; i < n; ++i) {
        const double remaining = old.emitterExpiry[i] - old.time;
        // With the old clock at 100 s, an expiry of 103.5 becomes 3.5 on the new clock; slots
        // already expired keep the fresh director's value.
        if (remaining >= 0.0)
            fresh.emitterExpiry[i] = remaining;
    }
    fresh.emitterCursor = old.emitterCursor % kEmitterSlots;
}

} // namespace

const char* showScenarioName(int32_t scenario) {
    return scenario >= 0 && scenario < kShowScenarioCount ? kScenarioNames[static_cast<std::size_t>(scenario)] : "?";
}

int32_t findShowScenario(std::string_view name) {
    for (std::size_t i = 0; i < kScenarioNames.size(); ++i)
        if (name == kScenarioNames[i])
            return static_cast<int32_t>(i);
    return -1;
}

void restartShow(ShowDirector& show, const Settings& settings, const PanoramaLayout& layout,
                 const EngineBudget& budget, int32_t scenario, uint64_t seed) {
    ShowDirector fresh;
    carryLiveSlots(show, fresh);
    fresh.settings = settings;
    fresh.layout = layout;
    fresh.viewZoom = firstViewZoom(layout);
    fresh.scenario = scenario;
    fresh.rng = seedPcg32(seed, kShowStream);
    fresh.applySettings(settings);
    fresh.phase = scenario != 0 ? ShowPhase::Scripted : ShowPhase::Opening;
    fresh.phaseEnd = 14.0 + 8.0 * randomUnit(fresh.rng);
    fresh.nextLaunch = 0.3;
    const auto f = static_cast<float>(settings.FinaleFrequency);
    // At f = 100 the first finale comes at 120 s plus 52.5 s times the random draw. Below 1
    // finales are off and no number is drawn.
    fresh.nextFinale = f >= 1.0f ? 624.0 - 5.04 * f + randomUnit(fresh.rng) * (273.0f - 2.205f * f) : kNever;
    fresh.emission.sparkRequests.reserve(4096);
    fresh.emission.uploads.reserve(1024);
    // Must follow the general phase setup, whose phase and end time it overrides.
    if (endlessFinale(scenario)) {
        fresh.phase = ShowPhase::Finale;
        fresh.phaseEnd = kNever;
    }
    applyShowBudget(fresh, budget);
    show = std::move(fresh);
}

} // namespace vl
