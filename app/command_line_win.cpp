#include "app/command_line.h"

#include <windows.h>
#include <shellapi.h>

namespace vl {

std::vector<std::wstring> splitCommandLine(const wchar_t* commandLine) {
    std::vector<std::wstring> arguments;
    if (commandLine == nullptr || commandLine[0] == L'\0') {
        return arguments;
    }
    // The "x" stands for the program path, so the Windows rules for the first
    // element do not apply to the real first argument.
    const std::wstring line = std::wstring(L"x ") + commandLine;
    int count = 0;
    wchar_t** split = CommandLineToArgvW(line.c_str(), &count);
    if (split == nullptr) {
        return arguments;
    }
    for (int i = 1; i < count; ++i) {
        arguments.emplace_back(split[i]);
    }
    LocalFree(split);
    return arguments;
}

} // namespace vl
