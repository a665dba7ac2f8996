/*
 * Stands in where no window surfaces exist: creation reports a missing extension, and handles
 * become null.
 */
#include "gpu/surface.h"

namespace vl {

VkResult createWindowSurface(const GpuInstance&, void*, VkSurfaceKHR& out) {
    out = VK_NULL_HANDLE;
    return VK_ERROR_EXTENSION_NOT_PRESENT;
}

void destroyWindowSurface(const GpuInstance&, VkSurfaceKHR& surface) {
    surface = VK_NULL_HANDLE;
}

} // namespace vl
