/*
 * Starts a helper program with CreateProcessW and keeps its process handle in handle_ as an
 * integer. The handle stays open until kill, or a wait that sees the child end, closes it and
 * resets handle_; the destructor goes through kill, which does nothing by then.
 */
#include "core/tests/child_process.h"

#include "core/folders.h"

#include <windows.h>

namespace vl::test {

// With 50 ms between tries, a start that keeps failing gives up after 19 pauses, about a second.
constexpr int kStartAttempts = 20;

ChildProcess::~ChildProcess() {
    kill();
}

bool ChildProcess::start(const std::wstring& program, const std::vector<std::wstring>& arguments) {
    const std::wstring self = modulePath();
    const std::wstring path = self.substr(0, self.find_last_of(L'\\') + 1) + program + L".exe";
    // The quotes keep a path with spaces together as the child's first argument.
    std::wstring commandLine = L"\"" + path + L"\"";
    for (const std::wstring& argument : arguments) {
        commandLine += L" \"" + argument + L"\"";
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // Under Wine a start right after a child was killed now and then fails
    // while the old process is still being torn down; a few tries ride that out.
    for (int attempt = 0;; ++attempt) {
        // CreateProcessW may write into the command line, so it gets the string's own modifiable
        // buffer.
        if (CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                           &startup, &process)) {
            break;
        }
        if (attempt == kStartAttempts - 1) {
            return false;
        }
        Sleep(50);
    }
    CloseHandle(process.hThread);
    handle_ = reinterpret_cast<intptr_t>(process.hProcess);
    return true;
}

void ChildProcess::kill() {
    if (handle_ == kNone) {
        return;
    }
    HANDLE process = reinterpret_cast<HANDLE>(handle_);
    TerminateProcess(process, 99);
    // TerminateProcess only begins the end; the wait makes sure the child is gone before kill
    // returns.
    WaitForSingleObject(process, INFINITE);
    CloseHandle(process);
    handle_ = kNone;
}

int ChildProcess::wait(uint32_t timeoutMs) {
    if (handle_ == kNone) {
        return -1;
    }
    HANDLE process = reinterpret_cast<HANDLE>(handle_);
    // On a timeout the handle is kept, so the caller can wait again or kill the child.
    if (WaitForSingleObject(process, timeoutMs) != WAIT_OBJECT_0) {
        return -1;
    }
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    handle_ = kNone;
    return static_cast<int>(code);
}

} // namespace vl::test
