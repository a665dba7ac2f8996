#pragma once
// The benchmarks folder in memory: every record file loaded and sorted by
// time, the files that had to be skipped, new records stored without ever
// replacing a file, and the newest-record searches of the benchmarks window.
// A history object belongs to one thread; several processes may save into
// one folder at once.

#include "bench/benchmark_record.h"

#include <string>
#include <string_view>
#include <vector>

namespace vl {

class BenchmarkHistory {
  public:
    std::wstring folder; // empty until load or saveRecord fills it
    // Ascending by timestamp, then by id (byte-wise text order); newest last.
    std::vector<BenchmarkRecord> records;
    std::vector<std::string> warnings; // one line per file skipped by the last load

    // Reads every record file of `folder` (the benchmarks folder when empty).
    // Unusable files only add warnings; false when the folder cannot be listed
    // or, when missing, created.
    bool load(const std::wstring& folderToLoad);

    // Stores a copy as a new file (never replacing one) and adds it to
    // `records`; an empty id or timestamp is filled in first.
    bool saveRecord(const BenchmarkRecord& record, std::wstring* savedPath);

    // Newest record on the card `gpuKey` (of `kind` unless it is empty), or null.
    const BenchmarkRecord* findNewest(const std::string& gpuKey, const std::string& kind) const;
    // Newest record on any other card (of `kind` unless it is empty), or null.
    const BenchmarkRecord* findNewestOnOtherGpu(const std::string& gpuKey, const std::string& kind) const;
};

// The record held by the text of one record file (`fileName`, UTF-8, names
// it in the warning). False, with the warning of a skipped file, when the
// text is not JSON or not a benchmark record; `record` is then unchanged.
bool readRecordText(std::string_view text, const std::string& fileName, BenchmarkRecord& record,
                    std::string& warning);

// The file name stem of a record: its id with every byte other than "-", "_",
// digits and ASCII letters replaced by "_", or "record" when that is empty.
std::wstring recordFileStem(const std::string& id);

// Sorts records ascending by timestamp, then id; stable.
void sortRecords(std::vector<BenchmarkRecord>& records);

} // namespace vl
