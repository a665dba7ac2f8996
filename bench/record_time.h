#pragma once
// Identifiers and time stamps of records, calibration entries and exports,
// all in UTC. Thread-safe.

#include <cstdint>
#include <string>

namespace vl {

struct UtcTime {
    unsigned year = 1970;
    unsigned month = 1;
    unsigned day = 1;
    unsigned hour = 0;
    unsigned minute = 0;
    unsigned second = 0;
};

UtcTime utcNow();

// "20261123T201502Z-3fa9": the time and 16 bits that tell apart records made
// in the same second.
std::string formatRecordId(const UtcTime& time, uint16_t random);
// "2026-11-23T20:15:02Z"; sorts chronologically as text.
std::string formatIsoTimestamp(const UtcTime& time);

// The two above for the current time, the id with bits from a
// nondeterministic source.
std::string newRecordId();
std::string isoTimestampUtc();

} // namespace vl
