#pragma once
// Process and clock facts for the diagnostics overlay. Any thread.

#include "core/process_memory.h"

#include <cstdint>

namespace vl {

// Kernel plus user time of the process in seconds.
double processCpuSeconds();

struct LocalDateTime {
    int32_t year = 1970, month = 1, day = 1, hour = 0, minute = 0;
};
// Unix seconds (truncated) as local time.
LocalDateTime localDateTime(double unixSeconds);

} // namespace vl
