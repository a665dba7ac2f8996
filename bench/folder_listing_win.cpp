/*
 * Lists the JSON files of a folder with the Win32 find functions.
 */
#include "bench/folder_listing.h"

#include <algorithm>
#include <windows.h>

namespace vl {

ListingStatus listJsonFiles(const std::wstring& folder, std::vector<std::wstring>& names) {
    names.clear();
    WIN32_FIND_DATAW entry{};
    HANDLE listing = FindFirstFileW((folder + L"\\*.json").c_str(), &entry);
    if (listing == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // The folder exists but nothing matched the pattern, which is an empty listing and not an
        // error.
        if (error == ERROR_FILE_NOT_FOUND) {
            return ListingStatus::Listed;
        }
        return error == ERROR_PATH_NOT_FOUND ? ListingStatus::FolderMissing : ListingStatus::Failed;
    }
    // FindFirstFileW has already filled in the first entry, so the body must run before
    // FindNextFileW overwrites it.
    do {
        // The pattern also matches short 8.3 names, so the long name is checked again.
        const std::wstring name = entry.cFileName;
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && hasJsonExtension(name)) {
            names.push_back(name);
        }
    } while (FindNextFileW(listing, &entry));
    FindClose(listing);
    std::sort(names.begin(), names.end());
    return ListingStatus::Listed;
}

} // namespace vl
