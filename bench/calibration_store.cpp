/*
 * Keeps calibration entries in a JSON file that several processes may rewrite. load replaces the
 * in-memory copy; add appends to it and counts what is new, and save merges just those new entries
 * into whatever the file holds by then. A save runs in a fixed order under a lock: read the file
 * again, set it aside if unreadable, merge, replace. find and the card queries work on the
 * in-memory copy alone.
 */
#include "bench/calibration_store.h"

#include "bench/json_fields.h"
#include "bench/record_time.h"
#include "bench/store_lock.h"
#include "core/files.h"
#include "core/folders.h"
#include "core/log.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace vl {
namespace {

// A writer holds the lock for one read and one write; waiting longer than
// this means something is wrong, and the save fails rather than races.
constexpr uint32_t kLockTimeoutMs = 10000;
// The names tried are .unreadable, then .unreadable-1 up to .unreadable-99; if all are taken, the
// save fails.
constexpr int kMaxAsideNames = 100;
// Windows refuses to replace a file while a reader has it open; readers
// take microseconds, so the replace is tried again for a short while.
constexpr int kReplaceAttempts = 50;
// Fifty attempts with this pause between them give a reader about half a second to let go of the
// file.
constexpr auto kReplaceRetryDelay = std::chrono::milliseconds(10);

// Missing is an ordinary empty store, while Unreadable means that a file exists which must not be
// overwritten before it is set aside.
enum class StoreFile { Missing, Loaded, Unreadable };

struct StoreContent {
    std::vector<CalibrationEntry> entries;
    std::string lastGpuKey;
};

// Raised to at least 0 and truncated; a value beyond 32 bits takes the default 0.
uint32_t readParticleBudget(const JsonValue& value) {
    const std::optional<double> number = jsonNumeric(value);
    if (!number) {
        return 0;
    }
    // The range is checked as a double because casting an out-of-range double to uint32_t is
    // undefined. 150000.9 becomes 150000 and -5 becomes 0; NaN fails the comparison and also gives
    // 0.
    const double whole = std::trunc(std::max(*number, 0.0));
    return whole <= 4294967295.0 ? static_cast<uint32_t>(whole) : 0;
}

StoreFile readStoreFile(const std::wstring& path, StoreContent& content) {
    if (!pathExists(path)) {
        return StoreFile::Missing;
    }
    std::string bytes;
    if (!readFile(path, bytes) || !readCalibrationText(bytes, content.entries, content.lastGpuKey)) {
        return StoreFile::Unreadable;
    }
    return StoreFile::Loaded;
}

std::string storeText(const std::vector<CalibrationEntry>& entries, const std::string& lastGpuKey) {
    JsonValue root = JsonValue::makeObject();
    root.set("format", "Velarion.calibration");
    root.set("version", int32_t{1});
    root.set("lastGpuKey", lastGpuKey);
    // The array is filled in place inside root, through the reference that set returns.
    JsonValue& list = root.set("entries", JsonValue());
    list.kind = JsonKind::Array;
    for (const CalibrationEntry& entry : entries) {
        list.push(calibrationEntryToJson(entry));
    }
    return root.dump();
}

// Keeps a file that cannot be read under a free name beside it, so that
// rewriting the store loses nothing a person could still recover.
bool setUnreadableFileAside(const std::wstring& path) {
    for (int attempt = 0; attempt < kMaxAsideNames; ++attempt) {
        const std::wstring aside =
            path + L".unreadable" + (attempt > 0 ? L"-" + std::to_wstring(attempt) : L"");
        switch (moveFileNoReplace(path, aside)) {
        case MoveResult::Moved:
            logMessage(L"calibration: \"%ls\" could not be read; kept as \"%ls\"", path.c_str(),
                       aside.c_str());
            return true;
        case MoveResult::TargetExists:
            // This continues the for loop with the next name. The break in the Failed case leaves
            // only the switch, so the second break below it is needed to end the loop.
            continue;
        case MoveResult::Failed:
            break;
        }
        break;
    }
    logMessage(L"calibration: \"%ls\" could not be read nor moved aside; not rewritten", path.c_str());
    return false;
}

bool replaceStoreFile(const std::wstring& path, const std::string& text) {
    for (int attempt = 1;; ++attempt) {
        if (writeFileAtomic(path, text)) {
            return true;
        }
        // Tested before the pause, so the last failure returns without another wait.
        if (attempt == kReplaceAttempts) {
            return false;
        }
        std::this_thread::sleep_for(kReplaceRetryDelay);
    }
}

std::string newestKey(const std::vector<CalibrationEntry>& entries) {
    return entries.empty() ? std::string() : entries.back().gpuKey;
}

} // namespace

