#pragma once
// Listing of the record files of a folder. Thread-safe.

#include "core/folder_entries.h"

#include <string>
#include <vector>

namespace vl {

// Names (without folder) of the entries of `folder` that are not folders and
// whose names end in ".json" in any letter case, sorted. An existing folder
// without such files is Listed with no names.
ListingStatus listJsonFiles(const std::wstring& folder, std::vector<std::wstring>& names);

// True when `name` is longer than four characters and ends in ".json" in any case.
bool hasJsonExtension(const std::wstring& name);

} // namespace vl
