/*
 * Finds vkGetInstanceProcAddr in the Windows loader library, opened on the first call.
 */
#include "gpu/vulkan_library.h"

#include "core/text.h"

#include <windows.h>

namespace vl {

VulkanProcAddr vulkanLoaderEntry(std::wstring& error) {
    static HMODULE library = LoadLibraryW(L"vulkan-1.dll");
    // Saved with the handle, because GetLastError may have changed by the time a later call
    // reports this failure.
    static DWORD loadError = library == nullptr ? GetLastError() : 0;
    if (library == nullptr) {
        error = L"vulkan-1.dll could not be loaded: " + windowsErrorText(loadError);
        return nullptr;
    }
    FARPROC entry = GetProcAddress(library, "vkGetInstanceProcAddr");
    if (entry == nullptr) {
        error = L"vulkan-1.dll has no vkGetInstanceProcAddr";
        return nullptr;
    }
    return reinterpret_cast<VulkanProcAddr>(entry);
}

} // namespace vl
