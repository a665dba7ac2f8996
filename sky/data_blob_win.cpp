#include "sky/data_blob.h"

#include <windows.h>

namespace vl {

bool loadBlobResource(int resourceId, DataBlob& blob) {
    HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(resourceId), RT_RCDATA);
    if (resource == nullptr) {
        return false;
    }
    // An empty resource is still taken; the record checks refuse it later.
    const DWORD size = SizeofResource(nullptr, resource);
    HGLOBAL handle = LoadResource(nullptr, resource);
    const void* bytes = handle != nullptr ? LockResource(handle) : nullptr;
    if (bytes == nullptr && size != 0) {
        return false;
    }
    blob.data = static_cast<const uint8_t*>(bytes);
    blob.size = bytes != nullptr ? size : 0;
    return true;
}

std::wstring blobExecutablePath() {
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    // 259 characters or more may be a cut path; the fallback gives up then.
    if (length == 0 || length >= MAX_PATH - 1) {
        return {};
    }
    return std::wstring(buffer, length);
}

} // namespace vl
