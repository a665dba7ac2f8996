/*
 * Asks Windows for the memory counters of the current process and returns its private bytes.
 */
#include "core/process_memory.h"

#include <windows.h>

#include <psapi.h> // after windows.h, which it needs

namespace vl {

uint64_t processPrivateBytes() {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof(counters);
    // The size passed tells the call to fill the extended structure, which is where PrivateUsage
    // lies.
    if (!GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                              sizeof(counters))) {
        return 0;
    }
    return counters.PrivateUsage;
}

} // namespace vl
