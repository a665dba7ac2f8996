/*
 * Asks Windows for the process's private bytes, giving 0 on failure.
 */
#include "bench/benchmark_engine.h"

#include <windows.h>

#include <psapi.h> // needs the types of windows.h

namespace vl {

uint64_t processPrivateBytes() {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    // The size marks this as the extended structure, which holds PrivateUsage.
    counters.cb = sizeof(counters);
    if (!GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                              sizeof(counters))) {
        return 0;
    }
    return counters.PrivateUsage;
}

} // namespace vl
