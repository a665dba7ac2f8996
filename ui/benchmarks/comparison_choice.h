#pragma once
// Which two records the benchmarks window compares, how their comparison is
// laid out as a grouped table, which scenarios the graphs offer, and the
// notice shown when this machine's graphics card is new. Indices are
// positions in BenchmarkHistory::records (oldest first); -1 means none.
#include "bench/benchmark_history.h"
#include "bench/calibration_store.h"
#include "bench/record_comparison.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vl {

struct ComparedPair {
    int32_t previous = -1;
    int32_t current = -1;
    bool operator==(const ComparedPair&) const = default;
};

// The record of an index, or null when it is negative or past the end.
const BenchmarkRecord* recordAt(const BenchmarkHistory& history, int32_t index);
// The index of a record inside history.records, or -1 for null.
int32_t recordIndex(const BenchmarkHistory& history, const BenchmarkRecord* record);

// The comparison chosen after a reload, preferring results of `kind` (may be
// empty) on this card against the same kind on another card.
ComparedPair selectDefaultComparison(const BenchmarkHistory& history, const std::string& gpuKey,
                                     const std::string& kind);

// A history row was activated: that record becomes current; the previous one
// stays unless there was none or it is the activated record itself.
ComparedPair activateHistoryRecord(const BenchmarkHistory& history, ComparedPair pair, int32_t index);

// "Compare with previous GPU": the newest pair of this card against another
// card, trying the kinds in order, else the default comparison for "fixed".
ComparedPair previousGpuComparison(const BenchmarkHistory& history, const std::string& gpuKey);

// Scenario names of the current record, then those of the previous one not
// yet listed.
std::vector<std::string> graphScenarioNames(const BenchmarkRecord* previous, const BenchmarkRecord* current);
// `wanted` when it is listed, else the first name, else empty.
std::string chooseGraphScenario(const std::vector<std::string>& names, const std::string& wanted);

// One list row of the comparison table.
struct ComparisonTableRow {
    size_t rowIndex = 0; // position in the comparison rows
    int32_t groupId = 0; // 1-based, in order of first appearance
    std::array<std::wstring, 4> cells;
};
struct ComparisonGroup {
    int32_t id = 0;
    std::wstring header;
};
struct ComparisonTable {
    std::vector<ComparisonRow> rows; // everything compareRecords gave
    std::vector<ComparisonGroup> groups;
    std::vector<ComparisonTableRow> shown; // rows with a value on either side
};
ComparisonTable buildComparisonTable(const BenchmarkRecord* previous, const BenchmarkRecord* current);

enum class NoticeState : int32_t { None = 0, CompareAcrossCards = 1, RunSuggested = 2 };
struct GpuNotice {
    NoticeState state = NoticeState::None;
    std::wstring text;
};
// The new-card notice for this machine's card (`gpuKey` empty: no notice).
// `dismissedGpuKey` is the card whose notice the user dismissed: for that
// card the "No results yet" notice stays away; a card change still shows.
GpuNotice newGpuNotice(const std::string& gpuKey, const std::wstring& gpuName,
                       const BenchmarkHistory& history, const CalibrationStore& calibration,
                       const std::string& dismissedGpuKey);
// The caption of the notice button for a state.
const wchar_t* noticeButtonText(NoticeState state);

} // namespace vl
