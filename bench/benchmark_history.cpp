/*
 * Keeps the record files of one folder and a sorted list in memory in step. Loading reads each
 * listed file, turns unusable ones into warnings and sorts the rest; saving writes a new file
 * first and adds the record to the list only once that has succeeded. The searches rely on the
 * sort order, so code that changes the public list directly must call sortRecords before
 * searching.
 */
#include "bench/benchmark_history.h"

#include "bench/folder_listing.h"
#include "bench/record_time.h"
#include "core/files.h"
#include "core/folders.h"
#include "core/text.h"

#include <algorithm>

namespace vl {
namespace {

// Together with the bare name this allows 10000 files for one stem.
constexpr int kMaxNameSuffix = 9999;

// Plain ASCII ranges, so the result does not depend on the locale and the bytes of a multi-byte
// UTF-8 character are all refused.
bool isFileNameSafe(char c) {
    return c == '-' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Suffix 0 means the bare name: stem "run" gives run.json, and with suffix 2 run-2.json.
std::wstring recordPath(const std::wstring& folder, const std::wstring& stem, int suffix) {
    std::wstring name = stem;
    if (suffix > 0) {
        name += L"-" + std::to_wstring(suffix);
    }
    return appendPath(folder, name + L".json");
}

// Reads one record file; an unusable file adds its warning and gives false.
bool loadRecordFile(const std::wstring& path, const std::wstring& name, BenchmarkRecord& record,
                    std::vector<std::string>& warnings) {
    const std::string displayName = toNarrow(name);
    std::string bytes;
    std::string warning;
    if (!readFile(path, bytes)) {
        warning = displayName + ": could not be read (skipped)";
    } else if (readRecordText(bytes, displayName, record, warning)) {
        return true;
    }
    warnings.push_back(std::move(warning));
    return false;
}

// Walks backwards through the ascending list, so the first match is the newest. The pointer refers
// into the vector and must not be used after a later load or saveRecord.
template <typename Match>
const BenchmarkRecord* newestWhere(const std::vector<BenchmarkRecord>& records, const std::string& kind,
                                   Match matchesCard) {
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (matchesCard(it->hardware.gpuKey) && (kind.empty() || it->kind == kind)) {
            return &*it;
        }
    }
    return nullptr;
}

} // namespace

bool readRecordText(std::string_view text, const std::string& fileName, BenchmarkRecord& record,
                    std::string& warning) {
    JsonValue root;
    std::string error;
    if (!JsonValue::parse(text, root, &error)) {
        warning = fileName + ": not valid JSON (" + error + "), skipped";
        return false;
    }
    if (!benchmarkRecordFromJson(root, record)) {
        warning = fileName + ": not a benchmark record, skipped";
        return false;
    }
    return true;
}

// Different ids can share a stem, as "a/b" and "a:b" both give "a_b"; saveRecord then tells the
// files apart by suffix.
std::wstring recordFileStem(const std::string& id) {
    std::string stem = id;
    for (char& c : stem) {
        if (!isFileNameSafe(c)) {
            c = '_';
        }
    }
    return stem.empty() ? std::wstring(L"record") : toWide(stem);
}

// Timestamps are compared as text, which matches time order only while they share one fixed-width
// format. The id settles ties, so the order does not depend on how the folder was listed.
void sortRecords(std::vector<BenchmarkRecord>& records) {
    std::stable_sort(records.begin(), records.end(), [](const BenchmarkRecord& a, const BenchmarkRecord& b) {
        if (a.timestamp != b.timestamp) {
            return a.timestamp < b.timestamp;
        }
        return a.id < b.id;
    });
}

bool BenchmarkHistory::load(const std::wstring& folderToLoad) {
    folder = folderToLoad.empty() ? benchmarksFolder() : folderToLoad;
    // Emptied before the listing, so a failed load leaves no records of the previous folder.
    records.clear();
    warnings.clear();
    std::vector<std::wstring> names;
    switch (listJsonFiles(folder, names)) {
    case ListingStatus::Listed:
        break;
    case ListingStatus::FolderMissing:
        // A folder that had to be created holds no records, so the history is empty and the load
        // still succeeds.
        return ensureDirectory(folder);
    case ListingStatus::Failed:
        return false;
    }
    for (const std::wstring& name : names) {
        BenchmarkRecord record;
        if (loadRecordFile(appendPath(folder, name), name, record, warnings)) {
            records.push_back(std::move(record));
        }
    }
    sortRecords(records);
    return true;
}

bool BenchmarkHistory::saveRecord(const BenchmarkRecord& record, std::wstring* savedPath) {
    if (folder.empty()) {
        folder = benchmarksFolder();
    }
    if (!ensureDirectory(folder)) {
        return false;
    }
    // The caller's record is not changed; a generated id or timestamp appears only in the file and
    // in the stored copy.
    BenchmarkRecord copy = record;
    if (copy.id.empty()) {
        copy.id = newRecordId();
    }
    if (copy.timestamp.empty()) {
        copy.timestamp = isoTimestampUtc();
    }
    const std::string text = benchmarkRecordToJson(copy).dump();
    const std::wstring stem = recordFileStem(copy.id);
    for (int suffix = 0; suffix <= kMaxNameSuffix; ++suffix) {
        const std::wstring path = recordPath(folder, stem, suffix);
        // Creating the file and checking that its name is free are one step, so processes saving
        // the same stem at once do not overwrite each other. A taken name moves on to the next
        // suffix, while a real failure ends the search.
        const ExclusiveWrite result = writeFileExclusive(path, text);
        if (result == ExclusiveWrite::Failed) {
            return false;
        }
        if (result == ExclusiveWrite::Written) {
            if (savedPath != nullptr) {
                *savedPath = path;
            }
            // The copy is moved only on the way out, after its text has been written.
            records.push_back(std::move(copy));
            sortRecords(records);
            return true;
        }
    }
    // Reached when every suffix up to the limit is taken; nothing was stored.
    return false;
}

const BenchmarkRecord* BenchmarkHistory::findNewest(const std::string& gpuKey,
                                                    const std::string& kind) const {
    return newestWhere(records, kind, [&](const std::string& key) { return key == gpuKey; });
}

const BenchmarkRecord* BenchmarkHistory::findNewestOnOtherGpu(const std::string& gpuKey,
                                                              const std::string& kind) const {
    return newestWhere(records, kind, [&](const std::string& key) { return key != gpuKey; });
}

} // namespace vl
