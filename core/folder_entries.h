#pragma once
// The entries of one folder, with what the file helpers need to know about
// each (platform halves). Thread-safe.

#include <string>
#include <vector>

namespace vl {

enum class ListingStatus { Listed, FolderMissing, Failed };

struct FolderEntry {
    std::wstring name; // without the folder
    bool isFolder = false;
    double secondsSinceWritten = 0.0; // 0 for a time stamp in the future
};

// Every entry of `folder` but "." and "..", in no particular order. An
// existing empty folder is Listed with no entries.
ListingStatus listFolderEntries(const std::wstring& folder, std::vector<FolderEntry>& entries);

} // namespace vl
