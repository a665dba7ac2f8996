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

// Every output attached to the desktop, in the platform's adapter order, with
// the colour facts of its output description where the platform gives one.
// The native build reports one default display.
std::vector<DisplayInfo> enumerateDisplays();

// DXGI_COLOR_SPACE_RGB_FULL_G2084_NONE_P2020: the colour space of HDR output.
constexpr uint32_t kColourSpaceHdr10 = 12;

// One output as the graphics API's output enumeration describes it (DXGI's
// DXGI_OUTPUT_DESC and, when the output answers, DXGI_OUTPUT_DESC1).
struct OutputDescription {
    std::wstring deviceName; // the GDI device name
    DisplayRect desktopRect;
    void* monitor = nullptr;
    bool colourDescribed = false; // the extended description was read
    uint32_t colourSpace = 0;     // DXGI_COLOR_SPACE_TYPE
    uint32_t bitsPerColor = 0;    // 0 when not reported
    float minLuminance = 0.0f;    // nits
    float maxLuminance = 0.0f;
    float maxFullFrameLuminance = 0.0f;
};

// The outputs of every adapter, adapters and outputs in enumeration order;
// empty where the platform has no such enumeration (natively) or it fails.
std::vector<OutputDescription> describeOutputs();

// Takes each display's HDR state, bits per colour and luminances from the
// first output of the same monitor, else of the same GDI device name. A
// display without such an output, or whose output has no extended
// description, keeps what it has; a bit depth of 0 is not a report.
void applyOutputDescriptions(std::vector<DisplayInfo>& displays,
                             const std::vector<OutputDescription>& outputs);

// The first record of `monitor`, or null.
const DisplayInfo* findDisplay(const std::vector<DisplayInfo>& displays, const void* monitor);

// Windows' SDR white level (1000 means 80 nits) in nits.
float sdrWhiteNitsFromLevel(uint32_t level);
// 0 and 1 stand for the hardware default and read as 60 Hz.
uint32_t refreshFromFrequency(uint32_t frequency);

} // namespace vl
