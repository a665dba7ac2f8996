#pragma once
// A monitor's physical image size and name from its EDID block, checked against
// the pixel size of its current mode. Every function may be called from any thread.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vl {

struct MonitorPhysicalSize {
    float widthMm = 0.0f;
    float heightMm = 0.0f;
    std::wstring monitorName; // empty when the EDID holds no name
};

// Looks up the EDID of the active monitor on the display output `deviceName`
// (the output's device name). False, with `out` unchanged, when no monitor,
// no EDID or no plausible size is found; the native build never finds one.
bool monitorPhysicalSize(const wchar_t* deviceName, int widthPx, int heightPx, MonitorPhysicalSize& out);

// Reads the base block of an EDID (128 bytes or more). False, with `out`
// unchanged, for a short or malformed block or when neither size is plausible.
bool parseEdid(const uint8_t* bytes, size_t length, int widthPx, int heightPx, MonitorPhysicalSize& out);

// Sizes from 50 to 5000 mm whose aspect is within 15 % of the pixel aspect.
bool isPlausibleSize(float widthMm, float heightMm, int widthPx, int heightPx);

} // namespace vl
