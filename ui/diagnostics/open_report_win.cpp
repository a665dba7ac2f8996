#include "ui/diagnostics/write_diagnostics.h"

#include "core/folders.h"

#include <windows.h>

#include <string>

namespace vl {

void openReportForReading(const std::wstring& path) {
    // A quote in the path would end the quoted argument early; such a path
    // is not a Windows file name anyway.
    if (path.find(L'"') != std::wstring::npos) {
        return;
    }
    // Notepad by its full name: a bare "notepad.exe" would be searched for in
    // the program's and the current folder first.
    const std::wstring folder = systemFolder();
    if (folder.empty()) {
        return;
    }
    const std::wstring notepad = appendPath(folder, L"notepad.exe");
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
