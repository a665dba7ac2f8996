/*
 * Creates and destroys the Vulkan surface of an HWND. Both entry points belong to instance
 * extensions and are looked up on each call. The handle is null after a failed creation and after
 * destruction, so callers can test it or destroy it again.
 */
#include "gpu/surface.h"

#include <windows.h>

#define VK_USE_PLATFORM_WIN32_KHR
#include <vulkan/vulkan_win32.h>

namespace vl {

VkResult createWindowSurface(const GpuInstance& instance, void* window, VkSurfaceKHR& out) {
    out = VK_NULL_HANDLE;
    // A null window gets the same code as missing surface support.
    if (!instance.surfaceSupport || window == nullptr) {
        return VK_ERROR_EXTENSION_NOT_PRESENT;
    }
    auto create = reinterpret_cast<PFN_vkCreateWin32SurfaceKHR>(
        instance.fn.vkGetInstanceProcAddr(instance.instance, "vkCreateWin32SurfaceKHR"));
    if (create == nullptr) {
        return VK_ERROR_EXTENSION_NOT_PRESENT;
    }
    VkWin32SurfaceCreateInfoKHR info{VK_STRUCTURE_TYPE_WIN32_SURFACE_CREATE_INFO_KHR};
    info.hinstance = GetModuleHandleW(nullptr);
    info.hwnd = static_cast<HWND>(window);
    const VkResult result = create(instance.instance, &info, nullptr, &out);
    if (result != VK_SUCCESS) {
        out = VK_NULL_HANDLE;
    }
    return result;
}

// Any swapchain made on the surface must be destroyed first, and `instance` must be the one that
// created it.
void destroyWindowSurface(const GpuInstance& instance, VkSurfaceKHR& surface) {
    if (surface != VK_NULL_HANDLE) {
        auto destroy = reinterpret_cast<PFN_vkDestroySurfaceKHR>(
            instance.fn.vkGetInstanceProcAddr(instance.instance, "vkDestroySurfaceKHR"));
        if (destroy != nullptr) {
            destroy(instance.instance, surface, nullptr);
        }
    }
    surface = VK_NULL_HANDLE;
}

} // namespace vl
