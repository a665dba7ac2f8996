#pragma once
// Whether a format can be used in a given way with optimal tiling on a device.

#include "gpu/device.h"

namespace vl {

bool formatHasFeatures(const GpuDevice& device, VkFormat format, VkFormatFeatureFlags features);

} // namespace vl
