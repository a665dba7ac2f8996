/*
 * Lists one folder in a single find pass, taking the folder flag and the last write time from the
 * find data itself, without opening the entries.
 */
#include "core/folder_entries.h"

#include <cstdint>
#include <windows.h>

namespace vl {
namespace {

uint64_t ticks(const FILETIME& time) {
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// File times count 100-nanosecond ticks.
double secondsSince(const FILETIME& then) {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    // The ticks are unsigned, so the order is checked before subtracting; a later stamp would
    // otherwise wrap to a huge age. 25,000,000 ticks give 2.5 seconds.
    const uint64_t a = ticks(now), b = ticks(then);
    return a > b ? static_cast<double>(a - b) * 1e-7 : 0.0;
}

} // namespace

ListingStatus listFolderEntries(const std::wstring& folder, std::vector<FolderEntry>& entries) {
    entries.clear();
    WIN32_FIND_DATAW entry{};
    HANDLE listing = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (listing == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // No match for the pattern means the folder exists but has not even dot entries, as with
        // an empty drive root.
        if (error == ERROR_FILE_NOT_FOUND) {
            return ListingStatus::Listed;
        }
        return error == ERROR_PATH_NOT_FOUND ? ListingStatus::FolderMissing : ListingStatus::Failed;
    }
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") {
            entries.push_back({name, (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                               secondsSince(entry.ftLastWriteTime)});
        }
    } while (FindNextFileW(listing, &entry));
    FindClose(listing);
    return ListingStatus::Listed;
}

} // namespace vl
