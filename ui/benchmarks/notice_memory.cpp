/*
 * Stores a single GPU key in a small JSON file and reads it back.
 */
#include "ui/benchmarks/notice_memory.h"

#include "bench/json_fields.h"
#include "core/files.h"
#include "core/folders.h"
#include "core/json.h"

namespace vl {

std::wstring defaultNoticeMemoryPath() {
    return appendPath(dataFolder(), L"benchmarks-notice.json");
}

std::string dismissedNoticeGpuKey(const std::wstring& path) {
    std::string bytes;
    JsonValue root;
    // A missing, unreadable or malformed file gives the same empty key as no dismissal, so callers
    // need no error handling.
    if (!pathExists(path) || !readFile(path, bytes)) {
        return {};
    }
    stripUtf8Bom(bytes);
    if (!JsonValue::parse(bytes, root, nullptr)) {
        return {};
    }
    return jsonGetString(root, "dismissedGpuKey");
}

// Builds a fresh document each time, so only the latest dismissed card is remembered.
bool rememberDismissedNotice(const std::string& gpuKey, const std::wstring& path) {
    JsonValue root = JsonValue::makeObject();
    root.set("format", "Velarion.benchmarksNotice");
    root.set("version", int32_t{1});
    root.set("dismissedGpuKey", gpuKey);
    return writeFileAtomic(path, root.dump());
}

} // namespace vl
