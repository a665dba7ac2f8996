/*
 * Runs the product as a child process and collects its output and exit code for the tests. One
 * thread does it all: it alternates between emptying the pipe, waiting a short slice for the exit
 * and calling the test's callback. The pipe is read once more after the child has ended, so its
 * last words are kept.
 */
#include "app/tests/product_child_win.h"

#include "core/folders.h"
#include "core/text.h"

#include <gtest/gtest.h>

namespace vl::test {
namespace {

// Peeks first because a read from an empty pipe would block and stop the wait loop. A failed peek,
// as after the write end has closed, ends the loop too.
void readAvailable(HANDLE pipe, std::string& out) {
    DWORD available = 0;
    while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
        char buffer[4096];
        DWORD got = 0;
        if (!ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) || got == 0) {
            break;
        }
        out.append(buffer, got);
    }
}

} // namespace

std::wstring productPath() {
    std::wstring path = modulePath();
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"velarion.scr";
}

ProductRun runProduct(const std::wstring& arguments, const std::function<bool(DWORD)>& whileRunning,
                      int maxWaits) {
    ProductRun result;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    EXPECT_TRUE(CreatePipe(&readEnd, &writeEnd, &inherit, 0));
    // The child inherits handles, but it needs only the write end.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    std::wstring commandLine = L"\"" + productPath() + L"\" " + arguments;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &process);
    // The child has its own copy by now. While this one stayed open, the pipe would not report its
    // end.
    CloseHandle(writeEnd);
    EXPECT_TRUE(started) << toNarrow(commandLine);
    if (!started) {
        CloseHandle(readEnd);
        return result;
    }
    bool calling = static_cast<bool>(whileRunning);
    for (int waited = 0; waited < maxWaits; ++waited) {
        // Emptied in each slice, because a child that fills the pipe would block on its next write
        // and not exit.
        readAvailable(readEnd, result.output);
        if (WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0) {
            break;
        }
        if (calling) {
            calling = whileRunning(process.dwProcessId);
        }
    }
    if (WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 99);
        // Termination is not immediate, so wait before the exit code is read.
        WaitForSingleObject(process.hProcess, 5000);
    }
    readAvailable(readEnd, result.output);
    GetExitCodeProcess(process.hProcess, &result.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CloseHandle(readEnd);
    return result;
}

} // namespace vl::test
