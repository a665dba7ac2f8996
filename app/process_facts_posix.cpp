/*
 * Reads the process times and the local time through POSIX calls; a failure gives 0 or the default
 * date instead of an error.
 */
#include "app/process_facts.h"

#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace vl {

double processCpuSeconds() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) {
        return 0;
    }
    // Joins whole seconds and microseconds: 2 s and 500000 us give 2.5.
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

LocalDateTime localDateTime(double unixSeconds) {
    const std::time_t seconds = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    LocalDateTime result;
    if (localtime_r(&seconds, &local) != nullptr) {
        // tm_year counts from 1900 and tm_mon from 0, so 100 and 0 mean January 2000.
        result = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
    }
    return result;
}

} // namespace vl
