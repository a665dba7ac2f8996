#include "bench/store_lock.h"

#include <chrono>
#include <thread>
#include <windows.h>

namespace vl {

// Opened without sharing, the lock file admits one holder at a time; it is
// deleted when the last handle closes, also when the holder crashes.
bool StoreLock::acquire(const std::wstring& lockPath, uint32_t timeoutMs) {
    release();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        HANDLE file = CreateFileW(lockPath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            handle_ = reinterpret_cast<intptr_t>(file);
            return true;
        }
        // A held lock shows as a sharing violation, one being deleted as access denied.
        const DWORD error = GetLastError();
        if ((error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) ||
            std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void StoreLock::release() {
    if (handle_ != kNone) {
        CloseHandle(reinterpret_cast<HANDLE>(handle_));
        handle_ = kNone;
    }
}

StoreLock::~StoreLock() {
    release();
}

} // namespace vl
