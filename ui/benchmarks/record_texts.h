#pragma once
// The texts the benchmarks window shows for records and comparisons: cells
// of the history list, labels of the record choices, values and changes of
// the comparison table, and the status line's summary.
#include "bench/benchmark_history.h"
#include "bench/calibration_store.h"
#include "bench/record_comparison.h"
#include "bench/record_time.h"

#include <array>
#include <string>
#include <string_view>

namespace vl {

// Converts a UTC time to the user's local time in place; false when it cannot.
using UtcToLocal = bool (*)(UtcTime& time);

// "YYYY-MM-DD hh:mm" in local time, or the stored text when it does not parse.
std::wstring formatRecordTimestamp(std::string_view isoTimestamp, UtcToLocal toLocal);

// "Fixed", "Fixed (quick)", "Maximum quality", "Calibration" or the kind as
// stored, with " (estimated)" for an estimated record.
std::wstring benchmarkKindLabel(const BenchmarkRecord& record);

// Rounded to a whole number (ties to even), grouped by three with ",".
std::wstring formatThousands(double value);
// "%.*f" with decimals above 0, else formatThousands.
std::wstring formatMetricNumber(double value, int32_t decimals);

// The record's GPU name, or its GPU key when it has no name.
std::wstring recordGpuText(const BenchmarkRecord& record);
// "W × H", or "—" when either is not positive.
std::wstring recordResolutionText(const HardwareInfo& hardware);

std::wstring recordComboLabel(const BenchmarkRecord& record, UtcToLocal toLocal);

constexpr size_t kHistoryColumnCount = 9;
std::array<std::wstring, kHistoryColumnCount> historyRowCells(const BenchmarkRecord& record,
                                                              UtcToLocal toLocal);

enum class ComparisonSide { Previous, Current };
std::wstring formatComparisonValue(const ComparisonRow& row, ComparisonSide side, bool estimated);
// "—", "n/a", "0.0%", or a signed "%.1f%%" with U+2212 as the minus sign.
std::wstring formatChangeText(const ComparisonRow& row);

// How the change column is coloured.
enum class ChangeTone { Better, Worse, Neutral };
ChangeTone changeTone(const ComparisonRow& row);

// The status line after a reload when nothing else is to be said.
std::wstring historySummaryText(const BenchmarkHistory& history);

// A card's name as the history or the calibration store knows it.
std::wstring gpuNameForKey(const std::string& key, const BenchmarkHistory& history,
                           const std::vector<CalibrationEntry>& calibration);

} // namespace vl
