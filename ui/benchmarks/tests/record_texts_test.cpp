/*
 * Checks the texts that the benchmarks window builds from stored records: timestamps, kind labels,
 * grouped numbers, comparison cells, history rows, the summary sentence and card names. Most tests
 * walk a table of inputs and expected strings, so a new rule is covered by adding a row. Records
 * come from the fixtures and are then changed field by field, which keeps each expectation next to
 * the value that causes it. Missing or unusable values are expected to turn into a dash or a
 * fallback text.
 */
#include "ui/benchmarks/record_texts.h"

#include "fixtures.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vl {
namespace {

// A fixed conversion in place of the system's, so the expected text doesn't depend on the time
// zone of the machine. It changes the hour in place and carries nothing into the next day, so
// stored hours must stay below 22: 20:15 becomes 22:15.
bool addTwoHours(UtcTime& time) {
    time.hour += 2;
    return true;
}
// Reports failure and leaves the time as it was, so the formatter has the parsed UTC time to fall
// back on.
bool failConversion(UtcTime&) {
    return false;
}

TEST(RecordTimestamp, ParsesOrKeepsTheStoredText) {
    // Text that can't be parsed comes back unchanged, including its "T". With a null toLocal the
    // parsed fields are shown unconverted. The year of fourteen digits doesn't fit a 32-bit int,
    // so it has to be rejected rather than wrapped into some other year.
    struct Case {
        const char* stored;
        UtcToLocal toLocal;
        const wchar_t* shown;
    } cases[] = {
        {"2026-11-23T20:15:02Z", addTwoHours, L"2026-11-23 22:15"},
        {"2026-11-23T20:15:02Z", failConversion, L"2026-11-23 20:15"}, // UTC when conversion fails
        {"2026-11-23T20:15", nullptr, L"2026-11-23 20:15"},            // five fields are enough
        {"2026-11-23T20", nullptr, L"2026-11-23T20"},                  // four are not
        {"yesterday", nullptr, L"yesterday"},
        {"", nullptr, L""},
        {"99999999999999-1-1T1:1:1", nullptr, L"99999999999999-1-1T1:1:1"}, // no overflowing field
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatRecordTimestamp(c.stored, c.toLocal), c.shown) << c.stored;
    }
}

