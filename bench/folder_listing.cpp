/*
 * Reduces a folder's entries to the names of its JSON files and holds the extension test. The
 * entries and the status come from listFolderEntries, and the status is passed on unchanged, so
 * callers must read it to tell a missing folder from an empty one.
 */
#include "bench/folder_listing.h"

#include <algorithm>
#include <string_view>

namespace vl {

ListingStatus listJsonFiles(const std::wstring& folder, std::vector<std::wstring>& names) {
    names.clear();
    std::vector<FolderEntry> entries;
    const ListingStatus status = listFolderEntries(folder, entries);
    for (FolderEntry& entry : entries) {
        if (!entry.isFolder && hasJsonExtension(entry.name)) {
            names.push_back(std::move(entry.name));
        }
    }
    std::sort(names.begin(), names.end());
    return status;
}

// ASCII letters only, so the test does not depend on the process locale.
bool hasJsonExtension(const std::wstring& name) {
    static constexpr std::wstring_view kExtension = L".json";
    if (name.size() < kExtension.size()) {
        return false;
    }
    // The length check above keeps this subtraction from wrapping; for "a.JSON" start is 1.
    const size_t start = name.size() - kExtension.size();
    for (size_t i = 0; i < kExtension.size(); ++i) {
        wchar_t c = name[start + i];
        if (c >= L'A' && c <= L'Z') {
            c = static_cast<wchar_t>(c - L'A' + L'a');
        }
        if (c != kExtension[i]) {
            return false;
        }
    }
    return true;
}

} // namespace vl
