#pragma once
// The one include of the Vulkan headers: no prototypes, every entry point is
// called through the function table of the instance (gpu/vulkan_functions.h).

#ifndef VK_NO_PROTOTYPES
#define VK_NO_PROTOTYPES
#endif
#include <vulkan/vulkan_core.h>
