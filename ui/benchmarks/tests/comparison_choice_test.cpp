/*
 * Exercises the choices behind comparing benchmark results on hand-built histories: which two
 * records are paired, which scenarios and table rows follow from them, and when a notice about a
 * new graphics card appears. A pair holds positions in the history's record list, the previous one
 * first and the current one second, with -1 for a side that has no record. The notice tests add a
 * calibration store, because the answer there depends on both the cards the store remembers and
 * the cards found in the history.
 */
#include "ui/benchmarks/comparison_choice.h"

#include "core/tests/test_folder.h"
#include "fixtures.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

using test::makeRecord;

// The tests pass kMine as the card now in the machine; kOld stands for any different card.
const std::string kMine = "10de:2684:00000000:a1";
const std::string kOld = "1002:73bf:00000000:c1";

// List order becomes record position, so in these histories the ids "0", "1" and so on match the
// numbers in the expected pairs.
BenchmarkHistory historyOf(std::vector<BenchmarkRecord> records) {
    BenchmarkHistory history;
    history.records = std::move(records);
    return history;
}

TEST(DefaultComparison, PrefersTheKindOnThisCardAgainstAnotherCard) {
    const BenchmarkHistory history = historyOf({
        makeRecord("0", "fixed", kOld, "2026-01-01T00:00:00Z"),
        makeRecord("1", "quality", kOld, "2026-01-02T00:00:00Z"),
        makeRecord("2", "fixed", kMine, "2026-01-03T00:00:00Z"),
        makeRecord("3", "quality", kMine, "2026-01-04T00:00:00Z"),
        makeRecord("4", "calibration", kMine, "2026-01-05T00:00:00Z"),
    });
    // An empty kind leaves the choice of kind open. In the last case the newest record, 4, becomes
    // current, and it has no partner because it is the only calibration in the history.
    struct Case {
        std::string gpuKey;
        std::string kind;
        ComparedPair pair;
    } cases[] = {
        {kMine, "", {0, 2}},             // "fixed" comes first among the kinds
        {kMine, "quality", {1, 3}},      // the kind just run
        {kMine, "calibration", {-1, 4}}, // no calibration elsewhere, none older
        {"", "", {-1, 4}},               // no card here: the newest record of all
    };
    for (const Case& c : cases) {
        EXPECT_EQ(selectDefaultComparison(history, c.gpuKey, c.kind), c.pair) << c.kind;
    }
    // An empty history gives a default pair even though a card and a kind are requested.
    EXPECT_EQ(selectDefaultComparison(BenchmarkHistory(), kMine, "fixed"), ComparedPair{});
}

TEST(DefaultComparison, FallsBackToTheNearestOlderRecordOfTheSameKind) {
    const BenchmarkHistory history = historyOf({
        makeRecord("0", "fixed", kMine, "2026-01-01T00:00:00Z"),
        makeRecord("1", "quality", kMine, "2026-01-02T00:00:00Z"),
        makeRecord("2", "fixed", kMine, "2026-01-03T00:00:00Z"),
    });
    // With no other card present, the partner comes from this card. Record 1 is nearer in time to
    // 2 but is of kind "quality", so it is passed over for 0.
    EXPECT_EQ(selectDefaultComparison(history, kMine, ""), (ComparedPair{0, 2}));
    EXPECT_EQ(selectDefaultComparison(historyOf({history.records[0]}), kMine, ""), (ComparedPair{-1, 0}));
}

TEST(Activation, KeepsThePreviousUnlessItIsTheActivatedRecord) {
    const BenchmarkHistory history = historyOf({
        makeRecord("0", "fixed", kOld, "2026-01-01T00:00:00Z"),
        makeRecord("1", "fixed", kMine, "2026-01-02T00:00:00Z"),
        makeRecord("2", "fixed", kMine, "2026-01-03T00:00:00Z"),
    });
    // The activated record becomes the current one while the previous side, 0, stays as it was.
    EXPECT_EQ(activateHistoryRecord(history, {0, 2}, 1), (ComparedPair{0, 1}));
    // Record 1 is already the previous one and cannot be compared with itself, so a new partner is
    // looked up.
    EXPECT_EQ(activateHistoryRecord(history, {1, 2}, 1), (ComparedPair{0, 1})); // partner on another card
    EXPECT_EQ(activateHistoryRecord(history, {0, 2}, 0), (ComparedPair{2, 0})); // newest on any other card
    // With no previous record to keep, a partner is found as well: 0 on the other card wins over
    // the more recent 1 on the same card.
    EXPECT_EQ(activateHistoryRecord(history, {-1, -1}, 2), (ComparedPair{0, 2}));
    EXPECT_EQ(activateHistoryRecord(history, {0, 2}, 7), (ComparedPair{0, 2})); // not a record: unchanged
}

