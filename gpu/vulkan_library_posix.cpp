/*
 * Finds vkGetInstanceProcAddr in the shared loader library, opened on the first call and kept for
 * the process.
 */
#include "gpu/vulkan_library.h"

#include "core/text.h"

#include <dlfcn.h>

namespace vl {

VulkanProcAddr vulkanLoaderEntry(std::wstring& error) {
    static void* library = dlopen("libvulkan.so.1", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        // Reading dlerror clears it, so a later call after the same failed open can get null here.
        const char* reason = dlerror();
        error = L"libvulkan.so.1 could not be loaded";
        if (reason != nullptr) {
            error += L" (" + toWide(reason) + L")";
        }
        return nullptr;
    }
    void* entry = dlsym(library, "vkGetInstanceProcAddr");
    if (entry == nullptr) {
        error = L"libvulkan.so.1 has no vkGetInstanceProcAddr";
        return nullptr;
    }
    return reinterpret_cast<VulkanProcAddr>(entry);
}

} // namespace vl
