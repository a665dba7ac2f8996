// The calibration store's reading of its file on any text: the entries it
// takes can be written again and read back to the same text.

#include "bench/calibration_store.h"
#include "fuzz/fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Joins the JSON of the entries in their order, so comparing two results covers the count, the
// order and each field the JSON form carries. A field missing from that form would go unnoticed.
std::string entriesText(const std::vector<vl::CalibrationEntry>& entries) {
    std::string text;
    for (const vl::CalibrationEntry& entry : entries) {
        text += vl::calibrationEntryToJson(entry).dump();
    }
    return text;
}

std::string storeText(const std::vector<vl::CalibrationEntry>& entries, const std::string& lastGpuKey) {
    vl::JsonValue root = vl::JsonValue::makeObject();
    root.set("lastGpuKey", lastGpuKey);
    // The list is attached before it is filled, through the reference that set returns. Its kind
    // is set by hand so that a store with no entries still writes an array.
    vl::JsonValue& list = root.set("entries", vl::JsonValue());
    list.kind = vl::JsonKind::Array;
    for (const vl::CalibrationEntry& entry : entries) {
        list.push(vl::calibrationEntryToJson(entry));
    }
    return root.dump();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<vl::CalibrationEntry> entries;
    // A marker value: a refused text has to leave it in place, which an empty string could not
    // show.
    std::string lastGpuKey = "untouched";
    if (!vl::readCalibrationText(text, entries, lastGpuKey)) {
        VL_FUZZ_CHECK(entries.empty() && lastGpuKey == "untouched");
        return 0;
    }
    std::vector<vl::CalibrationEntry> again;
    std::string againKey;
    VL_FUZZ_CHECK(vl::readCalibrationText(storeText(entries, lastGpuKey), again, againKey));
    VL_FUZZ_CHECK(againKey == lastGpuKey);
    VL_FUZZ_CHECK(entriesText(again) == entriesText(entries));
    return 0;
}
