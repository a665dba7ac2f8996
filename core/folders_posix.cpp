/*
 * Supplies the POSIX folder bases from environment variables, creates folder chains level by level
 * and finds the running executable through /proc. An empty string stands for a base that could not
 * be determined.
 */
#include "core/folders.h"

#include "core/os.h"
#include "core/text.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace vl {
namespace {

// The XDG variable wins and is used whole; the fallback is a path relative to HOME.
std::wstring homeSubfolder(const wchar_t* xdgVariable, const wchar_t* fallback) {
    if (auto xdg = environmentVariable(xdgVariable); xdg && !xdg->empty()) {
        return *xdg;
    }
    if (auto home = environmentVariable(L"HOME"); home && !home->empty()) {
        return appendPath(*home, fallback);
    }
    return {};
}

bool makeOneLevel(const std::string& path) {
    return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

} // namespace

std::wstring localAppDataBase() {
    return homeSubfolder(L"XDG_DATA_HOME", L".local/share");
}

std::wstring picturesBase() {
    return homeSubfolder(L"XDG_PICTURES_DIR", L"Pictures");
}

std::wstring temporaryBase() {
    auto tmp = environmentVariable(L"TMPDIR");
    return tmp && !tmp->empty() ? *tmp : std::wstring(L"/tmp");
}

std::wstring systemFolder() {
    return {};
}

bool ensureDirectory(const std::wstring& path) {
    if (path.empty()) {
        return false;
    }
    const std::string narrow = toNarrow(path);
    struct stat info {};
    if (::stat(narrow.c_str(), &info) == 0) {
        return S_ISDIR(info.st_mode);
    }
    // Creates the parents from the top down. The search starts at 1 to skip a leading slash:
    // "/a/b/c" makes "/a", then "/a/b", and the last level follows after the loop.
    for (size_t slash = narrow.find('/', 1); slash != std::string::npos;
         slash = narrow.find('/', slash + 1)) {
        if (!makeOneLevel(narrow.substr(0, slash))) {
            return false;
        }
    }
    // makeOneLevel also accepts an existing plain file, so the final stat confirms a directory.
    return makeOneLevel(narrow) && ::stat(narrow.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::wstring modulePath() {
    std::string buffer(PATH_MAX, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink cuts silently and adds no terminator; a completely filled buffer may hold a cut
    // path and is refused.
    if (length <= 0 || static_cast<size_t>(length) >= buffer.size()) {
        return {};
    }
    buffer.resize(static_cast<size_t>(length));
    return toWide(buffer);
}

} // namespace vl
