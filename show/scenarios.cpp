// The scripted scenarios: fixed patterns of launches, one step at a time.

#include "show/show_director.h"

#include <algorithm>
#include <array>

namespace vl {
namespace {

// Plays scripted scenarios in steps: once nextScenarioStep is due, updateScenario queues that
// scenario's launches through scheduleScenarioLaunch and sets the time of the next step. Types
// come from short lists, either drawn at random with typeByOutput or taken in turn and repeated
// with typeByStep. Scenarios that leave the interval at kNever act once. Launches, positions and
// colours draw from the director's main generator, so the order of calls shapes the result.
template <std::size_t N>
int32_t typeByOutput(Pcg32& r, const std::array<int32_t, N>& types) {
    return types[nextUint(r) % N];
}

template <std::size_t N>
int32_t typeByStep(int32_t step, const std::array<int32_t, N>& types) {
    return types[static_cast<std::size_t>(step) % N];
}

} // namespace

// Stays within 85% of each azimuth: with limits of -1 and 1 the result lies between -0.85 and
// 0.85.
float ShowDirector::randomLateral() {
    const float left = leftAzimuth();
    const float span = rightAzimuth() - left;
    return 0.85f * left + randomUnit(rng) * 0.85f * span;
}

// Queues a launch at nominal height, so the height settings play no part, and takes the calibre as
// given. launchDistance applies its 220 minimum before the close-up factor, so close-up launches
// can come as near as 165.
void ShowDirector::scheduleScenarioLaunch(int32_t type, float calibre, float lateral, double delay) {
    PlannedLaunch launch;
    launch.time = time + delay;
    launch.type = type;
    launch.calibre = calibre;
    launch.lateral = lateral;
    launch.heightScale = 1.0f;
    // The close-up scenarios bring every launch a quarter nearer.
    launch.distance = launchDistance(rng, calibre, 1.0f) * (scenario >= 7 ? 0.75f : 1.0f);
    const int a = pickPaletteColor(palette, rng);
    const int b = pickOtherPaletteColor(palette, rng, a);
    const int c = pickOtherPaletteColor(palette, rng, b);
    launch.colours[0] = static_cast<uint8_t>(a);
    launch.colours[1] = static_cast<uint8_t>(b);
    launch.colours[2] = static_cast<uint8_t>(c);
    launch.seed = nextUint(rng);
    plannedLaunches.push_back(launch);
}

void ShowDirector::maxStressStep() {
    // Prefers the measured particle count once there is a valid one.
    const uint32_t load = measuredValid ? measuredParticles : estimateLoad();
    // One launch per 12000 particles of budget: 120000 allows 10, and very small or large budgets
    // stop at 3 and 300.
    const uint32_t cap = std::clamp<uint32_t>(particleBudget / 12000u, 3u, 300u);
    for (int i = 0; i < 3; ++i) {
        // The load is read once per step, but each queued launch raises the count, so the cap can
        // end the loop part way.
        if (static_cast<double>(load) >= 0.85 * particleBudget || plannedLaunches.size() + shells.size() >= cap)
            return;
        const int32_t type = typeByOutput(rng, std::array<int32_t, 6>{4, 7, 0, 16, 10, 23});
        const float calibre = 5.0f + 4.0f * randomUnit(rng);
        const double delay = 0.1 * randomUnit(rng);
        const float lateral = randomLateral();
        scheduleScenarioLaunch(type, calibre, lateral, delay);
    }
}

void ShowDirector::updateScenario() {
    if (nextScenarioStep > time)
        return;
    const float left = leftAzimuth();
    const float span = rightAzimuth() - left;
    const int32_t step = scenarioStep;
    // Kept by the scenarios that launch once and by those with no steps here.
    double interval = kNever;
    switch (scenario) {
    case 1:
        scheduleScenarioLaunch(typeByStep(step, std::array<int32_t, 5>{17, 18, 0, 7, 10}), 10.0f, 0.0f, 0.0);
        interval = 9.0;
        break;
    case 2:
        for (int i = 0; i < 3; ++i) {
            const int32_t type = typeByOutput(rng, std::array<int32_t, 6>{1, 0, 8, 14, 16, 15});
            const float calibre = 2.5f + randomUnit(rng);
            const float lateral = randomLateral();
            const double delay = 0.3 * randomUnit(rng);
            scheduleScenarioLaunch(type, calibre, lateral, delay);
        }
        interval = 0.45;
        break;
    case 3: {
        const float lateral = randomLateral();
        scheduleScenarioLaunch(typeByStep(step, std::array<int32_t, 6>{28, 3, 1, 7, 28, 0}), 5.0f, lateral, 0.0);
        // Every fourth step, starting with the first, also sends up a mine.
        if (step % 4 == 0) {
            const float mineLateral = randomLateral();
            scheduleScenarioLaunch(29, 4.0f, mineLateral, 0.0);
        }
        interval = 0.9;
        break;
    }
    case 5: {
        const float lateral = randomLateral();
        scheduleScenarioLaunch(typeByStep(step, std::array<int32_t, 6>{4, 7, 23, 6, 3, 24}), 8.0f, lateral, 0.0);
        interval = 0.6;
        break;
    }
    case 6:
        maxStressStep();
        interval = 0.12;
        break;
    case 7:
        scheduleScenarioLaunch(0, 8.0f, 0.0f, 0.0);
        break;
    case 8:
        scheduleScenarioLaunch(4, 10.0f, 0.0f, 0.0);
        break;
    case 9:
        scheduleScenarioLaunch(25, 8.0f, 0.0f, 0.0);
        break;
    case 10:
        // Two passes over eight evenly spaced positions, then idle steps. The list has six types,
        // so a position gets another entry on the second pass: steps 0 and 8 share a place but use
        // types 28 and 3.
        if (step < 16) {
            const float lateral = 0.85f * left + 0.85f * span * (static_cast<float>(step % 8) + 0.5f) / 8.0f;
            scheduleScenarioLaunch(typeByStep(step, std::array<int32_t, 6>{28, 1, 3, 0, 28, 7}), 6.0f, lateral, 0.0);
        }
        interval = 1.2;
        break;
    case 11: {
        constexpr std::array<int32_t, 6> kTypes = {1, 0, 8, 5, 18, 2};
        for (int i = 0; i < 6; ++i) {
            // Puts six shells at the centres of six equal slots, all at once; the fourth is
            // larger.
            const float lateral = 0.85f * left + 0.85f * span * (static_cast<float>(i) + 0.5f) / 6.0f;
            scheduleScenarioLaunch(kTypes[static_cast<std::size_t>(i)], i == 3 ? 8.0f : 6.0f, lateral, 0.0);
        }
        break;
    }
    case 13: {
        // Shows each type in turn and starts over after the last. Ground types, above 28, use
        // calibre 4.
        const int32_t type = step % kFireworkTypeCount;
        scheduleScenarioLaunch(type, type > 28 ? 4.0f : 8.0f, 0.0f, 0.0);
        interval = 8.0;
        break;
    }
    default: // 4 and 12 play the restart's endless finale
        break;
    }
    // Counted from the current time rather than the due time, so a late step delays the following
    // ones instead of bunching them up.
    nextScenarioStep = time + interval;
    ++scenarioStep;
}

} // namespace vl
