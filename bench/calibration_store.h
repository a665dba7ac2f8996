#pragma once
// The particle budgets that calibration found sustainable, per graphics card,
// driver and display size, kept in "calibration.json" in the data folder.
// A store is a short-lived copy of the file owned by one thread: load, read
// or add, save, drop. Several processes may save into the same file at once;
// none of their entries is lost.

#include "core/json.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vl {

struct CalibrationEntry {
    std::string gpuKey; // "%04x:%04x:%08x:%02x" of PCI vendor, device, subsystem, revision
    std::string driver; // "%u.%u.%u.%u" user-mode driver version
    int32_t width = 0;  // display size that was calibrated, pixels
    int32_t height = 0;
    std::string timestamp; // isoTimestampUtc form
    std::string softwareVersion;
    uint32_t particles60 = 0;     // sustainable budget at 60 fps
    uint32_t particlesTarget = 0; // sustainable budget at targetFps
    float smokeScale = 0.5f;
    float renderScale = 1.0f; // stored only; lookups do not apply it
    int32_t maxFireworks = 0;
    int32_t targetFps = 60; // highest frame-rate target of the calibration
    JsonValue details;      // how the entry was made; never interpreted
    std::string gpuName;
};

JsonValue calibrationEntryToJson(const CalibrationEntry& entry);
// False (and `out` untouched) unless `value` is an object whose "gpuKey" is a string.
bool calibrationEntryFromJson(const JsonValue& value, CalibrationEntry& out);

// The entries and the remembered card of the text of a calibration file.
// False, with both untouched, when the text is not JSON or its root is not
// an object.
bool readCalibrationText(std::string_view text, std::vector<CalibrationEntry>& entries,
                         std::string& lastGpuKey);

class CalibrationStore {
  public:
    // Empty means the data folder's "calibration.json".
    explicit CalibrationStore(std::wstring storePath = {});

    std::wstring path;
    // The card the user last saw (stored as "lastGpuKey"); set by its owner directly.
    std::string rememberedGpuKey;

    // A missing file is an empty store (true); an unreadable or malformed one
    // gives false and an empty store.
    bool load();
    // Writes the store back atomically. Under a lock beside the file it first
    // re-reads the file, so entries other processes added meanwhile are kept;
    // a file that cannot be read is moved aside (and logged), never lost.
    bool save();

    // The newest entry of this card and driver whose pixel area is within 25%
    // of width x height, or null.
    const CalibrationEntry* find(const std::string& gpuKey, const std::string& driver, int32_t width,
                                 int32_t height) const;
    // Appends a copy (time-stamped now when it has no timestamp); does not save.
    void add(const CalibrationEntry& entry);
    // rememberedGpuKey, else the newest entry's card, else empty.
    std::string lastGpuKey() const;
    bool gpuChanged(const std::string& gpuKey) const;
    std::vector<CalibrationEntry> entries() const { return entries_; }

  private:
    std::vector<CalibrationEntry> entries_; // insertion order, newest last
    size_t unsavedCount_ = 0;               // newest entries added since the last load or save
    std::string storedGpuKey_;              // rememberedGpuKey as last loaded or saved
};

// The data folder's "calibration.json".
std::wstring defaultCalibrationPath();

} // namespace vl
