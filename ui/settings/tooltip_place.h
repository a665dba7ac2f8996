#pragma once
// Where a setting's tooltip goes: below its control, or above it when it
// would leave the bottom of the work area, and kept inside the work area's
// left and right edges. Portable; pixels in screen coordinates.

#include <cstdint>

namespace vl {

struct PixelRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct PixelPoint {
    int32_t x = 0;
    int32_t y = 0;
};

PixelPoint tooltipPosition(const PixelRect& control, int32_t tipWidth, int32_t tipHeight,
                           const PixelRect& workArea, int32_t margin);

} // namespace vl
