/*
 * Turns benchmark records into CSV or JSON text. For CSV, each record is spread over rows that
 * repeat its machine columns; the row is first collected as a list of plain strings, padded to the
 * full column count, and only then escaped and joined. The column names and the functions that
 * append values are tied together by position alone, so a change to one needs the same change in
 * the other.
 */
#include "bench/benchmark_export.h"

#include "bench/record_time.h"
#include "core/c_number.h"
#include "core/files.h"

#include <array>
#include <cmath>

namespace vl {
namespace {

// clang-format off
constexpr std::array<const char*, kCsvColumnCount> kCsvColumns = {
    "id", "kind", "timestamp", "software_version", "estimated", "configuration", "notes", "gpu_name", "gpu_key",
    "gpu_vendor", "driver", "vram_mb", "software_gpu", "cpu_name", "cpu_cores", "cpu_logical", "ram_mb", "width",
    "height", "refresh_hz", "hdr", "os", "scenario", "avg_fps", "low1_fps", "low01_fps", "avg_ms", "min_ms",
    "median_ms", "p95_ms", "p99_ms", "max_ms", "cpu_ms", "gpu_ms", "gpu_sim_ms", "gpu_sparks_ms", "gpu_smoke_ms",
    "gpu_post_ms", "avg_particles", "peak_particles", "particles_per_second", "avg_smoke", "peak_fireworks",
    "ram_used_mb", "vram_used_mb", "frames", "seconds", "passes", "target_fps", "max_particles", "smoke_scale",
    "render_scale", "achieved_fps", "quality_gpu_ms", "max_fireworks", "sustained", "quality_note"};
// clang-format on

// Columns 24 to 48 hold the statistics and the pass count; 49 to 57 the quality result.
constexpr size_t kStatsColumnCount = 25;

const char* csvBool(bool value) {
    return value ? "true" : "false";
}

// Text that a spreadsheet reads as a number: an optional sign, digits with an
// optional fraction, and an optional exponent.
bool looksLikeNumber(const std::string& text) {
    // The index i is shared with the digits lambda, which moves it past a run of digits and tells
    // whether there was at least one.
    size_t i = 0;
    const auto digits = [&] {
        const size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
        }
        return i > start;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    bool any = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        // digits() stands first so that it runs even when any is already true; otherwise the
        // fraction would not be skipped. Both "5." and ".5" are accepted.
        any = digits() || any;
    }
    // A sign or a point alone, such as "-" or ".", is not a number.
    if (!any) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        if (!digits()) {
            return false;
        }
    }
    // Everything must have been consumed: "-1.5e-3" passes, while "+1+2" stops at the second plus
    // and fails.
    return i == text.size();
}

// Signed numbers are exempt, so "-12.5" stays a number while "-A1" counts as a formula.
bool startsLikeFormula(const std::string& text) {
    return !text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@') &&
           !looksLikeNumber(text);
}

// Separators, quotes and line breaks would break the row apart. Outer spaces are quoted too,
// because a reader may trim them from a bare field.
bool needsQuotes(const std::string& text) {
    return text.find_first_of(",\"\r\n") != std::string::npos ||
           (!text.empty() && (text.front() == ' ' || text.back() == ' '));
}

// Columns 1 to 22: the record and its machine.
std::vector<std::string> recordColumns(const BenchmarkRecord& record) {
    // The order must follow the first 22 names of kCsvColumns.
    const HardwareInfo& hw = record.hardware;
    return {record.id,
            record.kind,
            record.timestamp,
            record.softwareVersion,
            csvBool(record.estimated),
            record.configuration,
            record.notes,
            hw.gpuName,
            hw.gpuKey,
            hw.gpuVendor,
            hw.driver,
            csvNumber(static_cast<double>(hw.vramMB)),
            csvBool(hw.software),
            hw.cpuName,
            csvNumber(hw.cpuCores),
            csvNumber(hw.cpuLogical),
            csvNumber(static_cast<double>(hw.ramMB)),
            csvNumber(hw.width),
            csvNumber(hw.height),
            csvNumber(hw.refreshHz),
            csvBool(hw.hdr),
            hw.os};
}

void appendStatsColumns(std::vector<std::string>& fields, const ScenarioResult& scenario) {
    const FrameStatsSummary& s = scenario.stats;
    // The list must hold exactly kStatsColumnCount values in header order, or the quality columns
    // shift. The integer members are cast because the elements of a braced list must share one
    // type here.
    for (const double value : {s.avgFps,
                               s.low1Fps,
                               s.low01Fps,
                               s.avgMs,
                               s.minMs,
                               s.medianMs,
                               s.p95Ms,
                               s.p99Ms,
                               s.maxMs,
                               s.cpuMs,
                               s.gpuMs,
                               s.gpuSimMs,
                               s.gpuSparksMs,
                               s.gpuSmokeMs,
                               s.gpuPostMs,
                               s.avgParticles,
                               s.peakParticles,
                               s.particlesPerSecond,
                               s.avgSmoke,
                               static_cast<double>(s.peakFireworks),
                               s.ramMB,
                               s.vramMB,
                               static_cast<double>(s.frames),
                               s.seconds,
                               static_cast<double>(scenario.passes.size())}) {
        fields.push_back(csvNumber(value));
    }
}