std::wstring defaultCalibrationPath() {
    return appendPath(dataFolder(), L"calibration.json");
}

JsonValue calibrationEntryToJson(const CalibrationEntry& entry) {
    JsonValue object = JsonValue::makeObject();
    object.set("gpuKey", entry.gpuKey);
    object.set("gpuName", entry.gpuName);
    object.set("driver", entry.driver);
    object.set("width", entry.width);
    object.set("height", entry.height);
    object.set("timestamp", entry.timestamp);
    object.set("softwareVersion", entry.softwareVersion);
    // A double holds each uint32_t value exactly.
    object.set("particles60", JsonValue(static_cast<double>(entry.particles60)));
    object.set("particlesTarget", JsonValue(static_cast<double>(entry.particlesTarget)));
    object.set("smokeScale", JsonValue(static_cast<double>(entry.smokeScale)));
    object.set("renderScale", JsonValue(static_cast<double>(entry.renderScale)));
    object.set("maxFireworks", entry.maxFireworks);
    object.set("targetFps", entry.targetFps);
    object.set("details", entry.details.kind == JsonKind::Null ? JsonValue::makeObject() : entry.details);
    return object;
}

bool calibrationEntryFromJson(const JsonValue& value, CalibrationEntry& out) {
    if (value.kind != JsonKind::Object || value.member("gpuKey").kind != JsonKind::String) {
        return false;
    }
    // Filled as a local so that out changes only on success. The literals below are fallbacks:
    // with targetFps at 60, for example, lookupCalibration uses particles60 for the entry.
    CalibrationEntry entry;
    entry.gpuKey = jsonGetString(value, "gpuKey");
    entry.gpuName = jsonGetString(value, "gpuName");
    entry.driver = jsonGetString(value, "driver");
    entry.timestamp = jsonGetString(value, "timestamp");
    entry.softwareVersion = jsonGetString(value, "softwareVersion");
    entry.width = jsonToTruncatedInt32(value.member("width"), 0);
    entry.height = jsonToTruncatedInt32(value.member("height"), 0);
    entry.maxFireworks = jsonToTruncatedInt32(value.member("maxFireworks"), 0);
    entry.targetFps = jsonToTruncatedInt32(value.member("targetFps"), 60);
    entry.particles60 = readParticleBudget(value.member("particles60"));
    entry.particlesTarget = readParticleBudget(value.member("particlesTarget"));
    entry.smokeScale = jsonToFloat(value.member("smokeScale"), 0.5f);
    entry.renderScale = jsonToFloat(value.member("renderScale"), 1.0f);
    entry.details = value.member("details");
    out = std::move(entry);
    return true;
}

bool readCalibrationText(std::string_view text, std::vector<CalibrationEntry>& entries,
                         std::string& lastGpuKey) {
    JsonValue root;
    if (!JsonValue::parse(text, root, nullptr) || root.kind != JsonKind::Object) {
        return false;
    }
    entries.clear();
    const JsonValue& list = root.member("entries");
    // A missing or non-array list counts as empty, and an element that is not an entry is skipped
    // without failing the rest.
    if (list.kind == JsonKind::Array) {
        for (const JsonValue& element : list.elements) {
            CalibrationEntry entry;
            if (calibrationEntryFromJson(element, entry)) {
                entries.push_back(std::move(entry));
            }
        }
    }
    lastGpuKey = jsonGetString(root, "lastGpuKey");
    return true;
}

CalibrationStore::CalibrationStore(std::wstring storePath) : path(std::move(storePath)) {}

