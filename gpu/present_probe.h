#pragma once
// Whether a device can present without waiting for the vertical blank
// (immediate present mode), asked on a small hidden window. Main thread.

#include "gpu/instance.h"

namespace vl {

// False when the instance cannot make window surfaces or the question
// cannot be asked.
bool immediatePresentSupported(const GpuInstance& instance, VkPhysicalDevice device);

} // namespace vl
