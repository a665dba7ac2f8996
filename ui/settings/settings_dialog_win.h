#pragma once
// The settings dialog: the program's configuration mode. Main thread only.

#include "app/command_line.h"

#include <string>
#include <vector>

namespace vl {

// The names of the hardware graphics adapters, in preference order.
using AdapterNameLister = std::vector<std::wstring> (*)();

// Runs the whole dialog (single instance, its own options, message loop) and
// returns the exit code: 0 when it ran or another instance was brought
// forward, 1 when the window could not be created or the settings key given
// on the command line was refused. Without a lister the adapter list holds
// only "automatic" and a stored name.
int runSettingsDialog(const LaunchOptions& options, AdapterNameLister listAdapters = nullptr);

} // namespace vl
