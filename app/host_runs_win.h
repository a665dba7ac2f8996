#pragma once
// The show's own windows: the preview inside the screen-saver settings page
// (/p) and the watch window (/w). Each returns the process exit code. Main
// thread.

#include "app/command_line.h"

namespace vl {

int runPreview(const LaunchOptions& options);
int runWatch(const LaunchOptions& options);

} // namespace vl
