/*
 * Checks the folder of benchmark records: how files are named, how saving and loading treat it,
 * and how records are ordered and searched. Most tests point a history at a temporary folder, save
 * records or write raw files there, and then look at the list in memory or load the folder again
 * into a second history. The search test fills the list directly and needs no folder.
 */
#include "bench/benchmark_history.h"
#include "bench/tests/record_fixtures.h"
#include "core/folders.h"
#include "core/tests/test_folder.h"

#include <atomic>
#include <gtest/gtest.h>
#include <set>
#include <thread>

namespace vl {
namespace {

using test::TestFolder;

// Sets only what the searches look at, card key and kind, on top of the sample record.
BenchmarkRecord recordOn(const std::string& id, const std::string& timestamp, const std::string& gpuKey,
                         const std::string& kind) {
    BenchmarkRecord record = test::sampleRecord(id, timestamp);
    record.hardware.gpuKey = gpuKey;
    record.kind = kind;
    return record;
}

// Ids in list order, so one comparison checks both content and sorting.
std::vector<std::string> idsOf(const BenchmarkHistory& history) {
    std::vector<std::string> ids;
    for (const BenchmarkRecord& record : history.records) {
        ids.push_back(record.id);
    }
    return ids;
}

TEST(BenchmarkHistory, FileNamesComeFromTheIdAndNeverReplaceAFile) {
    TestFolder folder;
    BenchmarkHistory history;
    // Setting the folder by hand is enough for saving; no load has to come first.
    history.folder = folder.path();
    struct Case {
        std::string id;
        std::wstring file;
    };
    // The same id three times gets the suffixes -1 and -2. Characters other than letters, digits
    // and hyphens become underscores, dots and separators included, so an id cannot lead out of
    // the folder. Replacement goes byte by byte: an accented letter of two UTF-8 bytes gives two
    // underscores.
    const Case cases[] = {
        {"20261123T201502Z-3fa9", L"20261123T201502Z-3fa9.json"},
        {"20261123T201502Z-3fa9", L"20261123T201502Z-3fa9-1.json"},
        {"20261123T201502Z-3fa9", L"20261123T201502Z-3fa9-2.json"},
        {"a/b c", L"a_b_c.json"},
        {"..\\x:y", L"___x_y.json"},
        {"\xC3\xA9t\xC3\xA9", L"__t__.json"},
    };
    for (const Case& c : cases) {
        std::wstring saved;
        ASSERT_TRUE(history.saveRecord(test::sampleRecord(c.id, "2026-01-01T00:00:00Z"), &saved));
        EXPECT_EQ(saved, folder.file(c.file));
        EXPECT_TRUE(test::exists(saved));
    }
    // An empty id falls back to a fixed word, so the file name is never just an extension.
    EXPECT_EQ(recordFileStem(""), L"record");
    // The first file still holds the first record.
    BenchmarkHistory reloaded;
    ASSERT_TRUE(reloaded.load(folder.path()));
    // All six cases read back as records of their own, three of them with the same id.
    EXPECT_EQ(reloaded.records.size(), std::size(cases));
    EXPECT_TRUE(reloaded.warnings.empty());
}

TEST(BenchmarkHistory, WritersSavingTheSameIdAtOnceEachGetTheirOwnFile) {
    TestFolder folder;
    constexpr int kWriters = 6;
    constexpr int kSaves = 4;
    std::atomic<int> failures{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        // Each thread has its own history, so the writers share nothing but the folder. A free
        // name therefore has to be claimed in the file system, since no list in memory knows of
        // the other writers' files.
        writers.emplace_back([&, w] {
            BenchmarkHistory history;
            history.folder = folder.path();
            for (int i = 0; i < kSaves; ++i) {
                BenchmarkRecord record = test::sampleRecord("same", "2026-01-01T00:00:00Z");
                // Makes each record recognisable: writer 2 at save 3 writes 203, and no two pairs
                // give the same number.
                record.notes = std::to_string(w * 100 + i);
                // Failures are counted across threads and checked once after all have joined.
                failures += history.saveRecord(record, nullptr) ? 0 : 1;
            }
        });
    }
    for (auto& writer : writers) {
        writer.join();
    }
    EXPECT_EQ(failures.load(), 0);
    BenchmarkHistory history;
    ASSERT_TRUE(history.load(folder.path()));
    std::set<std::string> notes;
    for (const BenchmarkRecord& record : history.records) {
        notes.insert(record.notes);
    }
    // 24 different notes show that no writer's content was lost, and 24 records that none was
    // stored twice.
    EXPECT_EQ(notes.size(), static_cast<size_t>(kWriters * kSaves));
    EXPECT_EQ(history.records.size(), static_cast<size_t>(kWriters * kSaves));
}

TEST(BenchmarkHistory, SavingFillsAMissingIdAndTimestamp) {
    TestFolder folder;
    BenchmarkHistory history;
    history.folder = folder.path();
    std::wstring saved;
    ASSERT_TRUE(history.saveRecord(test::sampleRecord("", ""), &saved));
    ASSERT_EQ(history.records.size(), 1u);
    // The generated id has 21 characters, as in 20261123T201502Z-3fa9, and the time stamp has 20.
    EXPECT_EQ(history.records[0].id.size(), 21u);
    EXPECT_EQ(history.records[0].timestamp.size(), 20u);
    // The file is named after the id that was filled in, which the record in the list carries too.
    EXPECT_EQ(saved, folder.file(recordFileStem(history.records[0].id) + L".json"));
}

TEST(BenchmarkHistory, LoadingReadsRecordFilesAndWarnsAboutUnusableOnes) {
    TestFolder folder;
    const std::string good = benchmarkRecordToJson(test::sampleRecord("r1", "2026-01-01T00:00:00Z")).dump();
    // The extension counts in capitals as well, while the text file below is passed over without a
    // warning.
    test::writeRaw(folder.file(L"X.JSON"), good);
    test::writeRaw(folder.file(L"notes.txt"), "not a record");
    test::writeRaw(folder.file(L"bad.json"), "[1, 2");
    // Valid JSON, but its kind is a number where a record needs text.
    test::writeRaw(folder.file(L"number.json"), R"({"id": "a", "kind": 5, "timestamp": "t"})");
    // A leading byte-order mark must not keep a record from being read.
    test::writeRaw(folder.file(L"bom.json"),
                   "\xEF\xBB\xBF" +
                       benchmarkRecordToJson(test::sampleRecord("r2", "2025-01-01T00:00:00Z")).dump());
    BenchmarkHistory history;
    ASSERT_TRUE(history.load(folder.path()));
    // Sorted by time stamp and not by file name: r2 is from 2025, r1 from 2026.
    EXPECT_EQ(idsOf(history), (std::vector<std::string>{"r2", "r1"}));
    std::string error;
    JsonValue ignored;
    // Parsing the same text here supplies the parser's own message, so the expected warning does
    // not depend on its wording.
    JsonValue::parse("[1, 2", ignored, &error);
    EXPECT_EQ(history.warnings, (std::vector<std::string>{"bad.json: not valid JSON (" + error + "), skipped",
                                                          "number.json: not a benchmark record, skipped"}));
}

TEST(BenchmarkHistory, LoadingAMissingFolderCreatesIt) {
    TestFolder folder;
    const std::wstring missing = folder.file(L"benchmarks");
    BenchmarkHistory history;
    // A warning from earlier use, which loading has to clear.
    history.warnings = {"old"};
    ASSERT_TRUE(history.load(missing));
    EXPECT_TRUE(history.records.empty());
    EXPECT_TRUE(history.warnings.empty());
    EXPECT_TRUE(test::exists(missing));
    EXPECT_EQ(history.folder, missing);

    // A file where the folder should be cannot be listed as one.
    test::writeRaw(folder.file(L"plain"), "x");
    EXPECT_FALSE(history.load(folder.file(L"plain")));
}

TEST(BenchmarkHistory, DefaultFolderIsTheBenchmarksFolder) {
    TestFolder folder;
    // The data folder is taken from this variable, which keeps the test out of the real one. It is
    // process-wide and is removed again at the end for the tests that follow.
    test::setEnvironment(L"VL_DATA_DIR", folder.path().c_str());
    BenchmarkHistory history;
    // No folder is set on this history, so saving has to choose the default and keep it in the
    // history.
    ASSERT_TRUE(history.saveRecord(test::sampleRecord("id", "t"), nullptr));
    EXPECT_EQ(history.folder, benchmarksFolder());
    EXPECT_TRUE(test::exists(appendPath(benchmarksFolder(), L"id.json")));
    test::setEnvironment(L"VL_DATA_DIR", nullptr);
}

TEST(BenchmarkHistory, RecordsAreSortedByTimestampThenIdAndSavedIntoPlace) {
    TestFolder folder;
    BenchmarkHistory history;
    history.folder = folder.path();
    // Two records share a time stamp, so their ids decide: a comes before b although it is saved
    // last.
    for (const auto& [id, time] : std::vector<std::pair<std::string, std::string>>{
             {"b", "2026-02-01T00:00:00Z"}, {"c", "2026-01-01T00:00:00Z"}, {"a", "2026-02-01T00:00:00Z"}}) {
        ASSERT_TRUE(history.saveRecord(test::sampleRecord(id, time), nullptr));
    }
    EXPECT_EQ(idsOf(history), (std::vector<std::string>{"c", "a", "b"}));
    // Its time lies between the others, so it must land in the middle and not at the end.
    ASSERT_TRUE(history.saveRecord(test::sampleRecord("d", "2026-01-15T00:00:00Z"), nullptr));
    EXPECT_EQ(idsOf(history), (std::vector<std::string>{"c", "d", "a", "b"}));
    BenchmarkHistory reloaded;
    ASSERT_TRUE(reloaded.load(folder.path()));
    EXPECT_EQ(idsOf(reloaded), idsOf(history));
}

TEST(BenchmarkHistory, NewestSearchesByCardAndKind) {
    BenchmarkHistory history;
    history.records = {recordOn("1", "t1", "A", "fixed"), recordOn("2", "t2", "B", "quality"),
                       recordOn("3", "t3", "A", "quality"), recordOn("4", "t4", "B", "fixed")};
    struct Case {
        const char* gpuKey;
        const char* kind;
        const char* newest;      // on this card, or "" for none
        const char* newestOther; // on another card
    };
    // An empty kind matches every kind: on card A the newest is then 3, and elsewhere 4. Card C
    // has no records, so its own search finds nothing while the search on other cards still gives
    // 4. A kind that no record has finds nothing either way.
    const Case cases[] = {
        {"A", "", "3", "4"}, {"A", "fixed", "1", "4"},     {"B", "quality", "2", "3"},
        {"C", "", "", "4"},  {"A", "calibration", "", ""},
    };
    for (const Case& c : cases) {
        const BenchmarkRecord* newest = history.findNewest(c.gpuKey, c.kind);
        const BenchmarkRecord* other = history.findNewestOnOtherGpu(c.gpuKey, c.kind);
        // A null result becomes empty text so that it can be compared with the table.
        EXPECT_EQ(newest != nullptr ? newest->id : "", c.newest) << c.gpuKey << " " << c.kind;
        EXPECT_EQ(other != nullptr ? other->id : "", c.newestOther) << c.gpuKey << " " << c.kind;
    }
}

} // namespace
} // namespace vl
