#pragma once
// A presentation surface on a native window (an HWND on Windows). Only the
// Windows build has window surfaces; elsewhere creation reports
// VK_ERROR_EXTENSION_NOT_PRESENT.

#include "gpu/instance.h"

namespace vl {

VkResult createWindowSurface(const GpuInstance& instance, void* window, VkSurfaceKHR& out);
void destroyWindowSurface(const GpuInstance& instance, VkSurfaceKHR& surface);

} // namespace vl