// Adds nine fields, which complete a row of 22 + 1 + 25 + 9 = 57.
void appendQualityColumns(std::vector<std::string>& fields, const QualityResult& q) {
    fields.push_back(csvNumber(q.targetFps));
    fields.push_back(csvNumber(q.maxParticles));
    fields.push_back(csvNumber(q.smokeScale));
    fields.push_back(csvNumber(q.renderScale));
    fields.push_back(csvNumber(q.achievedFps));
    fields.push_back(csvNumber(q.gpuMs));
    fields.push_back(csvNumber(q.maxFireworks));
    fields.push_back(csvBool(q.sustained));
    fields.push_back(q.note);
}

void appendLine(std::string& text, const std::vector<std::string>& fields) {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        text += csvField(fields[i]);
    }
    text += "\r\n";
}

} // namespace

std::string csvNumber(double value) {
    if (!std::isfinite(value)) {
        return {};
    }
    // Whole numbers skip the trimming below and are written without a fraction.
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        return formatFixed(value, 0);
    }
    std::string text = formatFixed(value, 4);
    // The point stops this loop, so zeros of the whole part survive: 10.00001 becomes "10.0000",
    // then "10." and finally "10". A value of 2.5 goes from "2.5000" to "2.5".
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

// A leading apostrophe is how spreadsheets mark a cell as text; with it a
// name such as "=cmd|..." or "@SUM(...)" from a record cannot run.
std::string csvField(const std::string& value) {
    // The apostrophe goes on before the check for quotes, so it ends up inside them: =SUM(1,2)
    // becomes '=SUM(1,2) and, because of the comma, "'=SUM(1,2)".
    const std::string text = startsLikeFormula(value) ? "'" + value : value;
    if (!needsQuotes(text)) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        // A quote inside a quoted field is written twice, so a"b becomes "a""b".
        if (c == '"') {
            quoted += '"';
        }
    }
    quoted += '"';
    return quoted;
}

void appendCsvRow(std::string& text, const BenchmarkRecord& record, const ScenarioResult* scenario,
                  const QualityResult* quality) {
    std::vector<std::string> fields = recordColumns(record);
    fields.reserve(kCsvColumnCount);
    // If both pointers are set, the scenario wins and the quality result is left out of the row.
    fields.push_back(scenario != nullptr ? scenario->name : (quality != nullptr ? "quality" : ""));
    if (scenario != nullptr) {
        appendStatsColumns(fields, *scenario);
    } else {
        // Empty fields stand in for the statistics, so that a quality result still lands in
        // columns 49 to 57.
        fields.resize(fields.size() + kStatsColumnCount);
    }
    if (quality != nullptr && scenario == nullptr) {
        appendQualityColumns(fields, *quality);
    }
    // Scenario rows and bare rows have 48 fields at this point and get nine empty ones; a quality
    // row is already complete.
    fields.resize(kCsvColumnCount);
    appendLine(text, fields);
}

std::string benchmarksCsvText(const std::vector<BenchmarkRecord>& records) {
    // The UTF-8 byte-order mark, which tells spreadsheets how the text is encoded.
    std::string text = "\xEF\xBB\xBF";
    appendLine(text, std::vector<std::string>(kCsvColumns.begin(), kCsvColumns.end()));
    for (const BenchmarkRecord& record : records) {
        for (const ScenarioResult& scenario : record.scenarios) {
            appendCsvRow(text, record, &scenario, nullptr);
        }
        for (const QualityResult& quality : record.quality) {
            appendCsvRow(text, record, nullptr, &quality);
        }
        // A record without results still gets one row, so it does not vanish from the table. A
        // record with two scenarios and one quality result gets three.
        if (record.scenarios.empty() && record.quality.empty()) {
            appendCsvRow(text, record, nullptr, nullptr);
        }
    }
    return text;
}

bool exportBenchmarksCsv(const std::wstring& path, const std::vector<BenchmarkRecord>& records) {
    return writeFileAtomic(path, benchmarksCsvText(records));
}

std::string exportBenchmarksJson(const std::vector<BenchmarkRecord>& records) {
    JsonValue root = JsonValue::makeObject();
    root.set("format", "Velarion.benchmarks");
    root.set("version", int32_t{1});
    root.set("exported", isoTimestampUtc());
    // The reference leads to the value stored inside root, so the records are pushed in place.
    // Setting the kind here makes an empty history come out as an empty array.
    JsonValue& list = root.set("records", JsonValue());
    list.kind = JsonKind::Array;
    for (const BenchmarkRecord& record : records) {
        list.push(benchmarkRecordToJson(record));
    }
    return root.dump();
}

} // namespace vl
