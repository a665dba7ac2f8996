#pragma once
// The command-line modes that measure or capture: the benchmark run in its
// full-screen window, /capture and /captureset. Each attaches to the parent's
// console first and returns the process exit code. Main thread.

#include "app/command_line.h"

#include <windows.h>

namespace vl {

int runBenchmarkMode(HINSTANCE instance, const LaunchOptions& options);
int runCaptureMode(const LaunchOptions& options);
int runCaptureSetMode(const LaunchOptions& options);

} // namespace vl
