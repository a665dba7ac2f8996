#include "render/displays.h"

namespace vl {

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

} // namespace vl
