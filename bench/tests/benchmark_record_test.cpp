/*
 * Checks the JSON form of benchmark records and the text forms of their ids and time stamps.
 * Records are written, parsed and read again, and the resulting text is compared with the first,
 * which also catches members no single check names. Other tests fix the order of members and feed
 * the readers values of the wrong type or range: a record without its basic text members is
 * refused, while lesser mismatches fall back to defaults.
 */
#include "bench/benchmark_record.h"
#include "bench/json_fields.h"
#include "bench/record_time.h"
#include "bench/tests/record_fixtures.h"

#include <gtest/gtest.h>
#include <regex>

namespace vl {
namespace {

// A parse failure is reported with the parser's message and the text, but the test goes on with
// whatever value was left.
JsonValue parsed(const std::string& text) {
    JsonValue value;
    std::string error;
    EXPECT_TRUE(JsonValue::parse(text, value, &error)) << error << "\n" << text;
    return value;
}

// Members keep the order in which they stand in the text, so the result can be compared as a list.
std::vector<std::string> keysOf(const JsonValue& object) {
    std::vector<std::string> keys;
    for (const auto& member : object.members) {
        keys.push_back(member.first);
    }
    return keys;
}

TEST(BenchmarkRecord, WrittenAndReadBackIsEqual) {
    const BenchmarkRecord record = test::sampleRecord("20261123T201502Z-3fa9", "2026-11-23T20:15:02Z");
    const std::string text = benchmarkRecordToJson(record).dump();
    BenchmarkRecord back;
    ASSERT_TRUE(benchmarkRecordFromJson(parsed(text), back));
    EXPECT_EQ(back.id, record.id);
    EXPECT_EQ(back.kind, record.kind);
    EXPECT_EQ(back.timestamp, record.timestamp);
    EXPECT_EQ(back.softwareVersion, record.softwareVersion);
    EXPECT_EQ(back.configuration, record.configuration);
    EXPECT_EQ(back.estimated, record.estimated);
    EXPECT_EQ(back.notes, record.notes);
    // Compared with the number itself, so a changed format version has to be changed here too.
    EXPECT_EQ(back.format, 1);
    EXPECT_EQ(back.scenarios, record.scenarios);
    EXPECT_EQ(back.quality, record.quality);
    EXPECT_EQ(back.hardware.gpuKey, record.hardware.gpuKey);
    EXPECT_EQ(back.hardware.vramMB, record.hardware.vramMB);
    EXPECT_EQ(back.hardware.refreshHz, 144);
    EXPECT_TRUE(back.hardware.hdr);
    // Whatever was missed above shows as a difference in the text.
    EXPECT_EQ(benchmarkRecordToJson(back).dump(), text);
}

TEST(BenchmarkRecord, MembersAreWrittenInTheirFixedOrder) {
    BenchmarkRecord record = test::sampleRecord("a", "b");
    // Null settings and features stand for a record that never had any; the text compared at the
    // end shows what is written for them.
    record.settings = JsonValue();
    record.hardware.gpuFeatures = JsonValue();
    // Chosen for rounding to three decimals: 16.66666 goes up, 0.0004 vanishes to 0, and 2.0625
    // lies exactly halfway and goes up to 2.063.
    record.scenarios[0].frameTimesMs = {16.66666f, 0.0004f, 2.0625f};
    const JsonValue json = benchmarkRecordToJson(record);
    EXPECT_EQ(keysOf(json), (std::vector<std::string>{"format", "id", "kind", "timestamp", "softwareVersion",
                                                      "configuration", "estimated", "notes", "hardware",
                                                      "settings", "scenarios", "quality"}));
    EXPECT_EQ(keysOf(json.member("hardware")),
              (std::vector<std::string>{"gpuName", "gpuKey", "gpuVendor", "driver", "vramMB", "software",
                                        "cpuName", "cpuCores", "cpuLogical", "ramMB", "width", "height",
                                        "refreshHz", "hdr", "os", "gpuFeatures"}));
    // The second sample scenario has no passes, yet the member must still be written.
    const JsonValue& scenario = json.member("scenarios").elements[1];
    EXPECT_EQ(keysOf(scenario), (std::vector<std::string>{"scenario", "stats", "frameTimesMs", "passes"}));
    EXPECT_EQ(keysOf(scenario.member("stats")),
              (std::vector<std::string>{"avgFps",       "low1Fps",       "low01Fps",
                                        "avgMs",        "minMs",         "medianMs",
                                        "p95Ms",        "p99Ms",         "maxMs",
                                        "cpuMs",        "gpuMs",         "gpuSimMs",
                                        "gpuSparksMs",  "gpuSmokeMs",    "gpuPostMs",
                                        "avgParticles", "peakParticles", "particlesPerSecond",
                                        "avgSmoke",     "peakFireworks", "ramMB",
                                        "vramMB",       "frames",        "seconds"}));
    EXPECT_EQ(keysOf(json.member("quality").elements[0]),
              (std::vector<std::string>{"targetFps", "maxParticles", "smokeScale", "renderScale",
                                        "achievedFps", "gpuMs", "maxFireworks", "sustained", "note"}));

    // The four values are appended to one string without separators: null settings and null
    // features each give {}, the missing passes give [], and the rounded frame times follow.
    std::string text;
    json.member("settings").write(text, 0, 0);
    json.member("hardware").member("gpuFeatures").write(text, 0, 0);
    scenario.member("passes").write(text, 0, 0);
    json.member("scenarios").elements[0].member("frameTimesMs").write(text, 0, 0);
    EXPECT_EQ(text, "{}{}[][16.667,0,2.063]");
}

// Reads a stats, hardware or quality object and writes it again.
JsonValue readAndWriteAgain(const std::string& what, const JsonValue& object) {
    // The stats and hardware readers fill an object and report whether they could; the quality
    // reader returns its result directly and has no failure to report. Any other word is treated
    // as quality.
    if (what == "stats") {
        FrameStatsSummary stats;
        EXPECT_TRUE(frameStatsFromJson(object, stats));
        return frameStatsToJson(stats);
    }
    if (what == "hardware") {
        HardwareInfo hardware;
        EXPECT_TRUE(hardwareFromJson(object, hardware));
        return hardwareToJson(hardware);
    }
    return qualityResultToJson(qualityResultFromJson(object));
}

// Each case: one member of a stats, hardware or quality object as stored in
// a file, and what the reader makes of it.
TEST(BenchmarkRecord, LenientReadingTakesDefaultsForWhatDoesNotFit) {
    struct Case {
        const char* object; // "stats", "hardware" or "quality"
        const char* member;
        const char* stored;
        double expected;
    };
    // Whole numbers round halves away from zero, so 59.5 gives 60 and -59.5 gives -60, and true
    // counts as 1. The range is tested after rounding: 2147483647.4 still fits, while 2147483648
    // gives 0. Unsigned members turn negatives into 0. maxParticles alone is capped when too
    // large, 5e9 becoming 4294967295, but an infinite value gives 0 there too. smokeScale is
    // limited to the range of a float, and for switches any finite number but zero means on.
    const Case cases[] = {
        {"stats", "frames", "59.5", 60},
        {"stats", "frames", "-59.5", -60},
        {"stats", "frames", "true", 1},
        {"stats", "frames", "\"12\"", 0},
        {"stats", "frames", "2147483647.4", 2147483647},
        {"stats", "frames", "2147483648", 0},
        {"stats", "frames", "nan", 0},
        {"stats", "frames", "1e999", 0},
        {"stats", "avgFps", "-inf", 0},
        {"stats", "avgFps", "false", 0},
        {"stats", "avgFps", "null", 0},
        {"stats", "avgFps", "12.5", 12.5},
        {"hardware", "vramMB", "-3", 0},
        {"hardware", "vramMB", "true", 1},
        {"hardware", "vramMB", "1024.5", 1025},
        {"hardware", "vramMB", "1e30", 0},
        {"hardware", "vramMB", "inf", 0},
        {"hardware", "width", "1919.5", 1920},
        {"hardware", "width", "-1e10", 0},
        {"hardware", "hdr", "2", 1},
        {"hardware", "hdr", "nan", 0},
        {"hardware", "hdr", "\"true\"", 0},
        {"quality", "maxParticles", "5e9", 4294967295.0},
        {"quality", "maxParticles", "-1", 0},
        {"quality", "maxParticles", "1e999", 0},
        {"quality", "maxParticles", "true", 1},
        {"quality", "smokeScale", "1e300", 0},
        {"quality", "smokeScale", "0.25", 0.25},
        {"quality", "targetFps", "143.5", 144},
        {"quality", "sustained", "0.5", 1},
    };
    for (const Case& c : cases) {
        // The object holds this one member only, so the readers also have to manage with all
        // others absent.
        const JsonValue object = parsed(std::string("{\"") + c.member + "\": " + c.stored + "}");
        const JsonValue back = readAndWriteAgain(c.object, object);
        // Switches are compared as 1 or 0. The fallback -999 is no expected value, so a member
        // that was not written fails its case.
        EXPECT_EQ(jsonToDouble(back.member(c.member), -999), c.expected) << c.member << ": " << c.stored;
    }
}

TEST(BenchmarkRecord, ReadingSkipsWhatIsNotARecordOrNotAnElement) {
    // A refused record must leave the target as it was, which the id shows after each attempt.
    BenchmarkRecord untouched;
    untouched.id = "keep";
    // An array instead of an object, a kind that is not text, and a missing time stamp.
    for (const char* text :
         {"[]", "{\"id\": \"a\", \"kind\": 3, \"timestamp\": \"t\"}", "{\"id\": \"a\", \"kind\": \"k\"}"}) {
        EXPECT_FALSE(benchmarkRecordFromJson(parsed(text), untouched)) << text;
        EXPECT_EQ(untouched.id, "keep");
    }
    BenchmarkRecord record;
    // Only the three required members are right here. Everything else has a wrong type somewhere,
    // and the record must still be accepted.
    ASSERT_TRUE(benchmarkRecordFromJson(
        parsed(R"({"id": "a", "kind": "k", "timestamp": "t", "format": "two", "hardware": 5,
                   "scenarios": [1, {"scenario": 7, "stats": [], "frameTimesMs": [1.5, true, "x", 1e300],
                                     "passes": [{}, 3]}],
                   "quality": {"targetFps": 60}})"),
        record));
    EXPECT_EQ(record.format, 1);
    EXPECT_EQ(record.settings.kind, JsonKind::Null);
    EXPECT_EQ(record.hardware.gpuFeatures.kind, JsonKind::Null);
    // The bare number in the list is dropped; the object stays although its name and stats are
    // unusable.
    ASSERT_EQ(record.scenarios.size(), 1u);
    EXPECT_EQ(record.scenarios[0].name, "");
    EXPECT_EQ(record.scenarios[0].stats, FrameStatsSummary());
    // Frame times are not dropped like scenarios and passes: true reads as 1, while text and
    // 1e300, too large for a float, read as 0. The list keeps its length, and each time its place.
    EXPECT_EQ(record.scenarios[0].frameTimesMs, (std::vector<float>{1.5f, 1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(record.scenarios[0].passes.size(), 1u);
    // A single object where a list belongs is not taken as its one element.
    EXPECT_TRUE(record.quality.empty());

    // Filled beforehand, so that a failed read which reset or partly changed the figures would
    // show.
    FrameStatsSummary stats = test::sampleStats(1);
    EXPECT_FALSE(frameStatsFromJson(JsonValue(3.0), stats));
    EXPECT_EQ(stats, test::sampleStats(1));
}

TEST(BenchmarkRecord, FindScenarioMatchesTheExactNameFirst) {
    BenchmarkRecord record = test::sampleRecord("a", "b");
    // The copy at the end has the same name as the first, and comparing addresses shows which one
    // is found. The addresses are taken after this call, since adding an element can move the
    // others.
    record.scenarios.push_back(record.scenarios[0]);
    EXPECT_EQ(record.findScenario("one-large"), &record.scenarios[0]);
    EXPECT_EQ(record.findScenario("show"), &record.scenarios[1]);
    // Capitals count, and an empty name finds nothing.
    EXPECT_EQ(record.findScenario("One-large"), nullptr);
    EXPECT_EQ(record.findScenario(""), nullptr);
}

TEST(RecordTime, IdsAndTimestampsHaveTheirFixedForms) {
    // Month, day and clock fields of one digit show the padding with zeros.
    const UtcTime time{2026, 11, 3, 7, 5, 2};
    EXPECT_EQ(formatRecordId(time, 0x3fa9), "20261103T070502Z-3fa9");
    // Small random values are padded as well, so ids keep one length.
    EXPECT_EQ(formatRecordId(time, 0x000a), "20261103T070502Z-000a");
    EXPECT_EQ(formatIsoTimestamp(time), "2026-11-03T07:05:02Z");
    // The current time is not known in advance, so only its form is checked; the pattern expects a
    // year that begins with 20.
    EXPECT_TRUE(std::regex_match(newRecordId(), std::regex("20[0-9]{6}T[0-9]{6}Z-[0-9a-f]{4}")));
    const std::string now = isoTimestampUtc();
    EXPECT_TRUE(std::regex_match(
        now, std::regex("20[0-9]{2}-[01][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-5][0-9]Z")))
        << now;
}

} // namespace
} // namespace vl
