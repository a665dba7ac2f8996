#pragma once
// The platform half of the monitor views: the monitor list, a monitor's
// refresh rate, the host's common window class and the EngineView of a
// window on a monitor. Main thread.

#include "app/monitor_views.h"

#include <vector>
#include <windows.h>

namespace vl {

// Class style CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, icon 100, arrow cursor,
// black background. Registering twice fails harmlessly.
void registerWindowClass(const wchar_t* className, WNDPROC windowProcedure);

std::vector<DisplayMonitor> enumerateMonitors();

// The current mode's frequency; 60 when it cannot be read or is 0 or 1.
int32_t monitorRefreshRate(HMONITOR monitor);

// The view of `window` (null: off-screen) covering `rect` on `monitor`; logs
// the monitor's physical size or its absence.
EngineView makeEngineView(HWND window, HMONITOR monitor, const RECT& rect, bool isPrimary,
                          const std::vector<DisplayInfo>& displays);

} // namespace vl
