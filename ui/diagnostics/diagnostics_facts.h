#pragma once
// Gathering the diagnostics facts from the machine and the stored data.
// Main thread: it creates a graphics device on each capable adapter and may
// start the worker pool.

#include "render/adapters.h"
#include "settings/settings.h"
#include "ui/diagnostics/diagnostics_report.h"

namespace vl {

// Everything the report shows, asked afresh. Never fails: a source that
// yields nothing leaves its part empty.
DiagnosticsFacts gatherDiagnosticsFacts();

// The report of the machine as it is now.
std::wstring buildDiagnosticsReport();

// The angles of a single true-size-or-manual view of `width` x `height`
// pixels as the settings ask for it; `size` is null when the monitor
// reported no physical size.
ViewAngles displayViewAngles(int32_t width, int32_t height, const MonitorPhysicalSize* size,
                             const Settings& settings);

// The adapter's identity, and its feature rows when a device can be created on it.
DiagnosticsAdapter describeAdapter(const AdapterInfo& adapter);

// The stored settings: the registry's on Windows, the defaults elsewhere.
Settings settingsForDiagnostics();

} // namespace vl
