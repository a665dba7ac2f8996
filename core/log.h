#pragma once
// The process-wide diagnostic log: one level, every line to the debugger
// output, and to "log.txt" in the data folder once the entry point opened it.
// Every function may be called from any thread.

#include "core/os.h"

#include <cstdint>
#include <string>

namespace vl {

constexpr size_t kLogMessageMaxChars = 2047;
// A log file larger than this is started afresh when it is opened.
constexpr uint64_t kLogRestartSize = 0x200000;

// Formats and writes one line; never fails visibly. Use %ls for wide strings.
void logMessage(const wchar_t* format, ...);

std::wstring logFilePath();

// Opens the log file at `path` under the log mutex unless one is open already;
// a failed open leaves the log closed without a message.
void openLogFile(const std::wstring& path);
bool logFileIsOpen();
// Closes the log file (at exit, and between tests).
void closeLogFile();

// "%02u:%02u:%02u.%03u [%5lu] %s\n" with the message cut to 2047 characters.
std::wstring formatLogLine(const LocalClock& clock, unsigned long threadId, std::wstring message);
bool logFileShouldRestart(uint64_t size);

} // namespace vl