TEST(KindLabel, NamesEachKindAndMarksQuickAndEstimated) {
    auto record = [](const std::string& kind, JsonValue quick, bool estimated) {
        BenchmarkRecord r = test::makeRecord("a", kind, "k", "t");
        // A null value leaves the setting out altogether, so those rows test a record that has no
        // "quick" entry, not one that stores null.
        if (quick.kind != JsonKind::Null) {
            r.settings.set("quick", quick);
        }
        r.estimated = estimated;
        return r;
    };
    // Numbers count as switches by being nonzero: 2.0 marks the run as quick and 0.0 does not. A
    // kind without a label of its own, such as "custom", is shown as stored.
    struct Case {
        BenchmarkRecord record;
        const wchar_t* label;
    } cases[] = {
        {record("fixed", JsonValue(), false), L"Fixed"},
        {record("fixed", JsonValue(true), false), L"Fixed (quick)"},
        {record("fixed", JsonValue(2.0), false), L"Fixed (quick)"},
        {record("fixed", JsonValue(0.0), false), L"Fixed"},
        {record("fixed", JsonValue("yes"), false), L"Fixed"}, // a text is not a switch
        {record("quality", JsonValue(), true), L"Maximum quality (estimated)"},
        {record("calibration", JsonValue(), false), L"Calibration"},
        {record("custom", JsonValue(), false), L"custom"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(benchmarkKindLabel(c.record), c.label);
    }
}

TEST(Numbers, ThousandsRoundHalfToEvenAndGroup) {
    // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. -0.4 rounds to zero and must
    // lose its minus sign. 1e20 is beyond the range of a 64-bit integer, so the digits can't come
    // from a conversion to one. NaN and infinity become a dash.
    struct Case {
        double value;
        const wchar_t* text;
    } cases[] = {
        {0.0, L"0"},
        {999.0, L"999"},
        {1000.0, L"1,000"},
        {1234567.0, L"1,234,567"},
        {-1234.0, L"-1,234"},
        {2.5, L"2"},
        {3.5, L"4"},
        {-0.4, L"0"},
        {1e20, L"100,000,000,000,000,000,000"},
        {NAN, L"\u2014"},
        {INFINITY, L"\u2014"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatThousands(c.value), c.text) << c.value;
    }
    EXPECT_EQ(formatMetricNumber(12.345, 2), L"12.35");
    // Without decimals the metric format still groups thousands.
    EXPECT_EQ(formatMetricNumber(12345.0, 0), L"12,345");
}

// Builds a row from the fields the formatters are tested with. bothPresent is derived from the two
// flags so that a case can't contradict itself, but hasChange is passed separately: a base of 0
// gives two present values and yet no percentage.
ComparisonRow row(const std::string& unit, int decimals, bool hasBase, double base, bool hasCurrent,
                  double current, bool hasChange, double change) {
    ComparisonRow r;
    r.unit = unit;
    r.decimals = decimals;
    r.hasBase = hasBase;
    r.base = base;
    r.hasCurrent = hasCurrent;
    r.current = current;
    r.bothPresent = hasBase && hasCurrent;
    r.hasChange = hasChange;
    r.changePercent = change;
    return r;
}

TEST(ComparisonCells, ValuesCarryTheirUnits) {
    // The unit decides the ending: "x" becomes a multiplication sign without a space,
    // "particles/s" shortens to "/s", and "particles" is dropped. The side picks base or current,
    // and the other value is mostly a filler 1. In the last row the base is absent, so the cell is
    // a dash although the current value is 60.
    struct Case {
        ComparisonRow row;
        ComparisonSide side;
        bool estimated;
        const wchar_t* text;
    } cases[] = {
        {row("fps", 1, true, 59.94, true, 1, false, 0), ComparisonSide::Previous, false, L"59.9 fps"},
        {row("ms", 2, true, 1, true, 16.667, false, 0), ComparisonSide::Current, false, L"16.67 ms"},
        {row("MB", 0, true, 2048, true, 1, false, 0), ComparisonSide::Previous, false, L"2,048 MB"},
        {row("x", 2, true, 0.5, true, 1, false, 0), ComparisonSide::Previous, false, L"0.50\u00d7"},
        {row("particles/s", 0, true, 1e6, true, 1, false, 0), ComparisonSide::Previous, false,
         L"1,000,000 /s"},
        {row("particles", 0, true, 1500, true, 1, false, 0), ComparisonSide::Previous, true,
         L"1,500 (estimated)"},
        {row("fps", 1, false, 0, true, 60, false, 0), ComparisonSide::Previous, false, L"\u2014"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatComparisonValue(c.row, c.side, c.estimated), c.text);
    }
}

TEST(ComparisonCells, ChangeTextAndToneAgree) {
    // The tone follows the rounded text, not the raw number: 0.04 and -0.04 both print as 0.0%
    // without a sign and stay neutral. Negative changes use the minus sign U+2212, not a hyphen.
    // "n/a" means both values exist but have no percentage; the dash means a value is missing.
    struct Case {
        ComparisonRow row;
        const wchar_t* text;
        ChangeTone tone;
    } cases[] = {
        {row("fps", 1, true, 1, true, 1, true, 0.04), L"0.0%", ChangeTone::Neutral},
        {row("fps", 1, true, 1, true, 1, true, -0.04), L"0.0%", ChangeTone::Neutral},
        {row("fps", 1, true, 1, true, 1, true, -12.5), L"\u221212.5%", ChangeTone::Worse},
        {row("fps", 1, true, 1, true, 1, true, 5.0), L"+5.0%", ChangeTone::Better},
        {row("fps", 1, true, 0, true, 1, false, 0), L"n/a", ChangeTone::Neutral},
        {row("fps", 1, false, 0, true, 1, false, 0), L"\u2014", ChangeTone::Neutral},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatChangeText(c.row), c.text);
        EXPECT_EQ(changeTone(c.row), c.tone) << c.row.changePercent;
    }
}

