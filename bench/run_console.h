#pragma once
// Console output of the benchmark and capture runs: UTF-8 text on standard
// output or standard error, flushed at once so a parent reading the pipe sees
// each line when it happens.

#include <string>

namespace vl {

void printOutput(const std::string& text);
// The text on standard error as is.
void printErrorText(const std::string& text);
// The message followed by a line feed on standard error.
void printErrorLine(const std::wstring& message);

} // namespace vl
