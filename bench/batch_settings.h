#pragma once
// The settings of runs started from the command line: the comparable
// workload of the benchmarks, the settings of the capture modes, and the
// simulation-mode switch of the command line.

#include "settings/settings.h"

#include <string>

namespace vl {

struct LaunchOptions;

// The defaults with every effect on, the benchmark seed, GPU simulation, no
// frame cap, no sync, SDR, manual field of view, no compass, sound or overlay;
// only the adapter choice and the GPU switch come from the user.
Settings fixedWorkloadSettings(const Settings& userSettings);

// "gpu", "cpu" and "hybrid" choose the simulation mode; other text changes nothing.
void parseSimMode(Settings& settings, const std::wstring& text);

// The command-line word of a simulation mode: "gpu", "hybrid", "cpu", or
// "automatic" for any other value.
std::string simModeText(int32_t simMode);

// The settings lines of the options over the defaults when there are any,
// else the user's stored settings.
Settings loadBatchSettings(const LaunchOptions& options);

// The user's stored settings (the defaults where nothing is stored).
Settings loadUserSettings();

} // namespace vl
