/*
 * Formats record fields and comparison rows as display text. The row and label functions,
 * historyRowCells and recordComboLabel, are assembled from the smaller formatters, so a timestamp,
 * kind or card reads the same in the list and in the choices. Absent numbers become a dash rather
 * than 0. The functions only read their arguments and keep no state, and time zone conversion is
 * left to the callback that the caller passes in.
 */
#include "ui/benchmarks/record_texts.h"

#include "core/c_number.h"
#include "core/text.h"

#include <cmath>
#include <set>

namespace vl {
namespace {

constexpr const wchar_t* kDash = L"\u2014";

// Reads up to six unsigned fields of "Y-M-DTh:m:s"; returns how many parsed.
// A field longer than nine digits ends the parse, so no value overflows.
int parseIsoFields(std::string_view text, unsigned (&fields)[6]) {
    // Entry i - 1 must stand directly before field i; the first field has none.
    static const char kSeparators[] = {'-', '-', 'T', ':', ':'};
    size_t at = 0;
    int parsed = 0;
    for (int i = 0; i < 6; ++i) {
        if (i > 0) {
            if (at >= text.size() || text[at] != kSeparators[i - 1]) {
                break;
            }
            ++at;
        }
        size_t digits = 0;
        unsigned value = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 9) {
            value = value * 10 + static_cast<unsigned>(text[at] - '0');
            ++at;
            ++digits;
        }
        // A field without digits, or with a tenth digit, is not counted, and the fields before it
        // remain valid.
        if (digits == 0 || (at < text.size() && text[at] >= '0' && text[at] <= '9')) {
            break;
        }
        fields[i] = value;
        ++parsed;
    }
    // Text after the last field is not looked at, so "2031-05-06T07:08:09Z" yields six fields
    // despite the trailing letter.
    return parsed;
}

// The list must not be empty, as the sum is divided by its size; oneDecimalOrDash checks this
// first.
double meanOver(const std::vector<ScenarioResult>& scenarios, double (*value)(const ScenarioResult&)) {
    double sum = 0.0;
    for (const ScenarioResult& scenario : scenarios) {
        sum += value(scenario);
    }
    return sum / static_cast<double>(scenarios.size());
}

std::wstring oneDecimalOrDash(const std::vector<ScenarioResult>& scenarios,
                              double (*value)(const ScenarioResult&)) {
    if (scenarios.empty()) {
        return kDash;
    }
    return toWide(formatFixed(meanOver(scenarios, value), 1));
}

// Takes the first result with a target of 60 FPS, as a record may hold results for several
// targets.
std::wstring particlesAt60(const BenchmarkRecord& record) {
    for (const QualityResult& quality : record.quality) {
        if (quality.targetFps == 60) {
            return formatThousands(static_cast<double>(quality.maxParticles));
        }
    }
    return kDash;
}

const wchar_t* plural(size_t count) {
    return count == 1 ? L"" : L"s";
}

} // namespace

std::wstring formatRecordTimestamp(std::string_view isoTimestamp, UtcToLocal toLocal) {
    unsigned fields[6] = {0, 0, 0, 0, 0, 0};
    // Five fields are enough because seconds are not shown; a missing seconds field stays 0.
    if (parseIsoFields(isoTimestamp, fields) < 5) {
        return toWide(isoTimestamp);
    }
    UtcTime time{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
    // The callback works on a copy, so if it fails after changing some fields the unconverted time
    // is still printed whole. A null callback also leaves the time unconverted.
    UtcTime local = time;
    if (toLocal != nullptr && toLocal(local)) {
        time = local;
    }
    return formatWide(L"%04u-%02u-%02u %02u:%02u", time.year, time.month, time.day, time.hour, time.minute);
}

std::wstring benchmarkKindLabel(const BenchmarkRecord& record) {
    std::wstring label;
    if (record.kind == "fixed") {
        // The setting counts as set when it is the boolean true or any number other than 0; other
        // JSON types mean a full run.
        const JsonValue& quick = record.settings.member("quick");
        const bool isQuick = (quick.kind == JsonKind::Bool && quick.boolValue) ||
                             (quick.kind == JsonKind::Number && quick.number != 0.0);
        label = isQuick ? L"Fixed (quick)" : L"Fixed";
    } else if (record.kind == "quality") {
        label = L"Maximum quality";
    } else if (record.kind == "calibration") {
        label = L"Calibration";
    } else {
        label = toWide(record.kind);
    }
    if (record.estimated) {
        label += L" (estimated)";
    }
    return label;
}

std::wstring formatThousands(double value) {
    if (!std::isfinite(value)) {
        return kDash;
    }
    // Printed, not converted to an integer, so that no magnitude overflows;
    // printf rounds halves to even.
    std::string digits = formatFixed(value, 0);
    std::string sign;
    // The sign is taken off before grouping; left in, "-123" would count as four characters and
    // come out as "-,123".
    if (!digits.empty() && digits[0] == '-') {
        sign = "-";
        digits.erase(0, 1);
    }
    if (digits == "0") {
        sign.clear(); // -0.4 rounds to 0, which has no sign
    }
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes wherever the number of digits still to come is a multiple of three: 1234567
        // gets one before the 2 and one before the 5, giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[i];
    }
    return toWide(sign + grouped);
}

// Only whole numbers are grouped: 1234.5 with one decimal prints as "1234.5", with none as
// "1,234".
std::wstring formatMetricNumber(double value, int32_t decimals) {
    if (decimals > 0) {
        return toWide(formatFixed(value, decimals));
    }
    return formatThousands(value);
}

