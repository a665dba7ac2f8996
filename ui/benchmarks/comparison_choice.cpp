/*
 * Chooses which two history records are compared and turns them into plain data for display: an
 * index pair, scenario names, table rows and the notice text. It keeps no state between calls and
 * leaves the history unchanged. Records are named by their position in history.records, with -1
 * for none; recordAt and recordIndex convert between positions and pointers. Both are good only
 * while that vector stays unchanged. The default choice settles the current record first and
 * derives the previous one from it.
 */
#include "ui/benchmarks/comparison_choice.h"

#include "core/text.h"
#include "ui/benchmarks/record_texts.h"

#include <algorithm>

namespace vl {
namespace {

// The order is the priority, for the default record as well as for previousGpuComparison.
const char* const kPreferredKinds[] = {"fixed", "quality", "calibration"};

// The newest record of this card, trying `kind` first and then each preferred
// kind; then any kind of this card; then the newest record at all.
int32_t defaultCurrent(const BenchmarkHistory& history, const std::string& gpuKey, const std::string& kind) {
    // For "quick" the order becomes quick, fixed, quality, calibration, any. A preferred kind such
    // as "quality" appears twice, which costs one more search but does not change the result.
    std::vector<std::string> kinds;
    if (!kind.empty()) {
        kinds.push_back(kind);
    }
    kinds.insert(kinds.end(), std::begin(kPreferredKinds), std::end(kPreferredKinds));
    kinds.push_back(std::string());
    for (const std::string& k : kinds) {
        if (const BenchmarkRecord* found = history.findNewest(gpuKey, k)) {
            return recordIndex(history, found);
        }
    }
    // Relies on the records being stored oldest first. The caller has already ruled out an empty
    // history.
    return static_cast<int32_t>(history.records.size()) - 1;
}

// The newest same-kind record on another card, else the nearest older one of
// the same kind on any card.
int32_t defaultPrevious(const BenchmarkHistory& history, int32_t current) {
    // `current` must be a valid position, as it is not checked here.
    const BenchmarkRecord& record = history.records[static_cast<size_t>(current)];
    if (const BenchmarkRecord* other = history.findNewestOnOtherGpu(record.hardware.gpuKey, record.kind)) {
        return recordIndex(history, other);
    }
    // Starts below `current`, so a record is not paired with itself. With the kinds fixed, quick,
    // fixed on one card and current 2, the result is 0.
    for (int32_t i = current - 1; i >= 0; --i) {
        if (history.records[static_cast<size_t>(i)].kind == record.kind) {
            return i;
        }
    }
    return -1;
}

std::wstring groupHeader(const std::string& key) {
    return key == kQualityGroupKey ? toWide(key) : L"Scenario: " + toWide(key);
}

} // namespace

const BenchmarkRecord* recordAt(const BenchmarkHistory& history, int32_t index) {
    // The negative test comes first, because -1 cast to size_t would be a huge number.
    if (index < 0 || static_cast<size_t>(index) >= history.records.size()) {
        return nullptr;
    }
    return &history.records[static_cast<size_t>(index)];
}

// The position is found by pointer distance, so `record` has to be the element inside this
// history; null gives -1, and so does a copy of a record.
int32_t recordIndex(const BenchmarkHistory& history, const BenchmarkRecord* record) {
    if (record == nullptr || history.records.empty() || record < history.records.data() ||
        record >= history.records.data() + history.records.size()) {
        return -1;
    }
    return static_cast<int32_t>(record - history.records.data());
}

ComparedPair selectDefaultComparison(const BenchmarkHistory& history, const std::string& gpuKey,
                                     const std::string& kind) {
    if (history.records.empty()) {
        return {};
    }
    const int32_t current = defaultCurrent(history, gpuKey, kind);
    return {defaultPrevious(history, current), current};
}

// Makes `index` the current record and keeps the previous one unless it is missing or the same
// record. {2, 5} with index 4 becomes {2, 4}; with index 2 the previous side is searched anew on
// another card and becomes -1 if there is none.
ComparedPair activateHistoryRecord(const BenchmarkHistory& history, ComparedPair pair, int32_t index) {
    const BenchmarkRecord* record = recordAt(history, index);
    if (record == nullptr) {
        return pair;
    }
    if (pair.previous < 0 || pair.previous == index) {
        pair.previous =
            recordIndex(history, history.findNewestOnOtherGpu(record->hardware.gpuKey, record->kind));
    }
    pair.current = index;
    return pair;
}

ComparedPair previousGpuComparison(const BenchmarkHistory& history, const std::string& gpuKey) {
    for (const char* kind : kPreferredKinds) {
        const BenchmarkRecord* current = history.findNewest(gpuKey, kind);
        const BenchmarkRecord* previous = history.findNewestOnOtherGpu(gpuKey, kind);
        // Both cards need a result of the same kind. If this card has fixed and quality but the
        // others have only quality, the quality pair is returned.
        if (current != nullptr && previous != nullptr) {
            return {recordIndex(history, previous), recordIndex(history, current)};
        }
    }
    return selectDefaultComparison(history, gpuKey, "fixed");
}

std::vector<std::string> graphScenarioNames(const BenchmarkRecord* previous, const BenchmarkRecord* current) {
    std::vector<std::string> names;
    // The current record goes first, so its scenario order leads: a, b there and b, c in the
    // previous one give a, b, c.
    for (const BenchmarkRecord* record : {current, previous}) {
        if (record == nullptr) {
            continue;
        }
        for (const ScenarioResult& scenario : record->scenarios) {
            if (std::find(names.begin(), names.end(), scenario.name) == names.end()) {
                names.push_back(scenario.name);
            }
        }
    }
    return names;
}

// Keeps the wanted scenario while it is on offer, so a change of records does not reset the graph
// needlessly.
std::string chooseGraphScenario(const std::vector<std::string>& names, const std::string& wanted) {
    if (std::find(names.begin(), names.end(), wanted) != names.end()) {
        return wanted;
    }
    return names.empty() ? std::string() : names.front();
}

ComparisonTable buildComparisonTable(const BenchmarkRecord* previous, const BenchmarkRecord* current) {
    ComparisonTable table;
    if (previous == nullptr && current == nullptr) {
        return table;
    }
    // Stands in for a missing side, so that a single record can still be shown.
    const BenchmarkRecord empty;
    table.rows =
        compareRecords(previous != nullptr ? *previous : empty, current != nullptr ? *current : empty);
    const bool previousEstimated = previous != nullptr && previous->estimated;
    const bool currentEstimated = current != nullptr && current->estimated;
    std::vector<std::string> keys;
    for (size_t i = 0; i < table.rows.size(); ++i) {
        const ComparisonRow& row = table.rows[i];
        // Rows with no value on either side are not shown but stay in table.rows, which is why
        // rowIndex keeps the position there.
        if (!row.hasBase && !row.hasCurrent) {
            continue;
        }
        auto key = std::find(keys.begin(), keys.end(), row.key);
        if (key == keys.end()) {
            keys.push_back(row.key);
            table.groups.push_back({static_cast<int32_t>(keys.size()), groupHeader(row.key)});
            // push_back may move the elements and invalidate the iterator, so it is taken again.
            key = keys.end() - 1;
        }
        ComparisonTableRow shown;
        shown.rowIndex = i;
        // Group ids start at 1 in order of first appearance: the keys a, b, a give the ids 1, 2,
        // 1.
        shown.groupId = static_cast<int32_t>(key - keys.begin()) + 1;
        // The cell order has to match the window's columns: metric, previous, current, change.
        shown.cells = {
            toWide(row.label), formatComparisonValue(row, ComparisonSide::Previous, previousEstimated),
            formatComparisonValue(row, ComparisonSide::Current, currentEstimated), formatChangeText(row)};
        table.shown.push_back(std::move(shown));
    }
    return table;
}

GpuNotice newGpuNotice(const std::string& gpuKey, const std::wstring& gpuName,
                       const BenchmarkHistory& history, const CalibrationStore& calibration,
                       const std::string& dismissedGpuKey) {
    GpuNotice notice;
    if (gpuKey.empty()) {
        return notice;
    }
    bool mine = false;
    bool other = false;
    std::string otherKey;
    for (const BenchmarkRecord& record : history.records) {
        if (record.hardware.gpuKey == gpuKey) {
            mine = true;
        } else {
            other = true;
            // The loop runs on to the end, so this holds the card of the last foreign record in
            // the history.
            otherKey = record.hardware.gpuKey;
        }
    }
    const std::vector<CalibrationEntry> entries = calibration.entries();
    // A detected card change is reported whatever dismissedGpuKey says; the dismissed key counts
    // only in the branch below. Comparing is offered when both this card and another one have
    // records, otherwise a run is suggested.
    if (calibration.gpuChanged(gpuKey)) {
        const std::wstring earlier = gpuNameForKey(calibration.lastGpuKey(), history, entries);
        const std::wstring head =
            L"New graphics card detected: " + gpuName + L" (previously " + earlier + L"). ";
        if (mine && other) {
            notice = {NoticeState::CompareAcrossCards, head + L"Your earlier results are kept."};
        } else {
            notice = {NoticeState::RunSuggested, head + L"Run the fixed benchmark to compare the two cards."};
        }
    } else if (other && !mine && dismissedGpuKey != gpuKey) {
        notice = {NoticeState::RunSuggested, L"No results yet for " + gpuName +
                                                 L". Run the fixed benchmark to compare it with " +
                                                 gpuNameForKey(otherKey, history, entries) + L"."};
    }
    return notice;
}

// Any state other than CompareAcrossCards gets the run text. The layout measures this same text,
// so the button fits either wording.
const wchar_t* noticeButtonText(NoticeState state) {
    return state == NoticeState::CompareAcrossCards ? L"Compare with previous GPU" : L"Run fixed benchmark";
}

} // namespace vl
