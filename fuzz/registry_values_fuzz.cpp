// The registry load's readers of stored values on any values: the input is a
// list of records (a 16-bit name index, a value type, an 11-bit length, the
// bytes; little-endian) that the reader serves as the values of the settings
// key. The record comes back clamped whatever the key holds.

#include "fuzz/fuzz_check.h"
#include "settings/schema.h"
#include "settings/stored_settings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Every name the load asks for: the schema's keys and the revision.
std::vector<std::wstring> storedNames() {
    std::vector<std::wstring> names = {vl::kSettingsRevisionName};
    for (const vl::SettingDescriptor& d : vl::settingsSchema()) {
        names.push_back(std::wstring(d.key.begin(), d.key.end()));
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<std::wstring> names = storedNames();
    std::map<std::wstring, vl::StoredValue> key;
    size_t at = 0;
    while (size - at >= 5) {
        const std::wstring& name = names[(data[at] | (data[at + 1] << 8)) % names.size()];
        vl::StoredValue value;
        value.type = data[at + 2] % 5;
        const size_t length = data[at + 3] | (static_cast<size_t>(data[at + 4] & 0x07) << 8);
        at += 5;
        const size_t taken = std::min(length, size - at);
        value.bytes.assign(data + at, data + at + taken);
        at += taken;
        key[name] = std::move(value);
    }
    const vl::Settings loaded = vl::settingsFromStoredValues([&](const std::wstring& name) {
        const auto found = key.find(name);
        // The registry refuses values larger than the reader's buffer.
        if (found == key.end() || found->second.bytes.size() > vl::kStoredTextBufferBytes) {
            return std::optional<vl::StoredValue>();
        }
        return std::optional<vl::StoredValue>(found->second);
    });
    vl::Settings clamped = loaded;
    VL_FUZZ_CHECK(vl::clampSettings(clamped) == 0);
    for (const auto& [name, value] : key) {
        vl::storedInt(value);
        vl::storedText(value);
        vl::storedRevision(value);
    }
    return 0;
}