TEST(PreviousGpuButton, TakesTheFirstKindWithBothCards) {
    const BenchmarkHistory history = historyOf({
        makeRecord("0", "quality", kOld, "2026-01-01T00:00:00Z"),
        makeRecord("1", "fixed", kMine, "2026-01-02T00:00:00Z"),
        makeRecord("2", "quality", kMine, "2026-01-03T00:00:00Z"),
    });
    // The "fixed" kind would come first, but the other card has no such record, so "quality"
    // supplies the pair.
    EXPECT_EQ(previousGpuComparison(history, kMine), (ComparedPair{0, 2}));
    const BenchmarkHistory mineOnly = historyOf({history.records[1]});
    // Without a second card the current side is still filled and only the previous side stays -1.
    EXPECT_EQ(previousGpuComparison(mineOnly, kMine), (ComparedPair{-1, 0}));
}

TEST(GraphScenarios, CurrentFirstThenMissingOnesAndTheChoiceSurvives) {
    BenchmarkRecord previous = makeRecord("p", "fixed", kOld, "t");
    previous.scenarios = {test::makeScenario("finale", 1), test::makeScenario("quiet", 1)};
    BenchmarkRecord current = makeRecord("c", "fixed", kMine, "t");
    current.scenarios = {test::makeScenario("quiet", 1), test::makeScenario("volley", 1),
                         test::makeScenario("quiet", 2)};
    const std::vector<std::string> names = graphScenarioNames(&previous, &current);
    // The current record's order leads and its repeated "quiet" is listed once; "finale", found
    // only in the previous record, goes last.
    EXPECT_EQ(names, (std::vector<std::string>{"quiet", "volley", "finale"}));
    EXPECT_EQ(chooseGraphScenario(names, "finale"), "finale");
    // A choice that is no longer listed falls back to the first name, or to an empty string when
    // the list is empty.
    EXPECT_EQ(chooseGraphScenario(names, "gone"), "quiet");
    EXPECT_EQ(chooseGraphScenario({}, "gone"), "");
    EXPECT_TRUE(graphScenarioNames(nullptr, nullptr).empty());
}

TEST(ComparisonTable, GroupsInOrderAndSkipsEmptyRows) {
    BenchmarkRecord current = makeRecord("c", "quality", kMine, "t");
    current.scenarios = {test::makeScenario("quiet", 60.0)};
    current.quality = {test::makeQuality(60, 100000)};
    const ComparisonTable table = buildComparisonTable(nullptr, &current);
    ASSERT_FALSE(table.shown.empty());
    ASSERT_EQ(table.groups.size(), 2u);
    EXPECT_EQ(table.groups[0].header, L"Scenario: quiet");
    EXPECT_EQ(table.groups[1].header, L"Maximum useful visual complexity");
    int32_t lastGroup = 0;
    for (const ComparisonTableRow& row : table.shown) {
        // Shown rows refer to the full row list by index, so the two lists must stay in step when
        // rows are filtered or sorted.
        const ComparisonRow& source = table.rows[row.rowIndex];
        EXPECT_TRUE(source.hasBase || source.hasCurrent);
        EXPECT_GE(row.groupId, lastGroup); // groups come in order of first appearance
        lastGroup = row.groupId;
        EXPECT_EQ(row.cells[1], L"\u2014"); // one record only: no previous values
        EXPECT_EQ(row.cells[3], L"\u2014");
    }
    EXPECT_LT(table.shown.size(), table.rows.size()); // optional metrics without values are left out
    EXPECT_TRUE(buildComparisonTable(nullptr, nullptr).rows.empty());
}

// GoogleTest constructs a new fixture object for each test, so entries remembered in one test are
// not in the store object of the next.
class Notice : public ::testing::Test {
  protected:
    // Must be declared before the store: members are initialised in declaration order, and the
    // store's initialiser calls this folder.
    test::TestFolder folder;
    CalibrationStore store{folder.file(L"calibration.json")};
    void remember(const std::string& key, const std::string& name) {
        CalibrationEntry entry;
        entry.gpuKey = key;
        entry.gpuName = name;
        store.add(entry);
    }
};