TEST(HistoryCells, ShowMeansDashesAndBudgets) {
    BenchmarkRecord record = test::makeRecord("a", "fixed", "10de:1234:00000000:a1", "2026-01-02T03:04:05Z");
    record.hardware.driver = "31.0.15.1";
    record.softwareVersion = "1.4.2";
    const auto empty = historyRowCells(record, nullptr);
    EXPECT_EQ(empty[2], L"10de:1234:00000000:a1"); // no name: the key
    EXPECT_EQ(empty[4], L"\u2014");
    EXPECT_EQ(empty[5], L"\u2014");
    EXPECT_EQ(empty[6], L"\u2014");
    EXPECT_EQ(empty[7], L"\u2014");

    record.hardware.gpuName = "Card & Co";
    record.hardware.width = 2560;
    record.hardware.height = 1440;
    // The scenario mean is (60 + 90) / 2 = 75.0. Of the three quality entries the cell shows
    // 1,234,567, which is neither the first nor the last, so picking by position would fail.
    record.scenarios = {test::makeScenario("a", 60.0), test::makeScenario("b", 90.0)};
    record.quality = {test::makeQuality(30, 5), test::makeQuality(60, 1234567), test::makeQuality(60, 9)};
    const auto cells = historyRowCells(record, nullptr);
    const std::array<std::wstring, kHistoryColumnCount> expected = {
        L"2026-01-02 03:04", L"Fixed", L"Card & Co", L"31.0.15.1", L"2560 \u00d7 1440", L"75.0", L"37.5",
        L"1,234,567",        L"1.4.2"};
    // Comparing the whole array also pins the column order, which the column widths and headings
    // have to follow.
    EXPECT_EQ(cells, expected);
    EXPECT_EQ(recordComboLabel(record, nullptr),
              L"2026-01-02 03:04  \u00b7  Fixed  \u00b7  Card & Co  \u00b7  2560 \u00d7 1440");
}

TEST(HistorySummary, CountsResultsCardsAndSkippedFiles) {
    BenchmarkHistory history;
    EXPECT_EQ(historySummaryText(history),
              L"No benchmark results yet. Results are kept permanently so you can "
              L"compare graphics cards later.");
    // The keys are k1, k2 and k1 again, so three results count as two cards: cards are told apart
    // by key.
    history.records = {test::makeRecord("a", "fixed", "k1", "t1"), test::makeRecord("b", "fixed", "k2", "t2"),
                       test::makeRecord("c", "fixed", "k1", "t3")};
    history.warnings = {"bad.json: not a record"};
    EXPECT_EQ(historySummaryText(history),
              L"3 results from 2 graphics cards.  1 unreadable file was skipped.");
    // One record and two warnings swap singular and plural in both sentences compared with the
    // case above.
    history.records.resize(1);
    history.warnings.push_back("x");
    EXPECT_EQ(historySummaryText(history),
              L"1 result from 1 graphics card.  2 unreadable files were skipped.");
}

TEST(GpuNames, HistoryThenCalibrationThenFallback) {
    BenchmarkHistory history;
    // The first record has no name and is passed over; "Old" then wins over "Newer" although both
    // belong to k1. An unknown key is shown itself, and an empty key gives words that fit into a
    // sentence.
    history.records = {test::makeRecord("a", "fixed", "k1", "t1"),
                       test::makeRecord("b", "fixed", "k1", "t2", "Old"),
                       test::makeRecord("c", "fixed", "k1", "t3", "Newer")};
    CalibrationEntry entry;
    entry.gpuKey = "k2";
    entry.gpuName = "Calibrated";
    const std::vector<CalibrationEntry> calibration = {entry};
    EXPECT_EQ(gpuNameForKey("k1", history, calibration), L"Old"); // the oldest named record
    EXPECT_EQ(gpuNameForKey("k2", history, calibration), L"Calibrated");
    EXPECT_EQ(gpuNameForKey("k3", history, calibration), L"k3");
    EXPECT_EQ(gpuNameForKey("", history, calibration), L"the previous card");
}

} // namespace
} // namespace vl
