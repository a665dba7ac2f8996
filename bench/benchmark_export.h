#pragma once
// Export of the benchmark history: one JSON document holding every record,
// or a CSV table (UTF-8 with byte-order mark, CR LF, 57 fields a line) with
// one row per measured scenario or frame-rate target, for spreadsheets.

#include "bench/benchmark_record.h"

#include <string>
#include <vector>

namespace vl {

constexpr size_t kCsvColumnCount = 57;

// The JSON export, written with an indent of 2; the caller stores it.
std::string exportBenchmarksJson(const std::vector<BenchmarkRecord>& records);

// The whole CSV text, byte-order mark and header line included.
std::string benchmarksCsvText(const std::vector<BenchmarkRecord>& records);
// Writes benchmarksCsvText to `path` with an atomic replace.
bool exportBenchmarksCsv(const std::wstring& path, const std::vector<BenchmarkRecord>& records);

// Appends one row ending in CR LF: a scenario row, a quality row, or a bare
// row of the record's own columns when both are null.
void appendCsvRow(std::string& text, const BenchmarkRecord& record, const ScenarioResult* scenario,
                  const QualityResult* quality);

// Empty for NaN and infinities; "%.0f" for a whole number below 1e15 in
// size; else "%.4f" without trailing zeros or point.
std::string csvNumber(double value);

// One field as written: quoted when needed, and kept from being read as a
// formula by a spreadsheet.
std::string csvField(const std::string& value);

} // namespace vl
