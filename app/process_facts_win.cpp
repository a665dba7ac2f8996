/*
 * Reads the process times and the local time through Windows and its C runtime; a failure gives 0
 * or the default date.
 */
#include "app/process_facts.h"

#include <ctime>
#include <windows.h>

#include <psapi.h> // after windows.h, which it needs

namespace vl {

double processCpuSeconds() {
    // GetProcessTimes needs all four outputs, though only the kernel and user times are used.
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) {
        return 0;
    }
    const auto ticks = [](const FILETIME& time) {
        // The two 32-bit halves form a count of 100 ns units, hence the factor 1e-7 below:
        // 25000000 units are 2.5 s.
        return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    return static_cast<double>(ticks(kernel) + ticks(user)) * 1e-7;
}

LocalDateTime localDateTime(double unixSeconds) {
    const __time64_t seconds = static_cast<__time64_t>(unixSeconds);
    std::tm local{};
    LocalDateTime result;
    if (_localtime64_s(&local, &seconds) == 0) {
        result = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
    }
    return result;
}

} // namespace vl
