/*
 * Lists the JSON files of a folder through opendir and readdir.
 */
#include "bench/folder_listing.h"

#include "core/text.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

namespace vl {

ListingStatus listJsonFiles(const std::wstring& folder, std::vector<std::wstring>& names) {
    names.clear();
    const std::string path = toNarrow(folder);
    DIR* listing = ::opendir(path.c_str());
    if (listing == nullptr) {
        return errno == ENOENT ? ListingStatus::FolderMissing : ListingStatus::Failed;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::wstring name = toWide(entry->d_name);
        struct stat info {};
        // The cheap name test runs before stat. stat follows symbolic links, so a link to a folder
        // is skipped, and an entry that has vanished since readdir is left out without failing the
        // whole listing.
        if (!hasJsonExtension(name) || ::stat((path + "/" + entry->d_name).c_str(), &info) != 0 ||
            S_ISDIR(info.st_mode)) {
            continue;
        }
        names.push_back(name);
    }
    ::closedir(listing);
    std::sort(names.begin(), names.end());
    return ListingStatus::Listed;
}

} // namespace vl
