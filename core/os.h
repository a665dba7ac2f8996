#pragma once
// The few operating-system services the portable code needs. Each has a
// Windows implementation (the product's) and a POSIX one (the native build).
// All functions may be called from any thread.

#include <cstdint>
#include <optional>
#include <string>

namespace vl {

struct LocalClock {
    unsigned hour = 0;
    unsigned minute = 0;
    unsigned second = 0;
    unsigned millisecond = 0;
};

LocalClock localClockNow();
unsigned long currentThreadId();
uint32_t currentProcessId();
// False when no process of that id runs (also for ids no process can have);
// true for a running process, including one this process may not open.
bool processIsRunning(uint32_t processId);

// The debugger's output on Windows; nothing natively.
void debugOutput(const std::wstring& text);

// The whole value of an environment variable, or nothing when it is not set.
std::optional<std::wstring> environmentVariable(const wchar_t* name);

// Separator of path components: '\' on Windows, '/' natively.
wchar_t pathSeparator();

} // namespace vl
