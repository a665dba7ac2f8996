#pragma once
// How much the show may draw: the start budget from the quality preset, the
// adapter and its video memory, and the rule by which a later budget (from
// the calibration, the budget search or adaptive quality) moves inside the
// capacities fixed when the engine was built. Pure functions; any thread.

#include "show/show_director.h"

#include <cstdint>

namespace vl {

struct Settings;

// The facts of the adapter report that the budget reads. A failed feature
// probe leaves all but the software flag at their defaults.
struct BudgetAdapter {
    bool software = false;
    bool unifiedMemory = false;
    uint64_t localBudget = 0;    // bytes of video memory the system grants; 0 unknown
    uint64_t nonLocalBudget = 0; // bytes of shared memory; 0 unknown
};

// The start budget. `smallRun` is the preview's small budget.
EngineBudget chooseBudget(const Settings& settings, const BudgetAdapter& adapter, bool smallRun);

// The most particles a capacity carries: two thirds of its slots, rounded down.
uint32_t particleLimit(uint32_t capacity);

// `requested` applied to an engine whose budget is `current`: its particles
// limited by the current capacity, its fireworks and scales taken, the
// capacities kept (they are fixed for the engine's life).
EngineBudget budgetWithinCapacity(const EngineBudget& current, const EngineBudget& requested);

} // namespace vl
