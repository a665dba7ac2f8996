#pragma once
// The Vulkan loader library of the platform, opened once per process and never
// closed. Thread-safe.

#include <string>

namespace vl {

using VulkanProcAddr = void (*)();

// vkGetInstanceProcAddr of the loader, or null with `error` saying why.
VulkanProcAddr vulkanLoaderEntry(std::wstring& error);

} // namespace vl
