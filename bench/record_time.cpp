/*
 * Takes the system clock apart into UTC calendar fields and prints them in two fixed-width forms.
 * The functions without a time argument pass the current time through the same formatters, so a
 * given time and the present one come out alike.
 */
#include "bench/record_time.h"

#include "core/text.h"

#include <chrono>
#include <random>

namespace vl {

UtcTime utcNow() {
    using namespace std::chrono;
    // Rounding down to whole seconds first leaves no fraction for the day and clock split below.
    const auto now = floor<seconds>(system_clock::now());
    const auto today = floor<days>(now);
    const year_month_day date(today);
    const hh_mm_ss clock(now - today);
    UtcTime time;
    // The calendar year converts to int but not straight to unsigned, hence two casts.
    time.year = static_cast<unsigned>(static_cast<int>(date.year()));
    time.month = static_cast<unsigned>(date.month());
    time.day = static_cast<unsigned>(date.day());
    time.hour = static_cast<unsigned>(clock.hours().count());
    time.minute = static_cast<unsigned>(clock.minutes().count());
    time.second = static_cast<unsigned>(clock.seconds().count());
    return time;
}

std::string formatRecordId(const UtcTime& time, uint16_t random) {
    return formatNarrow("%04u%02u%02uT%02u%02u%02uZ-%04x", time.year, time.month, time.day, time.hour,
                        time.minute, time.second, static_cast<unsigned>(random));
}

std::string formatIsoTimestamp(const UtcTime& time) {
    return formatNarrow("%04u-%02u-%02uT%02u:%02u:%02uZ", time.year, time.month, time.day, time.hour,
                        time.minute, time.second);
}

std::string newRecordId() {
    std::random_device source;
    // The mask keeps 16 bits, which fit the four hex digits of the id.
    return formatRecordId(utcNow(), static_cast<uint16_t>(source() & 0xFFFFu));
}

std::string isoTimestampUtc() {
    return formatIsoTimestamp(utcNow());
}

} // namespace vl
