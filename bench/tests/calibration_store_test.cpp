/*
 * Checks the store that keeps calibration entries in a JSON file: reading, finding, adding and
 * saving. Loading is lenient about single members but fails when the file as a whole is not a JSON
 * object. Saving merges with what is in the file at that moment, so several stores, even on
 * different threads, can write to one path without losing entries. A file that could not be read
 * is moved aside before it is replaced. Beside the entries, the store remembers one card key,
 * which tells whether the graphics card has changed.
 */
#include "bench/calibration_store.h"
#include "core/log.h"
#include "core/tests/test_folder.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace vl {
namespace {

using test::TestFolder;

// Driver and timestamp are the same for each entry made here, so entries of one card and size
// differ only in particles60.
CalibrationEntry entryFor(const std::string& gpuKey, int32_t width, int32_t height, uint32_t particles60) {
    CalibrationEntry entry;
    entry.gpuKey = gpuKey;
    entry.driver = "31.0.15.5222";
    entry.width = width;
    entry.height = height;
    entry.particles60 = particles60;
    entry.timestamp = "2026-01-01T00:00:00Z";
    return entry;
}

// The tests use particles60 as a label for an entry, so this list shows which entries are present
// and in what order.
std::vector<uint32_t> budgetsOf(const std::vector<CalibrationEntry>& entries) {
    std::vector<uint32_t> budgets;
    for (const CalibrationEntry& entry : entries) {
        budgets.push_back(entry.particles60);
    }
    return budgets;
}

// One entry object as stored, read back through a whole store file.
CalibrationEntry loadedEntry(TestFolder& folder, const std::string& members) {
    const std::wstring path = folder.file(L"calibration.json");
    // The gpuKey is always written, because an entry without one would be dropped on loading.
    test::writeRaw(path, R"({"entries": [{"gpuKey": "k")" + (members.empty() ? "" : ", " + members) + "}]}");
    CalibrationStore store(path);
    EXPECT_TRUE(store.load()) << members;
    const std::vector<CalibrationEntry> entries = store.entries();
    EXPECT_EQ(entries.size(), 1u) << members;
    // EXPECT_EQ does not stop the test, so an empty list has to be handled here before the first
    // element is read.
    return entries.empty() ? CalibrationEntry() : entries[0];
}

// A number that does not fit the member's type counts as absent and leaves the default: 3e9 is too
// large for targetFps, which stays 60, and 5e9 is too large for particles60. Fractions are cut
// towards zero, so -1919.9 becomes -1919. Booleans read as 1 and 0, while a number in quotes is
// ignored.
TEST(CalibrationStore, EntryMembersReadLenientlyWithTheirDefaults) {
    TestFolder folder;
    const CalibrationEntry defaults = loadedEntry(folder, "");
    EXPECT_EQ(defaults.smokeScale, 0.5f);
    EXPECT_EQ(defaults.renderScale, 1.0f);
    EXPECT_EQ(defaults.targetFps, 60);
    EXPECT_EQ(defaults.width, 0);
    EXPECT_EQ(defaults.details.kind, JsonKind::Null);

    struct Case {
        const char* member;
        double expected;
    };
    const Case cases[] = {
        {R"("targetFps": true)", 1},     {R"("targetFps": nan)", 60},
        {R"("targetFps": "144")", 60},   {R"("targetFps": 3e9)", 60},
        {R"("width": 1919.9)", 1919},    {R"("width": -1919.9)", -1919},
        {R"("width": 1e999)", 0},        {R"("particles60": -5)", 0},
        {R"("particles60": 99.9)", 99},  {R"("particles60": 4294967295)", 4294967295.0},
        {R"("particles60": 5e9)", 0},    {R"("particles60": inf)", 0},
        {R"("smokeScale": 1e300)", 0.5}, {R"("smokeScale": false)", 0},
        {R"("renderScale": -inf)", 1},   {R"("renderScale": 0.75)", 0.75},
        {R"("maxFireworks": 20.9)", 20},
    };
    for (const Case& c : cases) {
        // Going back through JSON lets one table check integer and float members by name.
        const JsonValue json = calibrationEntryToJson(loadedEntry(folder, c.member));
        // Cuts the name from between the first two quotes: in "width": 1919.9 the second quote is
        // at index 6, so 5 characters are taken from index 1.
        const std::string name = std::string(c.member).substr(1, std::string(c.member).find('"', 1) - 1);
        EXPECT_EQ(json.member(name).number, c.expected) << c.member;
    }
    const CalibrationEntry strings = loadedEntry(folder, R"("driver": 5, "gpuName": "GPU", "details": [1])");
    EXPECT_EQ(strings.driver, "");
    EXPECT_EQ(strings.gpuName, "GPU");
    EXPECT_EQ(strings.details.kind, JsonKind::Array);
}

TEST(CalibrationStore, LoadTakesOnlyEntriesWithAKeyAndFailsOnUnreadableFiles) {
    TestFolder folder;
    const std::wstring path = folder.file(L"calibration.json");
    CalibrationStore store(path);
    EXPECT_TRUE(store.load()) << "a missing file is an empty store";
    EXPECT_TRUE(store.entries().empty());

    // None of the four elements has a gpuKey that is a string, so all are skipped, yet the load
    // succeeds and keeps lastGpuKey.
    test::writeRaw(path, R"({"lastGpuKey": "A", "entries": [1, "x", {"driver": "d"}, {"gpuKey": 3}]})");
    ASSERT_TRUE(store.load());
    EXPECT_TRUE(store.entries().empty());
    EXPECT_EQ(store.rememberedGpuKey, "A");

    // The second and third texts are valid JSON but not objects, so they fail like the damaged
    // ones. The stale key shows that a failed load also clears what the store held before.
    for (const char* text : {"{\"entries\": [", "[]", "\"text\"", ""}) {
        test::writeRaw(path, text);
        store.rememberedGpuKey = "stale";
        EXPECT_FALSE(store.load()) << text;
        EXPECT_TRUE(store.entries().empty());
        EXPECT_EQ(store.rememberedGpuKey, "");
    }
    // A UTF-8 byte order mark is accepted. Members of the wrong type are treated as absent and do
    // not make the load fail.
    test::writeRaw(path, "\xEF\xBB\xBF{\"entries\": {}, \"lastGpuKey\": 7}");
    EXPECT_TRUE(store.load());
    EXPECT_EQ(store.rememberedGpuKey, "");
}

TEST(CalibrationStore, FindTakesTheNewestEntryOfCardDriverAndSimilarArea) {
    CalibrationStore store;
    store.add(entryFor("A", 1920, 1080, 1));
    store.add(entryFor("A", 1920, 1080, 2));
    // The newest entry of card A has no width and must be skipped, so the search falls back to the
    // one labelled 2.
    store.add(entryFor("A", 0, 1080, 3));
    store.add(entryFor("B", 1920, 1080, 4));
    struct Case {
        const char* gpuKey;
        const char* driver;
        int32_t width;
        int32_t height;
        uint32_t found; // particles60 of the entry found, 0 for none
    };
    // Areas are compared, not sides, relative to the stored 1920 x 1080. A width of 1440 gives
    // exactly 75% and 2400 exactly 125%, which both still match; one pixel further does not. Keys
    // are compared with case, and a size of zero or less finds nothing.
    const Case cases[] = {
        {"A", "31.0.15.5222", 1920, 1080, 2},  {"A", "31.0.15.5222", 2048, 1152, 2}, // 13.8% larger
        {"A", "31.0.15.5222", 2560, 1440, 0},                                        // 77.8% larger
        {"A", "31.0.15.5222", 1440, 1080, 2},  {"A", "31.0.15.5222", 1439, 1080, 0}, // 25% smaller at most
        {"A", "31.0.15.5222", 2400, 1080, 2},  {"A", "31.0.15.5222", 2401, 1080, 0}, // 25% larger at most
        {"A", "31.0.15.5223", 1920, 1080, 0},  {"a", "31.0.15.5222", 1920, 1080, 0},
        {"B", "31.0.15.5222", 1920, 1080, 4},  {"A", "31.0.15.5222", 0, 0, 0},
        {"A", "31.0.15.5222", -1920, 1080, 0},
    };
    for (const Case& c : cases) {
        const CalibrationEntry* entry = store.find(c.gpuKey, c.driver, c.width, c.height);
        // No entry here has particles60 of 0, so 0 can stand for a null result.
        EXPECT_EQ(entry != nullptr ? entry->particles60 : 0u, c.found) << c.gpuKey << " " << c.width;
    }
}

TEST(CalibrationStore, AddRemembersTheCardThatWasThereFirst) {
    CalibrationStore store;
    EXPECT_EQ(store.lastGpuKey(), "");
    // Without any known card there is nothing to differ from, so this is not a change.
    EXPECT_FALSE(store.gpuChanged("A"));
    CalibrationEntry entry = entryFor("A", 1920, 1080, 1);
    entry.timestamp.clear();
    store.add(entry);
    EXPECT_EQ(store.rememberedGpuKey, "A");
    // An empty timestamp is filled in by add; 20 characters is the length of the form
    // 2026-01-01T00:00:00Z.
    EXPECT_EQ(store.entries()[0].timestamp.size(), 20u);

    CalibrationStore existing;
    existing.add(entryFor("A", 1920, 1080, 1));
    // With no remembered key, lastGpuKey falls back to the newest entry. The next add must store
    // that key before it appends B, or the change from A to B could no longer be seen.
    existing.rememberedGpuKey.clear();
    EXPECT_EQ(existing.lastGpuKey(), "A");
    existing.add(entryFor("B", 1920, 1080, 2));
    EXPECT_EQ(existing.rememberedGpuKey, "A");
    EXPECT_TRUE(existing.gpuChanged("B"));
    EXPECT_FALSE(existing.gpuChanged("A"));
    // An empty key means the current card is unknown, which is not reported as a change.
    EXPECT_FALSE(existing.gpuChanged(""));
}

TEST(CalibrationStore, SaveWritesTheFixedFormAndTheNewestCard) {
    TestFolder folder;
    const std::wstring path = folder.file(L"calibration.json");
    CalibrationStore store(path);
    ASSERT_TRUE(store.load());
    CalibrationEntry entry = entryFor("A", 1920, 1080, 150000);
    // A null details value must still be written as an object, which is checked on the parsed file
    // below.
    entry.details = JsonValue();
    store.add(entry);
    store.add(entryFor("B", 2560, 1440, 90000));
    // With the remembered key empty, save writes the card of the newest entry, here B.
    store.rememberedGpuKey.clear();
    ASSERT_TRUE(store.save());

    JsonValue root;
    ASSERT_TRUE(JsonValue::parse(test::readRaw(path), root, nullptr));
    // The names are collected in file order, so the comparison fixes the order of the members too.
    std::vector<std::string> keys;
    for (const auto& member : root.members) {
        keys.push_back(member.first);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"format", "version", "lastGpuKey", "entries"}));
    EXPECT_EQ(root.member("format").text, "Velarion.calibration");
    EXPECT_EQ(root.member("lastGpuKey").text, "B");
    const JsonValue& first = root.member("entries").elements.at(0);
    keys.clear();
    for (const auto& member : first.members) {
        keys.push_back(member.first);
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"gpuKey", "gpuName", "driver", "width", "height", "timestamp",
                                        "softwareVersion", "particles60", "particlesTarget", "smokeScale",
                                        "renderScale", "maxFireworks", "targetFps", "details"}));
    EXPECT_EQ(first.member("details").kind, JsonKind::Object);

    CalibrationStore reloaded(path);
    ASSERT_TRUE(reloaded.load());
    EXPECT_EQ(budgetsOf(reloaded.entries()), (std::vector<uint32_t>{150000, 90000}));
    EXPECT_EQ(reloaded.rememberedGpuKey, "B");
    // No file with .tmp in its name may be left in the folder after a save.
    EXPECT_EQ(test::listFolder(folder.path()).find(L".tmp"), std::wstring::npos);
}

