/*
 * Orders the monitor list, decides which monitors get a view and fills an EngineView from facts
 * that the caller has already gathered.
 */
#include "app/monitor_views.h"

#include <algorithm>

namespace vl {

void sortPrimaryFirst(std::vector<DisplayMonitor>& monitors) {
    std::stable_sort(monitors.begin(), monitors.end(), [](const DisplayMonitor& a, const DisplayMonitor& b) {
        // True only for a primary against a non-primary, so two secondary monitors compare as
        // equal and the stable sort keeps their order.
        return a.primary && !b.primary;
    });
}

bool monitorGetsView(int32_t multiMonitor, bool primary) {
    return multiMonitor != 2 || primary;
}

EngineView engineViewFromFacts(void* window, void* monitor, const DisplayRect& rect, bool isPrimary,
                               const MonitorFacts& facts, const std::vector<DisplayInfo>& displays) {
    EngineView view;
    view.window = window;
    view.x = rect.left;
    view.y = rect.top;
    view.width = rect.right - rect.left;
    view.height = rect.bottom - rect.top;
    view.primary = isPrimary;
    // Unless all three hold, mmPerPixel keeps its default; the width test also prevents a division
    // by zero. 600 mm over 2400 px gives 0.25.
    if (facts.known && facts.physicalKnown && facts.monitorPixelWidth > 0) {
        view.mmPerPixel = facts.physicalWidthMm / static_cast<float>(facts.monitorPixelWidth);
    }
    if (!displays.empty()) {
        const DisplayInfo* display = findDisplay(displays, monitor);
        if (display == nullptr) {
            display = &displays.front();
        }
        view.hdr = display->hdr;
        view.sdrWhiteNits = display->sdrWhiteNits;
        // A maximum of 0 or less counts as unreported and becomes 1000 nits.
        view.maxNits = display->maxLuminance > 0 ? display->maxLuminance : 1000.0f;
    }
    return view;
}

} // namespace vl
