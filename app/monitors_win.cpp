/*
 * Asks Win32 about monitors and passes the answers on to the portable view code. The list is
 * filled by a callback and then sorted; a view's size facts are collected here, but its scale is
 * calculated in engineViewFromFacts. Failed queries are not reported to the caller: an unreadable
 * monitor is left out of the list, a refresh rate falls back to 60 and a view goes without its
 * physical size.
 */
#include "app/monitors_win.h"

#include "core/log.h"
#include "core/monitor_size.h"

namespace vl {
namespace {

// `data` is the address of the vector in enumerateMonitors. EnumDisplayMonitors makes its calls
// before it returns, so that local is still alive here.
BOOL CALLBACK appendMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    auto* monitors = reinterpret_cast<std::vector<DisplayMonitor>*>(data);
    MONITORINFO info{};
    // GetMonitorInfoW tells from cbSize which structure it was given and fails if it is not set.
    info.cbSize = sizeof(info);
    if (GetMonitorInfoW(monitor, &info)) {
        DisplayMonitor entry;
        entry.monitor = monitor;
        entry.rect = {info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right, info.rcMonitor.bottom};
        entry.primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
        monitors->push_back(entry);
    }
    // TRUE continues the enumeration even after a monitor that could not be read; FALSE would drop
    // the ones after it.
    return TRUE;
}

} // namespace

void registerWindowClass(const wchar_t* className, WNDPROC windowProcedure) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(100));
    windowClass.hIconSm = windowClass.hIcon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = className;
    RegisterClassExW(&windowClass);
}

std::vector<DisplayMonitor> enumerateMonitors() {
    std::vector<DisplayMonitor> monitors;
    EnumDisplayMonitors(nullptr, nullptr, appendMonitor, reinterpret_cast<LPARAM>(&monitors));
    sortPrimaryFirst(monitors);
    return monitors;
}

int32_t monitorRefreshRate(HMONITOR monitor) {
    // The EX form also returns szDevice, the name by which EnumDisplaySettingsW finds the display.
    MONITORINFOEXW info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(monitor, &info)) {
        return 60;
    }
    DEVMODEW mode{};
    mode.dmSize = sizeof(mode);
    if (!EnumDisplaySettingsW(info.szDevice, ENUM_CURRENT_SETTINGS, &mode)) {
        return 60;
    }
    // Windows reports 0 or 1 for the hardware's default rate, so the raw value cannot be used as a
    // frequency.
    return static_cast<int32_t>(refreshFromFrequency(mode.dmDisplayFrequency));
}

EngineView makeEngineView(HWND window, HMONITOR monitor, const RECT& rect, bool isPrimary,
                          const std::vector<DisplayInfo>& displays) {
    MonitorFacts facts;
    MONITORINFOEXW info{};
    info.cbSize = sizeof(info);
    // With a null monitor or a failed query the facts keep their defaults, and the view still gets
    // its place and HDR values.
    if (monitor != nullptr && GetMonitorInfoW(monitor, &info)) {
        facts.known = true;
        // Measured on the whole monitor and not on `rect`, because the physical width belongs to
        // the full panel even when the window covers only part of it.
        const int widthPx = info.rcMonitor.right - info.rcMonitor.left;
        const int heightPx = info.rcMonitor.bottom - info.rcMonitor.top;
        facts.monitorPixelWidth = widthPx;
        MonitorPhysicalSize size;
        if (monitorPhysicalSize(info.szDevice, widthPx, heightPx, size)) {
            facts.physicalKnown = true;
            facts.physicalWidthMm = size.widthMm;
            logMessage(L"display %ls: %ls %.0f x %.0f mm, %d x %d px", info.szDevice,
                       size.monitorName.c_str(), static_cast<double>(size.widthMm),
                       static_cast<double>(size.heightMm), widthPx, heightPx);
        } else {
            logMessage(L"display %ls: no usable physical size; using the manual field of view",
                       info.szDevice);
        }
    }
    const DisplayRect place{rect.left, rect.top, rect.right, rect.bottom};
    return engineViewFromFacts(window, monitor, place, isPrimary, facts, displays);
}

} // namespace vl
