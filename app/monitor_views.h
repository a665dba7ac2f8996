#pragma once
// The host's view of the monitors: the monitor list with the primary first,
// which monitors get an engine view, and the EngineView of one output from
// the facts of its monitor. The platform queries live in monitors_win.cpp;
// everything here is portable. Main thread.

#include "engine/engine_view.h"
#include "render/displays.h"

#include <cstdint>
#include <vector>

namespace vl {

struct DisplayMonitor {
    void* monitor = nullptr; // the HMONITOR
    DisplayRect rect;        // desktop pixels
    bool primary = false;
};

// Stable: the primary monitor first, the others in the system's order.
void sortPrimaryFirst(std::vector<DisplayMonitor>& monitors);

// MultiMonitor 2 ("primary monitor only") gives views to the primary monitor
// alone; the other choices give every monitor a view.
bool monitorGetsView(int32_t multiMonitor, bool primary);

// What the platform found out about the monitor of an output.
struct MonitorFacts {
    bool known = false; // the monitor's own information could be read
    int32_t monitorPixelWidth = 0;
    bool physicalKnown = false; // the EDID gave a plausible size
    float physicalWidthMm = 0;
};

// The view of one output: place and size from `rect`, the physical scale
// from `facts`, the HDR facts from the display record of `monitor` (else the
// first record, else the defaults).
EngineView engineViewFromFacts(void* window, void* monitor, const DisplayRect& rect, bool isPrimary,
                               const MonitorFacts& facts, const std::vector<DisplayInfo>& displays);

} // namespace vl
