#include "core/os.h"

#include <vector>
#include <windows.h>

namespace vl {

LocalClock localClockNow() {
    SYSTEMTIME time{};
    GetLocalTime(&time);
    return {time.wHour, time.wMinute, time.wSecond, time.wMilliseconds};
}

unsigned long currentThreadId() {
    return GetCurrentThreadId();
}

uint32_t currentProcessId() {
    return GetCurrentProcessId();
}

// A process that ended but whose handle someone still holds can be opened;
// its exit code tells that it no longer runs.
bool processIsRunning(uint32_t processId) {
    if (processId == 0) {
        return false;
    }
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr) {
        return GetLastError() == ERROR_ACCESS_DENIED;
    }
    DWORD exitCode = 0;
    const bool running = GetExitCodeProcess(process, &exitCode) && exitCode == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

void debugOutput(const std::wstring& text) {
    OutputDebugStringW(text.c_str());
}

// Asks for the length first, so a value longer than any fixed buffer is read
// whole instead of being cut or left unread.
std::optional<std::wstring> environmentVariable(const wchar_t* name) {
    std::vector<wchar_t> buffer(260);
    for (int attempt = 0; attempt < 4; ++attempt) {
        SetLastError(ERROR_SUCCESS);
        const DWORD length = GetEnvironmentVariableW(name, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) {
                return std::nullopt;
            }
            return std::wstring();
        }
        if (length < buffer.size()) {
            return std::wstring(buffer.data(), length);
        }
        buffer.resize(length + 1);
    }
    return std::nullopt;
}

wchar_t pathSeparator() {
    return L'\\';
}

} // namespace vl
