#include "ui/diagnostics/write_diagnostics.h"

#include <windows.h>

#include <string>

namespace vl {
namespace {

// Notepad from the system folder by its full name: a bare "notepad.exe" would
// be searched for in the program's and the current folder first, where any
// file of that name would run instead.
std::wstring systemNotepadPath() {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return {};
    }
    return std::wstring(folder, length) + L"\\notepad.exe";
}

} // namespace

void openReportForReading(const std::wstring& path) {
    // A quote in the path would end the quoted argument early; such a path
    // is not a Windows file name anyway.
    if (path.find(L'"') != std::wstring::npos) {
        return;
    }
    const std::wstring notepad = systemNotepadPath();
    if (notepad.empty()) {
        return;
    }
    std::wstring commandLine = L"notepad.exe \"" + path + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(notepad.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

} // namespace vl
