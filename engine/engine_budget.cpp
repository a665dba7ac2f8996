/*
 * Turns the quality preset, the user's overrides and the adapter's memory figures into the limits
 * an engine runs under. chooseBudget takes a preset, lets the settings and then a small run
 * replace parts of it, derives the slot capacity from the wanted particles and the memory, and
 * last trims the particles to that capacity. budgetWithinCapacity applies the same two-thirds rule
 * to later budgets, so neither path returns more particles than particleLimit allows. Nothing is
 * kept between calls.
 */
#include "engine/engine_budget.h"

#include "settings/settings.h"

#include <algorithm>

namespace vl {
namespace {

constexpr uint32_t kMinCapacity = 0x20000;
constexpr uint32_t kMaxCapacity = 0x800000;
// Bytes of video memory one spark slot costs with its share of the buffers;
// a unified-memory adapter shares them with the system.
constexpr uint64_t kBytesPerSlot = 360;
constexpr uint64_t kSharedBytesPerSlot = 432;
constexpr uint64_t kUnknownMemorySlots = 2097152;

struct Preset {
    uint32_t particles;
    uint32_t fireworks;
    float smokeScale;
    int32_t tier;
};

constexpr Preset kLow{150000, 30, 0.25f, 1};
constexpr Preset kMedium{320000, 45, 0.35f, 2};
constexpr Preset kHigh{650000, 70, 0.5f, 3};
constexpr Preset kUltra{1300000, 110, 0.5f, 4};
constexpr Preset kMaximum{2600000, 180, 0.75f, 5};

Preset preset(int32_t quality, const BudgetAdapter& adapter) {
    switch (quality) {
    case 0: // automatic: by the kind of adapter
        return adapter.software ? kLow : adapter.unifiedMemory ? kMedium : kHigh;
    case 1:
        return kLow;
    case 2:
        return kMedium;
    case 3:
        return kHigh;
    case 4:
        return kUltra;
    case 5:
        return kMaximum;
    default:
        // A quality outside 0 to 5 gets a middle budget but keeps its own number as the tier, so 6
        // still earns the large smoke capacity and -1 does not.
        return {400000, 60, 0.5f, quality};
    }
}

float renderScale(const Settings& settings, const BudgetAdapter& adapter) {
    float scale = adapter.software ? 0.5f : 1.0f;
    // The setting is a percentage that replaces the adapter's default: 10 is raised to 0.25, 150
    // is cut to 1, and zero or less leaves the default.
    if (settings.RenderScale > 0) {
        const float s = static_cast<float>(settings.RenderScale) * 0.01f;
        scale = s > 1.0f ? 1.0f : std::max(s, 0.25f);
    }
    return scale;
}

// Spark slots the adapter's memory can hold.
uint64_t memorySlots(const BudgetAdapter& adapter) {
    // An unknown budget takes a fixed slot count, since zero bytes would otherwise force the
    // minimum capacity. One GiB gives 1073741824 / 360 = 2982616 slots.
    uint64_t slots = adapter.localBudget != 0 ? adapter.localBudget / kBytesPerSlot : kUnknownMemorySlots;
    if (adapter.unifiedMemory && adapter.nonLocalBudget != 0)
        slots = std::min(slots, adapter.nonLocalBudget / kSharedBytesPerSlot);
    return slots;
}

} // namespace

uint32_t particleLimit(uint32_t capacity) {
    // Widened before doubling, because a capacity of 2^31 or more would wrap in 32 bits. 131072
    // slots carry 87381 particles.
    return static_cast<uint32_t>(uint64_t{capacity} * 2 / 3);
}

EngineBudget chooseBudget(const Settings& settings, const BudgetAdapter& adapter, bool smallRun) {
    const Preset p = preset(settings.Quality, adapter);
    EngineBudget budget;
    budget.particles = p.particles;
    budget.fireworks = p.fireworks;
    budget.smokeScale = p.smokeScale;
    if (settings.MaxParticlesK > 0)
        budget.particles = static_cast<uint32_t>(settings.MaxParticlesK) * 1000u;
    if (settings.MaxFireworks > 0)
        budget.fireworks = static_cast<uint32_t>(settings.MaxFireworks);
    budget.renderScale = renderScale(settings, adapter);
    // Placed after the overrides so that the small figures win over them; the render scale and the
    // preset's tier stay.
    if (smallRun) {
        budget.particles = 60000;
        budget.fireworks = 12;
        budget.smokeScale = 0.5f;
    }
    // The inverse of particleLimit: 650000 particles ask for 975000 slots, whose limit is 650000
    // again.
    const uint64_t wanted = uint64_t{budget.particles} * 3 / 2;
    const uint64_t capacity =
        std::clamp<uint64_t>(std::min(memorySlots(adapter), wanted), kMinCapacity, kMaxCapacity);
    budget.capacity = static_cast<uint32_t>(capacity);
    // Needed when memory or the clamp held the capacity below the wish: at 131072 slots, 150000
    // particles drop to 87381.
    budget.particles = std::min(budget.particles, particleLimit(budget.capacity));
    budget.smokeCapacity = p.tier >= 4 ? 131072u : 65536u;
    return budget;
}

EngineBudget budgetWithinCapacity(const EngineBudget& current, const EngineBudget& requested) {
    EngineBudget budget = current;
    budget.particles = std::min(requested.particles, particleLimit(current.capacity));
    budget.fireworks = requested.fireworks;
    budget.renderScale = requested.renderScale;
    budget.smokeScale = requested.smokeScale;
    return budget;
}

} // namespace vl
