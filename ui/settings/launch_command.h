#pragma once
// The command line that starts the program itself in another mode. Portable.

#include <string>

namespace vl {

// The quoted program path, a blank and the argument: "\"C:\\v.scr\" /w".
std::wstring selfCommandLine(const std::wstring& programPath, const std::wstring& argument);

} // namespace vl
