/*
 * Reports one primary display with otherwise default values, and no output descriptions.
 */
#include "render/displays.h"

namespace vl {

std::vector<DisplayInfo> enumerateDisplays() {
    DisplayInfo display;
    display.deviceName = L"default";
    display.primary = true;
    return {display};
}

std::vector<OutputDescription> describeOutputs() {
    return {};
}

} // namespace vl
