#pragma once
// Two benchmark records compared metric by metric: per scenario eighteen
// statistics side by side with a change in percent, and, when either record
// holds budget-search results, the sustained budgets per frame-rate target
// and the 60-fps quality settings. A flat list, grouped by `key`.

#include "bench/benchmark_record.h"

#include <string>
#include <vector>

namespace vl {

struct ComparisonRow {
    std::string label;
    std::string unit;
    double base = 0.0;          // shown as "Previous"; 0 when absent
    double current = 0.0;       // 0 when absent
    double changePercent = 0.0; // positive = improvement; 0 when not computed
    bool higherIsBetter = true;
    bool bothPresent = false;
    bool hasBase = false;
    bool hasCurrent = false;
    std::string key; // the scenario name, or kQualityGroupKey
    bool hasChange = false;
    int32_t decimals = 0;
};

inline constexpr const char* kQualityGroupKey = "Maximum useful visual complexity";

// Appends one row; the change is computed only when both values exist, are
// finite and the base is not 0.
void addComparisonRow(std::vector<ComparisonRow>& rows, const std::string& key, const std::string& label,
                      const std::string& unit, bool higherIsBetter, int32_t decimals, bool hasBase,
                      double base, bool hasCurrent, double current);

// Pass an empty record for a side that is not chosen.
std::vector<ComparisonRow> compareRecords(const BenchmarkRecord& base, const BenchmarkRecord& current);

} // namespace vl
