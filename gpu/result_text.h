#pragma once
// Readable text of a Vulkan result code, the counterpart of windowsErrorText.

#include "gpu/vulkan.h"

#include <string>

namespace vl {

// "<description> (VK_...)"; an unknown code reads "unknown result (<number>)".
std::wstring vulkanResultText(VkResult result);

} // namespace vl