TEST(CalibrationStore, DefaultPathIsInTheDataFolder) {
    TestFolder folder;
    test::setEnvironment(L"VL_DATA_DIR", folder.path().c_str());
    CalibrationStore store;
    store.add(entryFor("A", 1, 1, 7));
    ASSERT_TRUE(store.save());
    // Saving uses the default path without storing it in the store; load is what fills in path.
    EXPECT_TRUE(store.path.empty());
    ASSERT_TRUE(store.load());
    EXPECT_EQ(store.path, folder.file(L"calibration.json"));
    EXPECT_EQ(budgetsOf(store.entries()), (std::vector<uint32_t>{7}));
    test::setEnvironment(L"VL_DATA_DIR", nullptr);
}

TEST(CalibrationStore, SavingKeepsWhatAnotherWriterAddedMeanwhile) {
    TestFolder folder;
    const std::wstring path = folder.file(L"calibration.json");
    CalibrationStore first(path);
    CalibrationStore second(path);
    ASSERT_TRUE(first.load());
    ASSERT_TRUE(second.load());
    // Both stores loaded before either saved, so neither knows of the other's entry. The two
    // entries differ only in particles60, and the merge must still keep both.
    first.add(entryFor("A", 1920, 1080, 1));
    second.add(entryFor("A", 1920, 1080, 2));
    ASSERT_TRUE(first.save());
    ASSERT_TRUE(second.save());
    // The second save also takes the merged list into memory, with the entry found in the file
    // placed first.
    EXPECT_EQ(budgetsOf(second.entries()), (std::vector<uint32_t>{1, 2}));
    // A second save adds nothing twice; a remembered card set elsewhere stays.
    CalibrationStore window(path);
    ASSERT_TRUE(window.load());
    // This store adds no entry and changes the remembered card only.
    window.rememberedGpuKey = "C";
    ASSERT_TRUE(window.save());
    // This store still holds the card from its own add, A, but has not changed it since its last
    // save, so the C in the file must win.
    ASSERT_TRUE(second.save());
    CalibrationStore reloaded(path);
    ASSERT_TRUE(reloaded.load());
    EXPECT_EQ(budgetsOf(reloaded.entries()), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(reloaded.rememberedGpuKey, "C");
}

TEST(CalibrationStore, ConcurrentWritersLoseNoEntry) {
    TestFolder folder;
    const std::wstring path = folder.file(L"calibration.json");
    // Eight writers with five rounds each must leave 40 entries.
    constexpr uint32_t kWriters = 8;
    constexpr uint32_t kRounds = 5;
    std::vector<std::thread> writers;
    std::atomic<int> failures{0};
    for (uint32_t w = 0; w < kWriters; ++w) {
        // Captures w by value, because the loop changes it while the threads are already running.
        writers.emplace_back([&, w] {
            for (uint32_t round = 0; round < kRounds; ++round) {
                // A new store in each round reads the file again, so loads and saves of different
                // threads interleave as often as possible.
                CalibrationStore store(path);
                store.load();
                // Each value is unique while there are fewer than 100 rounds: writer 3 in round 2
                // stores 302.
                store.add(entryFor("A", 1920, 1080, w * 100 + round));
                failures += store.save() ? 0 : 1;
            }
        });
    }
    // The threads use variables of this function by reference, so they must have ended before it
    // goes on.
    for (auto& writer : writers) {
        writer.join();
    }
    EXPECT_EQ(failures.load(), 0);
    CalibrationStore store(path);
    ASSERT_TRUE(store.load());
    // The order in the file depends on the timing of the threads, so the values are sorted before
    // the comparison. The expected list is built in ascending order.
    std::vector<uint32_t> budgets = budgetsOf(store.entries());
    std::sort(budgets.begin(), budgets.end());
    std::vector<uint32_t> expected;
    for (uint32_t w = 0; w < kWriters; ++w) {
        for (uint32_t round = 0; round < kRounds; ++round) {
            expected.push_back(w * 100 + round);
        }
    }
    EXPECT_EQ(budgets, expected);
}

// Holds the folder as a member so that it still exists when TearDown closes the log file in it,
// also after an ASSERT has left the test early.
class UnreadableStoreTest : public ::testing::Test {
  protected:
    void TearDown() override { closeLogFile(); }
    TestFolder folder;
};

TEST_F(UnreadableStoreTest, IsKeptAsideAndLoggedBeforeItIsRewritten) {
    openLogFile(folder.file(L"log.txt"));
    const std::wstring path = folder.file(L"calibration.json");
    // Cut off in the middle of an entry, so the text is not valid JSON and load must fail.
    const std::string damaged = "{\"entries\": [{\"gpuKey\": \"A\", \"particles60\": 123";
    // The second round finds the first name already taken and must choose the one ending in -1, so
    // the earlier copy is not overwritten.
    for (const wchar_t* aside : {L"calibration.json.unreadable", L"calibration.json.unreadable-1"}) {
        test::writeRaw(path, damaged);
        CalibrationStore store(path);
        EXPECT_FALSE(store.load());
        // Saving after a failed load is allowed: the new file holds only this entry, and the
        // damaged text survives unchanged under the other name.
        store.add(entryFor("B", 1920, 1080, 7));
        ASSERT_TRUE(store.save());
        EXPECT_EQ(test::readRaw(folder.file(aside)), damaged);
        CalibrationStore reloaded(path);
        ASSERT_TRUE(reloaded.load());
        EXPECT_EQ(budgetsOf(reloaded.entries()), (std::vector<uint32_t>{7}));
    }
    // Closed before reading, so that everything logged has reached the file.
    closeLogFile();
    const std::string log = test::readRaw(folder.file(L"log.txt"));
    EXPECT_NE(log.find("could not be read; kept as"), std::string::npos) << log;
    EXPECT_NE(log.find("calibration.json.unreadable-1"), std::string::npos) << log;
}

} // namespace
} // namespace vl
