/*
 * Searches and merges display records, and turns raw platform numbers into nits and hertz.
 * applyOutputDescriptions pairs each display with an output through outputOf, and applyOutput then
 * changes the display in place.
 */
#include "render/displays.h"

namespace vl {

// The result points into the caller's vector, so it dangles once that vector reallocates or is
// destroyed.
const DisplayInfo* findDisplay(const std::vector<DisplayInfo>& displays, const void* monitor) {
    for (const DisplayInfo& display : displays) {
        if (display.monitor == monitor) {
            return &display;
        }
    }
    return nullptr;
}

float sdrWhiteNitsFromLevel(uint32_t level) {
    // 0.08f is the nearest float to 0.08, so 1000 gives exactly 80 nits.
    return static_cast<float>(level) * 0.08f;
}

uint32_t refreshFromFrequency(uint32_t frequency) {
    return frequency >= 2 ? frequency : 60;
}

namespace {

const OutputDescription* outputOf(const DisplayInfo& display, const std::vector<OutputDescription>& outputs) {
    // A null handle is not compared, or two unknown monitors would count as the same one.
    if (display.monitor != nullptr) {
        for (const OutputDescription& output : outputs) {
            if (output.monitor == display.monitor) {
                return &output;
            }
        }
    }
    // Also reached when the display has a handle that none of the outputs shares.
    if (!display.deviceName.empty()) {
        for (const OutputDescription& output : outputs) {
            if (output.deviceName == display.deviceName) {
                return &output;
            }
        }
    }
    return nullptr;
}

void applyOutput(DisplayInfo& display, const OutputDescription& output) {
    // Handle and rectangle are adopted together, and before the colour check, so an output without
    // colour facts still supplies them.
    if (display.monitor == nullptr && output.monitor != nullptr) {
        display.monitor = output.monitor;
        display.desktopRect = output.desktopRect;
    }
    if (!output.colourDescribed) {
        return;
    }
    // This overwrites an earlier HDR state in both directions, and the luminances below are taken
    // even when 0.
    display.hdr = output.colourSpace == kColourSpaceHdr10;
    if (output.bitsPerColor > 0) {
        display.bitsPerColor = output.bitsPerColor;
    }
    display.minLuminance = output.minLuminance;
    display.maxLuminance = output.maxLuminance;
    display.maxFullFrameLuminance = output.maxFullFrameLuminance;
}

} // namespace

void applyOutputDescriptions(std::vector<DisplayInfo>& displays,
                             const std::vector<OutputDescription>& outputs) {
    for (DisplayInfo& display : displays) {
        if (const OutputDescription* output = outputOf(display, outputs)) {
            applyOutput(display, *output);
        }
    }
}

} // namespace vl