std::wstring recordGpuText(const BenchmarkRecord& record) {
    return toWide(record.hardware.gpuName.empty() ? record.hardware.gpuKey : record.hardware.gpuName);
}

std::wstring recordResolutionText(const HardwareInfo& hardware) {
    if (hardware.width <= 0 || hardware.height <= 0) {
        return kDash;
    }
    return formatWide(L"%d \u00d7 %d", hardware.width, hardware.height);
}

std::wstring recordComboLabel(const BenchmarkRecord& record, UtcToLocal toLocal) {
    const wchar_t* dot = L"  \u00b7  ";
    return formatRecordTimestamp(record.timestamp, toLocal) + dot + benchmarkKindLabel(record) + dot +
           recordGpuText(record) + dot + recordResolutionText(record.hardware);
}

std::array<std::wstring, kHistoryColumnCount> historyRowCells(const BenchmarkRecord& record,
                                                              UtcToLocal toLocal) {
    // The order here is the column order of the history list. Keep the number of cells equal to
    // kHistoryColumnCount: with too few, the last cells would silently stay empty.
    return {formatRecordTimestamp(record.timestamp, toLocal),
            benchmarkKindLabel(record),
            recordGpuText(record),
            toWide(record.hardware.driver),
            recordResolutionText(record.hardware),
            oneDecimalOrDash(record.scenarios, [](const ScenarioResult& s) { return s.stats.avgFps; }),
            oneDecimalOrDash(record.scenarios, [](const ScenarioResult& s) { return s.stats.low1Fps; }),
            particlesAt60(record),
            toWide(record.softwareVersion)};
}

// The unit goes before the estimated mark, as in "16.7 ms (estimated)". A unit not handled below
// is left out and the bare number shown.
std::wstring formatComparisonValue(const ComparisonRow& row, ComparisonSide side, bool estimated) {
    const bool present = side == ComparisonSide::Previous ? row.hasBase : row.hasCurrent;
    if (!present) {
        return kDash;
    }
    std::wstring text =
        formatMetricNumber(side == ComparisonSide::Previous ? row.base : row.current, row.decimals);
    if (row.unit == "x") {
        text += L"\u00d7";
    } else if (row.unit == "fps" || row.unit == "ms" || row.unit == "MB") {
        text += L" " + toWide(row.unit);
    } else if (row.unit == "particles/s") {
        text += L" /s";
    }
    if (estimated) {
        text += L" (estimated)";
    }
    return text;
}

// A dash means that one side has no value; "n/a" means that both are there but the row carries no
// percentage.
std::wstring formatChangeText(const ComparisonRow& row) {
    if (!(row.hasBase && row.hasCurrent)) {
        return kDash;
    }
    if (!row.hasChange) {
        return L"n/a";
    }
    // Below this limit one decimal would print as zero with a sign, such as "+0.0%". changeTone
    // uses the same limit, so a change shown as "0.0%" is never coloured.
    if (std::fabs(row.changePercent) < 0.05) {
        return L"0.0%";
    }
    const wchar_t* sign = row.changePercent > 0 ? L"+" : L"\u2212";
    return sign + toWide(formatFixed(std::fabs(row.changePercent), 1)) + L"%";
}

// Any positive percentage counts as better, whatever the unit. The row must therefore already
// carry a sign that means improvement, also for values such as frame times where lower is better.
ChangeTone changeTone(const ComparisonRow& row) {
    if (!(row.hasBase && row.hasCurrent && row.hasChange)) {
        return ChangeTone::Neutral;
    }
    if (row.changePercent >= 0.05) {
        return ChangeTone::Better;
    }
    if (row.changePercent <= -0.05) {
        return ChangeTone::Worse;
    }
    return ChangeTone::Neutral;
}

std::wstring historySummaryText(const BenchmarkHistory& history) {
    if (history.records.empty()) {
        return L"No benchmark results yet. Results are kept permanently so you can compare graphics "
               L"cards later.";
    }
    // Cards are counted by key and not by name, so two records with the same key count as one card
    // even if their names differ.
    std::set<std::string> cards;
    for (const BenchmarkRecord& record : history.records) {
        cards.insert(record.hardware.gpuKey);
    }
    const size_t count = history.records.size();
    std::wstring text = formatWide(L"%zu result%ls from %zu graphics card%ls.", count, plural(count),
                                   cards.size(), plural(cards.size()));
    // Each load warning is counted as one skipped file, giving for example "3 results from 2
    // graphics cards.  1 unreadable file was skipped."
    const size_t skipped = history.warnings.size();
    if (skipped > 0) {
        text += formatWide(L"  %zu unreadable file%ls skipped.", skipped, skipped == 1 ? L" was" : L"s were");
    }
    return text;
}

// Searches the history first, then the calibration entries, passing over matches with an empty
// name. If neither has a name the key itself is shown, and an empty key gives a general phrase
// that still fits into a sentence.
std::wstring gpuNameForKey(const std::string& key, const BenchmarkHistory& history,
                           const std::vector<CalibrationEntry>& calibration) {
    for (const BenchmarkRecord& record : history.records) {
        if (record.hardware.gpuKey == key && !record.hardware.gpuName.empty()) {
            return toWide(record.hardware.gpuName);
        }
    }
    for (const CalibrationEntry& entry : calibration) {
        if (entry.gpuKey == key && !entry.gpuName.empty()) {
            return toWide(entry.gpuName);
        }
    }
    return key.empty() ? L"the previous card" : toWide(key);
}

} // namespace vl
