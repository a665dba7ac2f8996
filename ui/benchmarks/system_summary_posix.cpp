#include "ui/benchmarks/system_summary.h"

#include <thread>

namespace vl {

// The native build has no graphics inventory; only the thread count is known.
SystemFacts readSystemFacts(const std::wstring&) {
    SystemFacts facts;
    facts.logicalProcessors = static_cast<int32_t>(std::thread::hardware_concurrency());
    facts.physicalCores = facts.logicalProcessors;
    return facts;
}

} // namespace vl
