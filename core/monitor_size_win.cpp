/*
 * Finds the EDID of a monitor on a display output by way of the registry. monitorPhysicalSize
 * walks the output's monitors, splits each active one's interface path into parts, and readEdid
 * builds the registry key from the first three. The bytes then go to parseEdid, and the first
 * monitor that yields a plausible size ends the walk. A monitor that fails at a step is passed
 * over for the next one.
 */
#include "core/monitor_size_win.h"

#include "core/monitor_size.h"

namespace vl {
namespace {

// "\\?\DISPLAY#ABC1234#5&1a2b&0&UID256#{guid}" -> "DISPLAY", "ABC1234", "5&1a2b&0&UID256", ...
std::vector<std::wstring> interfacePathParts(std::wstring id) {
    if (id.size() > 3 && id.compare(0, 4, L"\\\\?\\") == 0) {
        id.erase(0, 4);
    }
    std::vector<std::wstring> parts;
    size_t start = 0;
    for (;;) {
        const size_t hash = id.find(L'#', start);
        // At the last part hash is npos, and substr cuts the huge count down to the rest of the
        // string.
        parts.push_back(id.substr(start, hash - start));
        if (hash == std::wstring::npos) {
            return parts;
        }
        start = hash + 1;
    }
}

bool readEdid(const std::vector<std::wstring>& parts, std::vector<uint8_t>& edid) {
    const std::wstring key = L"SYSTEM\\CurrentControlSet\\Enum\\" + parts[0] + L"\\" + parts[1] + L"\\" +
                             parts[2] + L"\\Device Parameters";
    return readRegistryBinary(HKEY_LOCAL_MACHINE, key, L"EDID", edid);
}

} // namespace

// The value's size is asked for first: a monitor with many extension blocks
// has an EDID of several hundred bytes. A value that grows between the two
// calls is read again.
bool readRegistryBinary(HKEY root, const std::wstring& key, const wchar_t* name,
                        std::vector<uint8_t>& bytes) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD size = 0;
        if (RegGetValueW(root, key.c_str(), name, RRF_RT_REG_BINARY, nullptr, nullptr, &size) !=
            ERROR_SUCCESS) {
            return false;
        }
        bytes.assign(size, 0);
        const LSTATUS status =
            RegGetValueW(root, key.c_str(), name, RRF_RT_REG_BINARY, nullptr, bytes.data(), &size);
        if (status == ERROR_SUCCESS) {
            // The second call sets size to the bytes really copied, which may be fewer than were
            // asked for.
            bytes.resize(size);
            return true;
        }
        // Only a value that outgrew the buffer is worth another round; after four rounds the read
        // counts as failed.
        if (status != ERROR_MORE_DATA) {
            return false;
        }
    }
    return false;
}

bool monitorPhysicalSize(const wchar_t* deviceName, int widthPx, int heightPx, MonitorPhysicalSize& out) {
    if (deviceName == nullptr) {
        return false;
    }
    for (DWORD index = 0;; ++index) {
        DISPLAY_DEVICEW monitor{};
        monitor.cb = sizeof monitor;
        // The call fails once index passes the last monitor, which is how the loop ends without a
        // result. The flag makes DeviceID the interface path that interfacePathParts expects.
        if (!EnumDisplayDevicesW(deviceName, index, &monitor, EDD_GET_DEVICE_INTERFACE_NAME)) {
            return false;
        }
        if ((monitor.StateFlags & DISPLAY_DEVICE_ACTIVE) == 0) {
            continue;
        }
        const std::vector<std::wstring> parts = interfacePathParts(monitor.DeviceID);
        std::vector<uint8_t> edid;
        // The count is tested first because readEdid indexes parts 0 to 2 unchecked.
        if (parts.size() < 3 || !readEdid(parts, edid)) {
            continue;
        }
        if (parseEdid(edid.data(), edid.size(), widthPx, heightPx, out)) {
            return true;
        }
    }
}

} // namespace vl
