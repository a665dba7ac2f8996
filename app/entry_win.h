#pragma once

#include <windows.h>

namespace vl {

// The whole program behind wWinMain: parse, load settings, open the log, run
// one mode. Returns the process exit code. Main thread.
int runProgram(HINSTANCE instance, const wchar_t* commandLine);

} // namespace vl