bool CalibrationStore::load() {
    if (path.empty()) {
        path = defaultCalibrationPath();
    }
    // Resetting first means that a failed load leaves no old entries behind; it also drops entries
    // that were added but not saved.
    entries_.clear();
    rememberedGpuKey.clear();
    storedGpuKey_.clear();
    unsavedCount_ = 0;
    StoreContent content;
    if (readStoreFile(path, content) == StoreFile::Unreadable) {
        return false;
    }
    entries_ = std::move(content.entries);
    // The two copies start out equal, which lets save tell whether the card was changed here.
    rememberedGpuKey = storedGpuKey_ = content.lastGpuKey;
    return true;
}

bool CalibrationStore::save() {
    const std::wstring target = path.empty() ? defaultCalibrationPath() : path;
    StoreLock lock;
    // The lock has to cover both the read and the replacement. Otherwise two writers could start
    // from the same content, and the second would erase the first one's entry.
    if (!lock.acquire(target + L".lock", kLockTimeoutMs)) {
        logMessage(L"calibration: \"%ls\" is locked by another writer; not saved", target.c_str());
        return false;
    }
    // What the file holds now (another process may have added to it since
    // this store was loaded) plus what was added here.
    StoreContent merged;
    if (readStoreFile(target, merged) == StoreFile::Unreadable) {
        if (!setUnreadableFileAside(target)) {
            return false;
        }
        // The new file then holds only the entries added here; the old content stays in the file
        // set aside.
        merged = StoreContent();
    }
    // With three entries loaded, one added here and one added meanwhile by another process, the
    // file holds four and is rewritten with five. Inserting all of entries_ would duplicate the
    // first three.
    merged.entries.insert(merged.entries.end(), entries_.end() - static_cast<std::ptrdiff_t>(unsavedCount_),
                          entries_.end());
    // The remembered card is taken from here only when it changed here.
    const std::string remembered = rememberedGpuKey != storedGpuKey_ ? rememberedGpuKey : merged.lastGpuKey;
    const std::string written = remembered.empty() ? newestKey(merged.entries) : remembered;
    if (!replaceStoreFile(target, storeText(merged.entries, written))) {
        return false;
    }
    // The state changes only after the write succeeded, so a failed save keeps its unsaved entries
    // and can be repeated.
    entries_ = std::move(merged.entries);
    unsavedCount_ = 0;
    rememberedGpuKey = storedGpuKey_ = remembered;
    return true;
}

const CalibrationEntry* CalibrationStore::find(const std::string& gpuKey, const std::string& driver,
                                               int32_t width, int32_t height) const {
    // Multiplied as doubles because the int32_t product could overflow. Only the area counts, not
    // the shape: a stored 1920 x 1080 (2073600 pixels) matches areas from 1555200 to 2592000, so
    // 1680 x 1050 is accepted and 2560 x 1440 is not.
    const double wanted = static_cast<double>(width) * static_cast<double>(height);
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        const double stored = static_cast<double>(it->width) * static_cast<double>(it->height);
        if (it->gpuKey == gpuKey && it->driver == driver && stored > 0.0 && wanted > 0.0 &&
            std::fabs(wanted - stored) <= 0.25 * stored) {
            // The pointer leads into entries_, so a later add, load or save can invalidate it.
            return &*it;
        }
    }
    return nullptr;
}

void CalibrationStore::add(const CalibrationEntry& entry) {
    // This must happen before the push: it records the card of the previous newest entry, so
    // gpuChanged can still notice that the new entry's card differs.
    if (rememberedGpuKey.empty()) {
        rememberedGpuKey = entries_.empty() ? entry.gpuKey : entries_.back().gpuKey;
    }
    entries_.push_back(entry);
    if (entries_.back().timestamp.empty()) {
        entries_.back().timestamp = isoTimestampUtc();
    }
    ++unsavedCount_;
}

std::string CalibrationStore::lastGpuKey() const {
    return rememberedGpuKey.empty() ? newestKey(entries_) : rememberedGpuKey;
}

bool CalibrationStore::gpuChanged(const std::string& gpuKey) const {
    const std::string last = lastGpuKey();
    // With no earlier card, or no current key, there is nothing to compare and the answer is
    // false.
    return !last.empty() && !gpuKey.empty() && last != gpuKey;
}

} // namespace vl
