/*
 * Lists one folder by reading its names and asking stat about each, which yields the folder flag
 * and, compared with the real-time clock, the age in seconds.
 */
#include "core/folder_entries.h"

#include "core/text.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>

namespace vl {
namespace {

double secondsSince(const timespec& then) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // The nanosecond difference may be negative and then borrows from the seconds: from 8.9 to
    // 10.2 this gives 2 - 0.7 = 1.3.
    const double seconds = static_cast<double>(now.tv_sec - then.tv_sec) +
                           static_cast<double>(now.tv_nsec - then.tv_nsec) * 1e-9;
    return std::max(seconds, 0.0);
}

} // namespace

ListingStatus listFolderEntries(const std::wstring& folder, std::vector<FolderEntry>& entries) {
    entries.clear();
    const std::string path = toNarrow(folder);
    DIR* listing = ::opendir(path.c_str());
    if (listing == nullptr) {
        return errno == ENOENT ? ListingStatus::FolderMissing : ListingStatus::Failed;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        // stat follows symbolic links, so a link to a folder counts as a folder and a dangling
        // link is left out.
        struct stat info {};
        // An entry removed while the folder is read is simply not listed.
        if (name == "." || name == ".." || ::stat((path + "/" + name).c_str(), &info) != 0) {
            continue;
        }
        entries.push_back({toWide(name), S_ISDIR(info.st_mode), secondsSince(info.st_mtim)});
    }
    ::closedir(listing);
    return ListingStatus::Listed;
}

} // namespace vl
