/*
 * Answers the immediate-present question by building a throwaway window and surface, reading the
 * surface's present modes and taking both down again. The entry points are looked up through the
 * instance on each call, so nothing outlives the call. Each failure on the way gives false, the
 * same answer as a device without the mode.
 */
#include "gpu/present_probe.h"

#include <windows.h>

#define VK_USE_PLATFORM_WIN32_KHR
#include <vulkan/vulkan_win32.h>

#include <vector>

namespace vl {
namespace {

struct SurfaceFunctions {
    PFN_vkCreateWin32SurfaceKHR create = nullptr;
    PFN_vkDestroySurfaceKHR destroy = nullptr;
    PFN_vkGetPhysicalDeviceSurfacePresentModesKHR presentModes = nullptr;
};

// Leaves null pointers in `out` for names the instance does not know; the caller may use the table
// only when all three were found.
bool loadSurfaceFunctions(const GpuInstance& instance, SurfaceFunctions& out) {
    auto lookup = [&](const char* name) {
        return instance.fn.vkGetInstanceProcAddr(instance.instance, name);
    };
    out.create = reinterpret_cast<PFN_vkCreateWin32SurfaceKHR>(lookup("vkCreateWin32SurfaceKHR"));
    out.destroy = reinterpret_cast<PFN_vkDestroySurfaceKHR>(lookup("vkDestroySurfaceKHR"));
    out.presentModes = reinterpret_cast<PFN_vkGetPhysicalDeviceSurfacePresentModesKHR>(
        lookup("vkGetPhysicalDeviceSurfacePresentModesKHR"));
    return out.create != nullptr && out.destroy != nullptr && out.presentModes != nullptr;
}

bool offersImmediate(const SurfaceFunctions& fn, VkPhysicalDevice device, VkSurfaceKHR surface) {
    uint32_t count = 0;
    if (fn.presentModes(device, surface, &count, nullptr) != VK_SUCCESS) {
        return false;
    }
    std::vector<VkPresentModeKHR> modes(count);
    // A positive code such as VK_INCOMPLETE still fills the array, so only negative results are
    // failures. The call also sets count to the number of modes written, which bounds the loop
    // below.
    if (fn.presentModes(device, surface, &count, modes.data()) < 0) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (modes[i] == VK_PRESENT_MODE_IMMEDIATE_KHR) {
            return true;
        }
    }
    return false;
}

} // namespace

bool immediatePresentSupported(const GpuInstance& instance, VkPhysicalDevice device) {
    SurfaceFunctions fn;
    if (!instance.surfaceSupport || !loadSurfaceFunctions(instance, fn)) {
        return false;
    }
    // A never-shown popup of the system's static class is enough for a surface.
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 16, 16, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr) {
        return false;
    }
    VkWin32SurfaceCreateInfoKHR info{VK_STRUCTURE_TYPE_WIN32_SURFACE_CREATE_INFO_KHR};
    info.hinstance = GetModuleHandleW(nullptr);
    info.hwnd = window;
    VkSurfaceKHR surface = VK_NULL_HANDLE;
    bool immediate = false;
    if (fn.create(instance.instance, &info, nullptr, &surface) == VK_SUCCESS) {
        immediate = offersImmediate(fn, device, surface);
        // The surface refers to the window, so it has to go before DestroyWindow.
        fn.destroy(instance.instance, surface, nullptr);
    }
    DestroyWindow(window);
    return immediate;
}

} // namespace vl
