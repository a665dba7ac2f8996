/*
 * Supplies the Windows folder bases from the shell and system calls, creates folder chains and
 * finds the running executable. Failures come back as an empty string or false, without the
 * system's error code.
 */
#include "core/folders.h"

#include <vector>
#include <windows.h>

// After windows.h, which they build on.
#include <knownfolders.h>
#include <shlobj.h>

namespace vl {
namespace {

std::wstring knownFolder(REFKNOWNFOLDERID id) {
    wchar_t* path = nullptr;
    std::wstring result;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &path)) && path != nullptr) {
        result = path;
    }
    // The shell allocates the path, and it has to be released whether or not the call succeeded;
    // CoTaskMemFree accepts null.
    CoTaskMemFree(path);
    return result;
}

} // namespace

std::wstring localAppDataBase() {
    return knownFolder(FOLDERID_LocalAppData);
}

std::wstring picturesBase() {
    return knownFolder(FOLDERID_Pictures);
}

std::wstring temporaryBase() {
    wchar_t buffer[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    // When the buffer is too small the call returns the size it needs, so a length beyond MAX_PATH
    // means there is no usable text in it.
    return length > 0 && length <= MAX_PATH ? std::wstring(buffer, length) : std::wstring();
}

std::wstring systemFolder() {
    wchar_t buffer[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(buffer, length) : std::wstring();
}

bool ensureDirectory(const std::wstring& path) {
    if (path.empty()) {
        return false;
    }
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    }
    // SHCreateDirectoryExW needs a full path, so a relative one is resolved first. 519 characters
    // plus the terminator fill the buffer.
    wchar_t full[520] = {};
    const DWORD length = GetFullPathNameW(path.c_str(), 520, full, nullptr);
    if (length == 0 || length > 519) {
        return false;
    }
    const int result = SHCreateDirectoryExW(nullptr, full, nullptr);
    // A folder that appeared since the attribute check is reported as existing and counts as
    // success.
    return result == ERROR_SUCCESS || result == ERROR_FILE_EXISTS || result == ERROR_ALREADY_EXISTS;
}

// GetModuleFileNameW cuts a long path and then returns the buffer size, so the
// buffer grows until the whole path fits.
std::wstring modulePath() {
    std::vector<wchar_t> buffer(520);
    while (buffer.size() <= 32768) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return {};
        }
        // The length excludes the terminator, so a path that fits is strictly shorter than the
        // buffer; an equal length means it was cut. The retry doubles 520 to 1040 and so on.
        if (length < buffer.size()) {
            return std::wstring(buffer.data(), length);
        }
        buffer.resize(buffer.size() * 2);
    }
    return {};
}

} // namespace vl
