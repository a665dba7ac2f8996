/*
 * Turns a benchmark record into a JSON tree and back. The writers nest as the data does:
 * benchmarkRecordToJson calls one writer for the hardware and one per scenario or quality result,
 * and scenarioToJson passes its totals and each pass to frameStatsToJson. The readers mirror them
 * and use the same literal member names, so a renamed key has to change on both sides. Only the
 * root check in benchmarkRecordFromJson can reject a whole record; below it, bad members fall back
 * to defaults and list elements of the wrong kind are mostly skipped.
 */
#include "bench/benchmark_record.h"

#include "bench/json_fields.h"

#include <cmath>

namespace vl {
namespace {

// Every number member of a "stats" object, in the written order.
struct StatsMember {
    const char* key;
    // Exactly one of the two member pointers is set in a row, and it picks the JSON conversion.
    // Both users test `real` and otherwise go straight to `whole`, so a row with two nulls would
    // dereference a null member pointer.
    double FrameStatsSummary::*real;
    int32_t FrameStatsSummary::*whole;
};

// The writer and the reader both loop over this table, so one row is enough to carry a new field
// in both directions. A field without a row is not written and reads back as zero.
constexpr StatsMember kStatsMembers[] = {
    {"avgFps", &FrameStatsSummary::avgFps, nullptr},
    {"low1Fps", &FrameStatsSummary::low1Fps, nullptr},
    {"low01Fps", &FrameStatsSummary::low01Fps, nullptr},
    {"avgMs", &FrameStatsSummary::avgMs, nullptr},
    {"minMs", &FrameStatsSummary::minMs, nullptr},
    {"medianMs", &FrameStatsSummary::medianMs, nullptr},
    {"p95Ms", &FrameStatsSummary::p95Ms, nullptr},
    {"p99Ms", &FrameStatsSummary::p99Ms, nullptr},
    {"maxMs", &FrameStatsSummary::maxMs, nullptr},
    {"cpuMs", &FrameStatsSummary::cpuMs, nullptr},
    {"gpuMs", &FrameStatsSummary::gpuMs, nullptr},
    {"gpuSimMs", &FrameStatsSummary::gpuSimMs, nullptr},
    {"gpuSparksMs", &FrameStatsSummary::gpuSparksMs, nullptr},
    {"gpuSmokeMs", &FrameStatsSummary::gpuSmokeMs, nullptr},
    {"gpuPostMs", &FrameStatsSummary::gpuPostMs, nullptr},
    {"avgParticles", &FrameStatsSummary::avgParticles, nullptr},
    {"peakParticles", &FrameStatsSummary::peakParticles, nullptr},
    {"particlesPerSecond", &FrameStatsSummary::particlesPerSecond, nullptr},
    {"avgSmoke", &FrameStatsSummary::avgSmoke, nullptr},
    {"peakFireworks", nullptr, &FrameStatsSummary::peakFireworks},
    {"ramMB", &FrameStatsSummary::ramMB, nullptr},
    {"vramMB", &FrameStatsSummary::vramMB, nullptr},
    {"frames", nullptr, &FrameStatsSummary::frames},
    {"seconds", &FrameStatsSummary::seconds, nullptr},
};

JsonValue number(double value) {
    return JsonValue(value);
}
// A double holds whole numbers exactly only up to 2^53 (9007199254740992); a larger count is
// rounded to a nearby value.
JsonValue number(uint64_t value) {
    return JsonValue(static_cast<double>(value));
}

// Gives a list member its array kind before anything is pushed, so a list with no elements is
// still present as an array.
JsonValue emptyArray() {
    JsonValue array;
    array.kind = JsonKind::Array;
    return array;
}

// Null becomes {} so that readers always find an object.
JsonValue objectOrEmpty(const JsonValue& value) {
    // Only null is replaced; a value of another kind passes through as it is, even when it is not
    // an object.
    return value.kind == JsonKind::Null ? JsonValue::makeObject() : value;
}

// Three decimals at most: the stored times need no more and files stay small.
double roundedToMicroseconds(float milliseconds) {
    // Widens before scaling, so the rounding is done in double: 16.66667 ms becomes 16666.67,
    // rounds to 16667 and is stored as about 16.667.
    return std::round(static_cast<double>(milliseconds) * 1000.0) * 0.001;
}

// Reads a 32-bit unsigned count, whose upper half would not fit an int32_t. Missing, non-numeric,
// zero and negative values give 0, fractions round to the nearest whole number (1234.5 gives
// 1235), and too large values stop at UINT32_MAX.
uint32_t readParticleCount(const JsonValue& value) {
    const std::optional<double> number = jsonNumeric(value);
    // The negated comparison also catches NaN, which a test for `<= 0.0` would let through to the
    // cast.
    if (!number || !(*number > 0.0)) {
        return 0;
    }
    const double whole = std::round(*number);
    // The limit is tested before the cast because converting a double outside the target's range
    // is undefined behaviour.
    return whole >= 4294967295.0 ? UINT32_MAX : static_cast<uint32_t>(whole);
}

// Lets callers loop over a member without first checking that it is an array; anything else acts
// as an empty list. The result is a reference, either into `value` or to the shared empty vector,
// so `value` must outlive its use.
const std::vector<JsonValue>& elementsOf(const JsonValue& value) {
    static const std::vector<JsonValue> none;
    return value.kind == JsonKind::Array ? value.elements : none;
}

} // namespace

// The pointer refers to an element of `scenarios`, so adding or removing scenarios can leave it
// dangling.
ScenarioResult* BenchmarkRecord::findScenario(std::string_view name) {
    for (ScenarioResult& scenario : scenarios) {
        if (scenario.name == name) {
            return &scenario;
        }
    }
    return nullptr;
}

const ScenarioResult* BenchmarkRecord::findScenario(std::string_view name) const {
    // Dropping const is sound here because the other overload only reads, and the result gets its
    // const back on return.
    return const_cast<BenchmarkRecord*>(this)->findScenario(name);
}

JsonValue frameStatsToJson(const FrameStatsSummary& stats) {
    JsonValue object = JsonValue::makeObject();
    for (const StatsMember& member : kStatsMembers) {
        object.set(member.key,
                   member.real != nullptr ? JsonValue(stats.*member.real) : JsonValue(stats.*member.whole));
    }
    return object;
}

JsonValue scenarioToJson(const ScenarioResult& scenario) {
    JsonValue object = JsonValue::makeObject();
    object.set("scenario", scenario.name);
    object.set("stats", frameStatsToJson(scenario.stats));
    // The empty array is stored first and then filled in place through the reference that set
    // returns. That reference is finished with before the next member is added to the object.
    JsonValue& times = object.set("frameTimesMs", emptyArray());
    for (const float milliseconds : scenario.frameTimesMs) {
        times.push(roundedToMicroseconds(milliseconds));
    }
    JsonValue& passes = object.set("passes", emptyArray());
    for (const FrameStatsSummary& pass : scenario.passes) {
        passes.push(frameStatsToJson(pass));
    }
    return object;
}

JsonValue qualityResultToJson(const QualityResult& quality) {
    JsonValue object = JsonValue::makeObject();
    object.set("targetFps", quality.targetFps);
    // The braces choose the overload: a bare uint32_t converts equally well to double and to
    // uint64_t, so the call would be ambiguous.
    object.set("maxParticles", number(uint64_t{quality.maxParticles}));
    // Widening a float is exact, so 0.7f is held as about 0.69999999 and not as 0.7; narrowing
    // that double again gives the same float.
    object.set("smokeScale", number(static_cast<double>(quality.smokeScale)));
    object.set("renderScale", number(static_cast<double>(quality.renderScale)));
    object.set("achievedFps", quality.achievedFps);
    object.set("gpuMs", quality.gpuMs);
    object.set("maxFireworks", quality.maxFireworks);
    object.set("sustained", quality.sustained);
    object.set("note", quality.note);
    return object;
}

JsonValue hardwareToJson(const HardwareInfo& hardware) {
    JsonValue object = JsonValue::makeObject();
    object.set("gpuName", hardware.gpuName);
    object.set("gpuKey", hardware.gpuKey);
    object.set("gpuVendor", hardware.gpuVendor);
    object.set("driver", hardware.driver);
    object.set("vramMB", number(hardware.vramMB));
    object.set("software", hardware.software);
    object.set("cpuName", hardware.cpuName);
    object.set("cpuCores", hardware.cpuCores);
    object.set("cpuLogical", hardware.cpuLogical);
    object.set("ramMB", number(hardware.ramMB));
    object.set("width", hardware.width);
    object.set("height", hardware.height);
    object.set("refreshHz", hardware.refreshHz);
    object.set("hdr", hardware.hdr);
    object.set("os", hardware.os);
    // A null report is stored as {}, so after a round trip it comes back as an empty object and no
    // longer as null. The settings of a record behave the same way.
    object.set("gpuFeatures", objectOrEmpty(hardware.gpuFeatures));
    return object;
}

JsonValue benchmarkRecordToJson(const BenchmarkRecord& record) {
    JsonValue object = JsonValue::makeObject();
    object.set("format", record.format);
    object.set("id", record.id);
    object.set("kind", record.kind);
    object.set("timestamp", record.timestamp);
    object.set("softwareVersion", record.softwareVersion);
    object.set("configuration", record.configuration);
    object.set("estimated", record.estimated);
    object.set("notes", record.notes);
    object.set("hardware", hardwareToJson(record.hardware));
    object.set("settings", objectOrEmpty(record.settings));
    JsonValue& scenarios = object.set("scenarios", emptyArray());
    for (const ScenarioResult& scenario : record.scenarios) {
        scenarios.push(scenarioToJson(scenario));
    }
    JsonValue& quality = object.set("quality", emptyArray());
    for (const QualityResult& result : record.quality) {
        quality.push(qualityResultToJson(result));
    }
    return object;
}

bool frameStatsFromJson(const JsonValue& object, FrameStatsSummary& out) {
    if (object.kind != JsonKind::Object) {
        return false;
    }
    // Clears whatever the caller passed in, after the kind check, so a rejected value leaves `out`
    // as it was.
    out = FrameStatsSummary();
    for (const StatsMember& member : kStatsMembers) {
        if (member.real != nullptr) {
            out.*member.real = jsonToDouble(object.member(member.key), 0.0);
        } else {
            out.*member.whole = jsonToRoundedInt32(object.member(member.key), 0);
        }
    }
    return true;
}

// The kind is tested before the reset, so a value that is not an object leaves `out` untouched.
// After that point nothing fails: each member is read on its own and a bad one does not affect the
// others.
bool hardwareFromJson(const JsonValue& object, HardwareInfo& out) {
    if (object.kind != JsonKind::Object) {
        return false;
    }
    out = HardwareInfo();
    out.gpuName = jsonGetString(object, "gpuName");
    out.gpuKey = jsonGetString(object, "gpuKey");
    out.gpuVendor = jsonGetString(object, "gpuVendor");
    out.driver = jsonGetString(object, "driver");
    out.cpuName = jsonGetString(object, "cpuName");
    out.os = jsonGetString(object, "os");
    out.vramMB = jsonToRoundedCount(object.member("vramMB"));
    out.ramMB = jsonToRoundedCount(object.member("ramMB"));
    out.software = jsonToBool(object.member("software"));
    out.hdr = jsonToBool(object.member("hdr"));
    out.cpuCores = jsonGetInt(object, "cpuCores", 0);
    out.cpuLogical = jsonGetInt(object, "cpuLogical", 0);
    out.width = jsonGetInt(object, "width", 0);
    out.height = jsonGetInt(object, "height", 0);
    out.refreshHz = jsonGetInt(object, "refreshHz", 0);
    // Copied whatever its kind, without the {} substitution that the writer makes.
    out.gpuFeatures = object.member("gpuFeatures");
    return true;
}

ScenarioResult scenarioFromJson(const JsonValue& object) {
    ScenarioResult scenario;
    scenario.name = jsonGetString(object, "scenario");
    // The result can be ignored: when "stats" is not an object, the new scenario keeps its zeroed
    // statistics.
    frameStatsFromJson(object.member("stats"), scenario.stats);
    for (const JsonValue& time : elementsOf(object.member("frameTimesMs"))) {
        // An unreadable time is kept as 0 and not dropped, so the number and positions of the
        // samples stay as stored.
        scenario.frameTimesMs.push_back(jsonToFloat(time, 0.0f));
    }
    for (const JsonValue& pass : elementsOf(object.member("passes"))) {
        FrameStatsSummary stats;
        // Unlike a bad frame time, a pass that is not an object is left out, which moves later
        // passes forward.
        if (frameStatsFromJson(pass, stats)) {
            scenario.passes.push_back(stats);
        }
    }
    return scenario;
}

QualityResult qualityResultFromJson(const JsonValue& object) {
    QualityResult quality;
    quality.targetFps = jsonGetInt(object, "targetFps", 0);
    quality.maxFireworks = jsonGetInt(object, "maxFireworks", 0);
    quality.maxParticles = readParticleCount(object.member("maxParticles"));
    quality.smokeScale = jsonToFloat(object.member("smokeScale"), 0.0f);
    quality.renderScale = jsonToFloat(object.member("renderScale"), 0.0f);
    quality.achievedFps = jsonToDouble(object.member("achievedFps"), 0.0);
    quality.gpuMs = jsonToDouble(object.member("gpuMs"), 0.0);
    quality.sustained = jsonToBool(object.member("sustained"));
    quality.note = jsonGetString(object, "note");
    return quality;
}

// Fills a local record and moves it into `out` as the last step, which is what keeps `out`
// unchanged on failure.
bool benchmarkRecordFromJson(const JsonValue& root, BenchmarkRecord& out) {
    // The object test has to come first, since the || chain then looks up members only on an
    // object.
    if (root.kind != JsonKind::Object || root.member("id").kind != JsonKind::String ||
        root.member("kind").kind != JsonKind::String || root.member("timestamp").kind != JsonKind::String) {
        return false;
    }
    BenchmarkRecord record;
    // A record without a format number counts as format 1. The number is stored but not checked,
    // so other formats are read by the same rules.
    record.format = jsonGetInt(root, "format", 1);
    record.id = jsonGetString(root, "id");
    record.kind = jsonGetString(root, "kind");
    record.timestamp = jsonGetString(root, "timestamp");
    record.softwareVersion = jsonGetString(root, "softwareVersion");
    record.configuration = jsonGetString(root, "configuration");
    record.notes = jsonGetString(root, "notes");
    record.estimated = jsonToBool(root.member("estimated"));
    hardwareFromJson(root.member("hardware"), record.hardware);
    record.settings = root.member("settings");
    for (const JsonValue& element : elementsOf(root.member("scenarios"))) {
        // scenarioFromJson has no way to report failure and would turn a stray number or string
        // into a nameless scenario, so such elements are skipped here.
        if (element.kind == JsonKind::Object) {
            record.scenarios.push_back(scenarioFromJson(element));
        }
    }
    for (const JsonValue& element : elementsOf(root.member("quality"))) {
        if (element.kind == JsonKind::Object) {
            record.quality.push_back(qualityResultFromJson(element));
        }
    }
    out = std::move(record);
    return true;
}

} // namespace vl
