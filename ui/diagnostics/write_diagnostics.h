#pragma once
// The diagnostics mode: the report written as a UTF-8 file, then its path
// printed (a path given on the command line) or the file opened for reading.
// Main thread.

#include "app/command_line.h"

#include <string>

namespace vl {

// Exit code: 0 when the file was written, 2 when it could not be.
int writeDiagnostics(const LaunchOptions& options);

// The command line's path when it has one, else diagnostics.txt in the data folder.
std::wstring diagnosticsPath(const LaunchOptions& options);

// The report's bytes (with the byte-order mark) replacing `path` atomically.
bool writeDiagnosticsFile(const std::wstring& path, const std::wstring& report);

// Opens the written report in the system's text editor; failures are ignored.
void openReportForReading(const std::wstring& path);

} // namespace vl
