/*
 * Turns Vulkan result codes into text for people by searching a constant table. A code found there
 * yields its description followed by its symbolic name; for others the number itself is printed,
 * so a message is produced for every code.
 */
#include "gpu/result_text.h"

#include "core/text.h"

namespace vl {
namespace {

// One table row. Both strings are literals, so the pointers stay valid for the whole run.
struct ResultName {
    VkResult result;
    const wchar_t* name;
    const wchar_t* description;
};

// Holds success and status codes as well as errors. Each code appears once, so the order of the
// rows does not affect the result.
constexpr ResultName kResultNames[] = {
    {VK_SUCCESS, L"VK_SUCCESS", L"success"},
    {VK_NOT_READY, L"VK_NOT_READY", L"not ready"},
    {VK_TIMEOUT, L"VK_TIMEOUT", L"timed out"},
    {VK_INCOMPLETE, L"VK_INCOMPLETE", L"incomplete"},
    {VK_SUBOPTIMAL_KHR, L"VK_SUBOPTIMAL_KHR", L"the swap chain no longer matches the surface"},
    {VK_ERROR_OUT_OF_HOST_MEMORY, L"VK_ERROR_OUT_OF_HOST_MEMORY", L"out of system memory"},
    {VK_ERROR_OUT_OF_DEVICE_MEMORY, L"VK_ERROR_OUT_OF_DEVICE_MEMORY", L"out of video memory"},
    {VK_ERROR_INITIALIZATION_FAILED, L"VK_ERROR_INITIALIZATION_FAILED", L"initialization failed"},
    {VK_ERROR_DEVICE_LOST, L"VK_ERROR_DEVICE_LOST", L"the graphics device was lost"},
    {VK_ERROR_MEMORY_MAP_FAILED, L"VK_ERROR_MEMORY_MAP_FAILED", L"memory could not be mapped"},
    {VK_ERROR_LAYER_NOT_PRESENT, L"VK_ERROR_LAYER_NOT_PRESENT", L"a requested layer is missing"},
    {VK_ERROR_EXTENSION_NOT_PRESENT, L"VK_ERROR_EXTENSION_NOT_PRESENT", L"a requested extension is missing"},
    {VK_ERROR_FEATURE_NOT_PRESENT, L"VK_ERROR_FEATURE_NOT_PRESENT", L"a requested feature is missing"},
    {VK_ERROR_INCOMPATIBLE_DRIVER, L"VK_ERROR_INCOMPATIBLE_DRIVER", L"no compatible Vulkan driver"},
    {VK_ERROR_TOO_MANY_OBJECTS, L"VK_ERROR_TOO_MANY_OBJECTS", L"too many objects"},
    {VK_ERROR_FORMAT_NOT_SUPPORTED, L"VK_ERROR_FORMAT_NOT_SUPPORTED", L"format not supported"},
    {VK_ERROR_FRAGMENTED_POOL, L"VK_ERROR_FRAGMENTED_POOL", L"fragmented pool"},
    {VK_ERROR_OUT_OF_POOL_MEMORY, L"VK_ERROR_OUT_OF_POOL_MEMORY", L"out of pool memory"},
    {VK_ERROR_SURFACE_LOST_KHR, L"VK_ERROR_SURFACE_LOST_KHR", L"the window surface was lost"},
    {VK_ERROR_NATIVE_WINDOW_IN_USE_KHR, L"VK_ERROR_NATIVE_WINDOW_IN_USE_KHR", L"the window is in use"},
    {VK_ERROR_OUT_OF_DATE_KHR, L"VK_ERROR_OUT_OF_DATE_KHR", L"the swap chain is out of date"},
    {VK_ERROR_UNKNOWN, L"VK_ERROR_UNKNOWN", L"unknown error"},
};

} // namespace

std::wstring vulkanResultText(VkResult result) {
    for (const ResultName& entry : kResultNames) {
        if (entry.result == result) {
            // The description comes first although the name precedes it in the row: VK_TIMEOUT
            // reads "timed out (VK_TIMEOUT)".
            return formatWide(L"%ls (%ls)", entry.description, entry.name);
        }
    }
    // Reached for codes without a row, for example VK_ERROR_VALIDATION_FAILED_EXT, which reads
    // "unknown result (-1000011001)".
    return formatWide(L"unknown result (%d)", static_cast<int>(result));
}

} // namespace vl
