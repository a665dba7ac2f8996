/*
 * Fills the table of Vulkan entry points in two stages. loadGlobalFunctions takes the loader's
 * entry and looks up what can be called without an instance; loadInstanceFunctions then uses the
 * vkGetInstanceProcAddr stored by the first stage, so it must run second, with a live instance.
 * Both return false with a message in `error` when a required function is absent.
 */
#include "gpu/vulkan_functions.h"

#include "core/text.h"
#include "gpu/vulkan_library.h"

namespace vl {

bool loadGlobalFunctions(VulkanFunctions& fn, std::wstring& error) {
    const VulkanProcAddr entry = vulkanLoaderEntry(error);
    if (entry == nullptr) {
        return false;
    }
    fn.vkGetInstanceProcAddr = reinterpret_cast<PFN_vkGetInstanceProcAddr>(entry);
// One name serves as table field, PFN_ type and lookup string, so the three cannot drift apart.
// The null instance restricts the lookup to global functions.
#define VL_VK_LOAD(name)                                                                                     \
    fn.name = reinterpret_cast<PFN_##name>(fn.vkGetInstanceProcAddr(VK_NULL_HANDLE, #name));
    VL_VK_GLOBAL_FUNCTIONS(VL_VK_LOAD)
#undef VL_VK_LOAD
    // vkEnumerateInstanceVersion is missing only on a 1.0 loader, which is too old anyway.
    if (fn.vkCreateInstance == nullptr || fn.vkEnumerateInstanceVersion == nullptr ||
        fn.vkEnumerateInstanceExtensionProperties == nullptr ||
        fn.vkEnumerateInstanceLayerProperties == nullptr) {
        error = L"the Vulkan loader is older than version 1.1";
        return false;
    }
    return true;
}

bool loadInstanceFunctions(VkInstance instance, VulkanFunctions& fn, std::wstring& error) {
    bool complete = true;
// Only the first missing function is named in `error`, but loading goes on through the list. After
// a failure the table is therefore partly filled, with null in the gaps.
#define VL_VK_LOAD(name)                                                                                     \
    fn.name = reinterpret_cast<PFN_##name>(fn.vkGetInstanceProcAddr(instance, #name));                       \
    if (complete && fn.name == nullptr) {                                                                    \
        complete = false;                                                                                    \
        error = L"the Vulkan driver lacks " + toWide(#name);                                                 \
    }
    VL_VK_INSTANCE_FUNCTIONS(VL_VK_LOAD)
#undef VL_VK_LOAD
#define VL_VK_LOAD_OPTIONAL(name)                                                                            \
    fn.name = reinterpret_cast<PFN_##name>(fn.vkGetInstanceProcAddr(instance, #name));
    VL_VK_OPTIONAL_FUNCTIONS(VL_VK_LOAD_OPTIONAL)
#undef VL_VK_LOAD_OPTIONAL
    auto lookup = [&](const char* core, const char* extension) {
        // Timeline semaphores are core from Vulkan 1.2 and an extension before that, with the same
        // signatures, so either name fills the same field.
        PFN_vkVoidFunction function = fn.vkGetInstanceProcAddr(instance, core);
        return function != nullptr ? function : fn.vkGetInstanceProcAddr(instance, extension);
    };
    fn.vkWaitSemaphores =
        reinterpret_cast<PFN_vkWaitSemaphores>(lookup("vkWaitSemaphores", "vkWaitSemaphoresKHR"));
    fn.vkGetSemaphoreCounterValue = reinterpret_cast<PFN_vkGetSemaphoreCounterValue>(
        lookup("vkGetSemaphoreCounterValue", "vkGetSemaphoreCounterValueKHR"));
    // Covers the required list only. Optional functions and the two semaphore calls above may be
    // null even when this is true.
    return complete;
}

} // namespace vl
