#pragma once
// The display outputs of the machine with what the show needs to choose HDR
// or SDR output and to scale its brightness. Built afresh by each caller.

#include <cstdint>
#include <string>
#include <vector>

namespace vl {

struct DisplayRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct DisplayInfo {
    std::wstring deviceName;  // the GDI device name of the output
    std::wstring adapterName; // the adapter that drives it
    DisplayRect desktopRect;
    bool primary = false;
    bool hdr = false;
    uint32_t bitsPerColor = 8;
    float minLuminance = 0.0f; // nits
    float maxLuminance = 0.0f;
    float maxFullFrameLuminance = 0.0f;
    float sdrWhiteNits = 80.0f;
    uint32_t refreshHz = 60;
    void* monitor = nullptr; // the HMONITOR on Windows: the key of lookups
};

// Every output attached to the desktop, in the platform's adapter order. The
// native build reports one default display.
std::vector<DisplayInfo> enumerateDisplays();

// The first record of `monitor`, or null.
const DisplayInfo* findDisplay(const std::vector<DisplayInfo>& displays, const void* monitor);

// Windows' SDR white level (1000 means 80 nits) in nits.
float sdrWhiteNitsFromLevel(uint32_t level);
// 0 and 1 stand for the hardware default and read as 60 Hz.
uint32_t refreshFromFrequency(uint32_t frequency);

} // namespace vl
