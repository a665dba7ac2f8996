/*
 * Reads the Windows system time as Unix seconds with a fraction.
 */
#include "engine/engine.h"

#include <windows.h>

namespace vl {

double wallClockSeconds() {
    FILETIME time;
    GetSystemTimePreciseAsFileTime(&time);
    const uint64_t ticks = (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    // FILETIME counts 100 ns ticks from 1601; the subtraction moves the origin to 1970.
    return static_cast<double>(ticks) * 1e-7 - 11644473600.0;
}

} // namespace vl
