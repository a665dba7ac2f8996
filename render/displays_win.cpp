/*
 * Builds the list of desktop displays from the GDI device list, the monitor and mode queries, and
 * the display configuration paths. enumerateDisplays makes one record per attached device and
 * passes it to fillMonitor, fillMode and fillDisplayConfig, which find their data by the GDI
 * device name. Where a query fails, the record's defaults stay. The DXGI descriptions are applied
 * last, so their colour facts replace those read from the paths.
 */
#include "render/displays.h"

#include <windows.h>

#include <vector>

namespace vl {
namespace {

// Travels through EnumDisplayMonitors as an LPARAM. The name is borrowed, so the string must live
// until the enumeration returns.
struct MonitorSearch {
    const std::wstring* deviceName;
    HMONITOR found = nullptr;
};

BOOL CALLBACK matchMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM context) {
    auto* search = reinterpret_cast<MonitorSearch*>(context);
    MONITORINFOEXW info{};
    // The size of the extended structure tells Windows to fill in szDevice as well.
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info) && *search->deviceName == info.szDevice) {
        search->found = monitor;
        // FALSE stops the enumeration and also makes EnumDisplayMonitors report failure, which is
        // why the caller looks at `found` and not at the return value.
        return FALSE;
    }
    return TRUE;
}

void fillMonitor(DisplayInfo& display) {
    MonitorSearch search{&display.deviceName};
    EnumDisplayMonitors(nullptr, nullptr, matchMonitor, reinterpret_cast<LPARAM>(&search));
    // Stays null without a match; applyOutputDescriptions can then still pair the display by name
    // and supply the handle.
    display.monitor = search.found;
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    if (search.found != nullptr && GetMonitorInfoW(search.found, &info)) {
        display.desktopRect = {info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right,
                               info.rcMonitor.bottom};
        display.primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
    }
}

void fillMode(DisplayInfo& display) {
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    if (EnumDisplaySettingsW(display.deviceName.c_str(), ENUM_CURRENT_SETTINGS, &mode)) {
        display.refreshHz = refreshFromFrequency(mode.dmDisplayFrequency);
    }
}

// A path joins a source, the desktop side, to a target, the monitor side. It carries only an
// adapter and a source id, so the GDI name has to be queried for the comparison.
bool sourceMatches(const DISPLAYCONFIG_PATH_INFO& path, const std::wstring& deviceName) {
    DISPLAYCONFIG_SOURCE_DEVICE_NAME source{};
    source.header.type = DISPLAYCONFIG_DEVICE_INFO_GET_SOURCE_NAME;
    source.header.size = sizeof source;
    source.header.adapterId = path.sourceInfo.adapterId;
    source.header.id = path.sourceInfo.id;
    return DisplayConfigGetDeviceInfo(&source.header) == ERROR_SUCCESS &&
           deviceName == source.viewGdiDeviceName;
}

// HDR state and bits per colour of the first matching path that answers.
bool readAdvancedColour(const DISPLAYCONFIG_PATH_INFO& path, DisplayInfo& display) {
    DISPLAYCONFIG_GET_ADVANCED_COLOR_INFO colour{};
    colour.header.type = DISPLAYCONFIG_DEVICE_INFO_GET_ADVANCED_COLOR_INFO;
    colour.header.size = sizeof colour;
    colour.header.adapterId = path.targetInfo.adapterId;
    colour.header.id = path.targetInfo.id;
    if (DisplayConfigGetDeviceInfo(&colour.header) != ERROR_SUCCESS) {
        return false;
    }
    // Wide colour forced on an SDR signal is not HDR output.
    display.hdr = colour.advancedColorEnabled && !colour.wideColorEnforced;
    // A depth of 0 leaves the earlier value, 8 by default.
    if (colour.bitsPerColorChannel > 0) {
        display.bitsPerColor = colour.bitsPerColorChannel;
    }
    return true;
}

bool readWhiteLevel(const DISPLAYCONFIG_PATH_INFO& path, DisplayInfo& display) {
    DISPLAYCONFIG_SDR_WHITE_LEVEL white{};
    white.header.type = DISPLAYCONFIG_DEVICE_INFO_GET_SDR_WHITE_LEVEL;
    white.header.size = sizeof white;
    white.header.adapterId = path.targetInfo.adapterId;
    white.header.id = path.targetInfo.id;
    if (DisplayConfigGetDeviceInfo(&white.header) != ERROR_SUCCESS) {
        return false;
    }
    // A level of 2500 gives 200 nits.
    display.sdrWhiteNits = sdrWhiteNitsFromLevel(white.SDRWhiteLevel);
    return true;
}

void fillDisplayConfig(DisplayInfo& display) {
    UINT32 pathCount = 0;
    UINT32 modeCount = 0;
    // The configuration can change between this size query and the next call. QueryDisplayConfig
    // then fails if the buffers are too small, and the display keeps its defaults.
    if (GetDisplayConfigBufferSizes(QDC_ONLY_ACTIVE_PATHS, &pathCount, &modeCount) != ERROR_SUCCESS) {
        return;
    }
    std::vector<DISPLAYCONFIG_PATH_INFO> paths(pathCount);
    std::vector<DISPLAYCONFIG_MODE_INFO> modes(modeCount);
    if (QueryDisplayConfig(QDC_ONLY_ACTIVE_PATHS, &pathCount, paths.data(), &modeCount, modes.data(),
                           nullptr) != ERROR_SUCCESS) {
        return;
    }
    bool colourRead = false;
    // QueryDisplayConfig has rewritten pathCount to the number of paths it filled, which may be
    // less than the vector's size.
    for (UINT32 i = 0; i < pathCount; ++i) {
        if (!sourceMatches(paths[i], display.deviceName)) {
            continue;
        }
        // Cloned monitors share one source, so several paths can match. Once colour has been read
        // it is not read again, while the search goes on for a white level.
        if (!colourRead) {
            colourRead = readAdvancedColour(paths[i], display);
        }
        if (readWhiteLevel(paths[i], display)) {
            return;
        }
    }
}

} // namespace

std::vector<DisplayInfo> enumerateDisplays() {
    std::vector<DisplayInfo> displays;
    for (DWORD index = 0;; ++index) {
        DISPLAY_DEVICEW device{};
        device.cb = sizeof device;
        if (!EnumDisplayDevicesW(nullptr, index, &device, 0)) {
            break;
        }
        // Skips the device but goes on with the next index, as attached devices may follow
        // detached ones.
        if ((device.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) == 0) {
            continue;
        }
        DisplayInfo display;
        // Must be set before the three fill calls, which search by this name.
        display.deviceName = device.DeviceName;
        display.adapterName = device.DeviceString;
        fillMonitor(display);
        fillMode(display);
        fillDisplayConfig(display);
        displays.push_back(display);
    }
    applyOutputDescriptions(displays, describeOutputs());
    return displays;
}

} // namespace vl