TEST_F(Notice, NewCardWithResultsOfBothOffersTheComparison) {
    remember(kOld, "Old Card");
    const BenchmarkHistory history =
        historyOf({makeRecord("0", "fixed", kOld, "t1"), makeRecord("1", "fixed", kMine, "t2")});
    // The old card's name can only come from the store here, as the history records carry no
    // names.
    const GpuNotice notice = newGpuNotice(kMine, L"New Card", history, store, "");
    EXPECT_EQ(notice.state, NoticeState::CompareAcrossCards);
    EXPECT_EQ(notice.text,
              L"New graphics card detected: New Card (previously Old Card). Your earlier results are kept.");
    EXPECT_STREQ(noticeButtonText(notice.state), L"Compare with previous GPU");
}

TEST_F(Notice, NewCardWithoutItsOwnResultsSuggestsARun) {
    // The store entry has no name, so the expected text must take "Old Card" from the history
    // record.
    remember(kOld, "");
    const BenchmarkHistory history = historyOf({makeRecord("0", "fixed", kOld, "t1", "Old Card")});
    const GpuNotice notice = newGpuNotice(kMine, L"New Card", history, store, "");
    EXPECT_EQ(notice.state, NoticeState::RunSuggested);
    EXPECT_EQ(notice.text,
              L"New graphics card detected: New Card (previously Old Card). Run the fixed benchmark to "
              L"compare the two cards.");
    EXPECT_STREQ(noticeButtonText(notice.state), L"Run fixed benchmark");
}

TEST_F(Notice, OtherCardsOnlyInTheHistory) {
    const BenchmarkHistory history = historyOf(
        {makeRecord("0", "fixed", "aaaa", "t1", "First"), makeRecord("1", "fixed", kOld, "t2", "Old Card")});
    // With nothing in the store, the other card comes from the history, and the later record's
    // "Old Card" is named rather than "First".
    const GpuNotice notice = newGpuNotice(kMine, L"New Card", history, store, "");
    EXPECT_EQ(notice.state, NoticeState::RunSuggested);
    EXPECT_EQ(notice.text,
              L"No results yet for New Card. Run the fixed benchmark to compare it with Old Card.");
    // Dismissed for this card it stays away; dismissed for another it shows.
    EXPECT_EQ(newGpuNotice(kMine, L"New Card", history, store, kMine).state, NoticeState::None);
    EXPECT_EQ(newGpuNotice(kMine, L"New Card", history, store, kOld).state, NoticeState::RunSuggested);
}

TEST_F(Notice, ADismissedCardStillHearsOfACardChange) {
    remember(kOld, "Old Card");
    const BenchmarkHistory history = historyOf({makeRecord("0", "fixed", kOld, "t1", "Old Card")});
    // The same dismissal hides the notice when the store is empty; here the store last knew
    // another card, and that change outweighs it.
    EXPECT_EQ(newGpuNotice(kMine, L"New Card", history, store, kMine).state, NoticeState::RunSuggested);
}

TEST_F(Notice, NothingToSay) {
    const BenchmarkHistory mine =
        historyOf({makeRecord("0", "fixed", kMine, "t1"), makeRecord("1", "fixed", kOld, "t2")});
    EXPECT_EQ(newGpuNotice(kMine, L"New", mine, store, "").state, NoticeState::None); // store knows no card
    // An empty key means no card was identified, so results of another card alone raise no notice.
    EXPECT_EQ(newGpuNotice("", L"", historyOf({makeRecord("0", "fixed", kOld, "t")}), store, "").state,
              NoticeState::None);
    // These checks share one store and build on each other, so their order matters: the first
    // needs it empty, this one needs kMine as its only card.
    remember(kMine, "New");
    EXPECT_EQ(newGpuNotice(kMine, L"New", mine, store, "").state, NoticeState::None);
    store.rememberedGpuKey = kMine;
    remember(kOld, "Old"); // a newer entry of another card, but the user last saw this one
    EXPECT_EQ(newGpuNotice(kMine, L"New", mine, store, "").state, NoticeState::None);
}

} // namespace
} // namespace vl
