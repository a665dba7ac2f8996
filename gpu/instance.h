#pragma once
// One Vulkan instance with its function table and, when asked for and
// installed, the validation layer with a messenger that counts and logs what
// the layer reports. Shared by reference: adapter records keep the instance
// their physical-device handle belongs to alive.

#include "gpu/vulkan_functions.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace vl {

enum class GpuValidation { Off, IfAvailable };

struct GpuInstance {
    VkInstance instance = VK_NULL_HANDLE;
    VulkanFunctions fn;
    VkDebugUtilsMessengerEXT messenger = VK_NULL_HANDLE;
    uint32_t apiVersion = 0;
    bool validation = false;                // the validation layer is on
    bool synchronizationValidation = false; // with its hazard checks
    bool surfaceSupport = false;            // window surfaces can be made (Windows)
    // Warnings and errors of the validation layer; written by its callback
    // on whichever thread made the call.
    std::atomic<uint32_t> validationMessages{0};

    GpuInstance() = default;
    GpuInstance(const GpuInstance&) = delete;
    GpuInstance& operator=(const GpuInstance&) = delete;
    ~GpuInstance();
};

// Null with `error` holding the reason when Vulkan 1.1 cannot be had. A
// missing validation layer is not a failure: `validation` stays false.
std::shared_ptr<GpuInstance> createGpuInstance(GpuValidation validation, std::wstring& error);

// The process-wide instance without validation that adapter enumeration
// uses; created on first use, thread-safe. Null (with the reason) when
// Vulkan is not available.
std::shared_ptr<GpuInstance> sharedGpuInstance(std::wstring& error);

} // namespace vl
