/*
 * Computes the tip's top left corner, with x and y settled independently.
 */
#include "ui/settings/tooltip_place.h"

namespace vl {

PixelPoint tooltipPosition(const PixelRect& control, int32_t tipWidth, int32_t tipHeight,
                           const PixelRect& workArea, int32_t margin) {
    PixelPoint at;
    at.x = control.left;
    if (at.x + tipWidth > workArea.right) {
        at.x = workArea.right - tipWidth;
    }
    // Tested after the right edge, so a tip wider than the work area keeps its left side visible.
    if (at.x < workArea.left) {
        at.x = workArea.left;
    }
    at.y = control.bottom + margin;
    if (at.y + tipHeight > workArea.bottom) {
        at.y = control.top - margin - tipHeight;
    }
    return at;
}

} // namespace vl
