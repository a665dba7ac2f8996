/*
 * Checks the CSV and JSON exports of benchmark records, from single numbers and fields up to whole
 * files. The CSV tests read the exported text back with a small parser of their own, so quoting is
 * undone independently of the code that wrote it, and then look at cells by column index. The JSON
 * tests parse the export and compare its elements with the records' own JSON form.
 */
#include "bench/benchmark_export.h"
#include "bench/tests/record_fixtures.h"
#include "core/tests/test_folder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace vl {
namespace {

// Splits CSV text (after the byte-order mark) into lines of unquoted fields.
std::vector<std::vector<std::string>> parseCsv(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    // The byte-order mark takes three bytes in UTF-8.
    for (size_t i = 3; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one character, so both are consumed at
            // once. This has to be tested before the closing quote, or the first of the pair would
            // end the field.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.push_back(field);
            // Only CR LF outside quotes ends a line. A lone CR or LF, or any break inside quotes,
            // stays part of the field.
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            fields.push_back(field);
            field.clear();
            lines.push_back(fields);
            fields.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // Anything left over here belongs to a last line that was never closed.
    EXPECT_TRUE(field.empty() && fields.empty()) << "the text must end with CR LF";
    return lines;
}

TEST(BenchmarkExport, CsvNumberForms) {
    struct Case {
        double value;
        const char* text;
    };
    // At most four decimals are written, without trailing zeros: 0.1234567 becomes 0.1235 and
    // 2.00004 becomes 2. Large whole numbers keep their digits instead of turning to an exponent,
    // and values that are not finite give an empty field.
    const Case cases[] = {
        {60, "60"},
        {16.5, "16.5"},
        {0.1234567, "0.1235"},
        {2.00004, "2"},
        {1e15, "1000000000000000"},
        {999999999999999, "999999999999999"},
        {-0.0, "-0"},
        {-3.25, "-3.25"},
        {0.00001, "0"},
        {std::nan(""), ""},
        {std::numeric_limits<double>::infinity(), ""},
        {-std::numeric_limits<double>::infinity(), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(csvNumber(c.value), c.text) << c.value;
    }
}

TEST(BenchmarkExport, CsvFieldsAreQuotedAndNeverReadAsFormulas) {
    struct Case {
        const char* value;
        const char* written;
    };
    // Commas, quotes, line breaks and spaces at either end call for quoting. A leading =, +, - or
    // @ gets an apostrophe in front unless the whole text is a number, so -12.5 stays as it is
    // while -1e and -inf do not. The apostrophe goes inside the quotes when both are needed.
    const Case cases[] = {
        {"budget 120000", "budget 120000"},
        {"Fixed workload, seed 20261123", "\"Fixed workload, seed 20261123\""},
        {"GPU ", "\"GPU \""},
        {" GPU", "\" GPU\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\r", "\"cr\r\""},
        {"", ""},
        {"=1+2", "'=1+2"},
        {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
        {"+cmd", "'+cmd"},
        {"-x", "'-x"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"-", "'-"},
        {"-0", "-0"},
        {"-12.5", "-12.5"},
        {"+3e5", "+3e5"},
        {"-.5", "-.5"},
        {"-1e", "'-1e"},
        {"-inf", "'-inf"},
        {"a=b", "a=b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(csvField(c.value), c.written) << c.value;
    }
}

TEST(BenchmarkExport, CsvHasOneRowPerScenarioOrTargetAndFixedColumns) {
    // Three shapes of record: scenarios only, quality targets only, and neither.
    BenchmarkRecord fixed = test::sampleRecord("f", "2026-01-01T00:00:00Z");
    fixed.quality.clear();
    BenchmarkRecord quality = test::sampleRecord("q", "2026-01-02T00:00:00Z");
    quality.scenarios.clear();
    quality.quality.push_back(quality.quality[0]);
    quality.quality[1].targetFps = 144;
    BenchmarkRecord bare = test::sampleRecord("b", "2026-01-03T00:00:00Z");
    bare.scenarios.clear();
    bare.quality.clear();
    // A formula in a record's own text shows that whole rows go through the same guard as single
    // fields.
    bare.hardware.gpuName = "=cmd|' /C calc'!A0";

    const std::string text = benchmarksCsvText({fixed, quality, bare});
    ASSERT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    const auto lines = parseCsv(text);
    // The header, two scenarios, two targets, and one row for the record that has neither.
    ASSERT_EQ(lines.size(), 1u + 2u + 2u + 1u);
    for (const auto& line : lines) {
        EXPECT_EQ(line.size(), kCsvColumnCount);
    }
    EXPECT_EQ(lines[0][0], "id");
    EXPECT_EQ(lines[0][22], "scenario");
    EXPECT_EQ(lines[0][56], "quality_note");

    const auto& scenario = lines[1];
    EXPECT_EQ(scenario[0], "f");
    EXPECT_EQ(scenario[4], "true");
    EXPECT_EQ(scenario[5], "Fixed workload, seed 20261123");
    EXPECT_EQ(scenario[11], "24564");
    EXPECT_EQ(scenario[12], "false");
    EXPECT_EQ(scenario[20], "true");
    EXPECT_EQ(scenario[22], "one-large");
    EXPECT_EQ(scenario[23], "100.5"); // avg_fps
    EXPECT_EQ(scenario[26], "123");   // avg_ms
    EXPECT_EQ(scenario[27], "122");   // min_ms
    EXPECT_EQ(scenario[42], "117");   // peak_fireworks
    EXPECT_EQ(scenario[45], "120");   // frames
    EXPECT_EQ(scenario[46], "121");   // seconds
    EXPECT_EQ(scenario[47], "2");     // passes
    // This column holds the target frame rate of quality rows, so a scenario row leaves it empty.
    EXPECT_EQ(scenario[48], "");
    EXPECT_EQ(lines[2][22], "show");
    EXPECT_EQ(lines[2][47], "0");

    const auto& target = lines[3];
    // A quality row puts a fixed word in the scenario column and leaves the frame statistics
    // empty.
    EXPECT_EQ(target[22], "quality");
    EXPECT_EQ(target[23], "");
    EXPECT_EQ(target[47], "");
    EXPECT_EQ(target[48], "60");
    // Too large for a signed 32-bit integer, so a signed conversion on the way would show.
    EXPECT_EQ(target[49], "4000000000");
    EXPECT_EQ(target[50], "0.7");
    EXPECT_EQ(target[51], "0.85");
    EXPECT_EQ(target[52], "71.5");
    EXPECT_EQ(target[53], "13.75");
    EXPECT_EQ(target[54], "300");
    EXPECT_EQ(target[55], "true");
    EXPECT_EQ(target[56], "budget 4000000000");
    EXPECT_EQ(lines[4][48], "144");

    const auto& row = lines[5];
    EXPECT_EQ(row[7], "'=cmd|' /C calc'!A0");
    // The record without results still fills its general columns, but nothing from the scenario
    // column on.
    for (size_t column = 22; column < kCsvColumnCount; ++column) {
        EXPECT_EQ(row[column], "") << column;
    }
}

TEST(BenchmarkExport, EmptyHistoryGivesOnlyTheHeaderAndAnEmptyList) {
    const std::string csv = benchmarksCsvText({});
    EXPECT_EQ(parseCsv(csv).size(), 1u);
    // The first line break is also the end of the text, so no row follows the header.
    EXPECT_EQ(csv.find("\r\n"), csv.size() - 2);

    JsonValue root;
    ASSERT_TRUE(JsonValue::parse(exportBenchmarksJson({}), root, nullptr));
    ASSERT_EQ(root.members.size(), 4u);
    EXPECT_EQ(root.members[0].first, "format");
    EXPECT_EQ(root.member("format").text, "Velarion.benchmarks");
    EXPECT_EQ(root.member("version").number, 1.0);
    // The length of a time stamp such as 2026-11-23T20:15:02Z.
    EXPECT_EQ(root.member("exported").text.size(), 20u);
    EXPECT_EQ(root.members[3].first, "records");
    EXPECT_EQ(root.member("records").kind, JsonKind::Array);
    EXPECT_TRUE(root.member("records").elements.empty());
}

TEST(BenchmarkExport, JsonExportHoldsEveryRecordInOrderAndCsvIsWrittenWhole) {
    const std::vector<BenchmarkRecord> records = {test::sampleRecord("one", "t1"),
                                                  test::sampleRecord("two", "t2")};
    JsonValue root;
    ASSERT_TRUE(JsonValue::parse(exportBenchmarksJson(records), root, nullptr));
    const JsonValue& list = root.member("records");
    ASSERT_EQ(list.elements.size(), 2u);
    // Comparing the dumps covers every written member at once.
    EXPECT_EQ(list.elements[1].dump(), benchmarkRecordToJson(records[1]).dump());

    test::TestFolder folder;
    ASSERT_TRUE(exportBenchmarksCsv(folder.file(L"export.csv"), records));
    EXPECT_EQ(test::readRaw(folder.file(L"export.csv")), benchmarksCsvText(records));
    // The parent folder does not exist, and the export has to report that as failure.
    EXPECT_FALSE(exportBenchmarksCsv(folder.file(L"missing/export.csv"), records));
}

} // namespace
} // namespace vl
