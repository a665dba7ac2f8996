#pragma once
// A swap chain on a window surface: its images, the semaphores that order
// acquire, rendering and presentation, and the present mode in use. The
// renderer draws into the acquired image where the images allow it, or
// copies a finished picture in (converting format and size), and presents
// it. Used on the renderer's thread.

#include "gpu/device.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vl {

inline constexpr uint32_t kNoSwapImage = 0xFFFFFFFFu;
inline constexpr size_t kMaxFrameSemaphores = 16; // window outputs of one frame

struct SwapChainFunctions {
    PFN_vkGetPhysicalDeviceSurfaceSupportKHR surfaceSupport = nullptr;
    PFN_vkGetPhysicalDeviceSurfaceCapabilitiesKHR capabilities = nullptr;
    PFN_vkGetPhysicalDeviceSurfaceFormatsKHR formats = nullptr;
    PFN_vkGetPhysicalDeviceSurfacePresentModesKHR presentModes = nullptr;
    PFN_vkCreateSwapchainKHR create = nullptr;
    PFN_vkDestroySwapchainKHR destroy = nullptr;
    PFN_vkGetSwapchainImagesKHR images = nullptr;
    PFN_vkAcquireNextImageKHR acquire = nullptr;
    PFN_vkQueuePresentKHR present = nullptr;
    PFN_vkCmdBlitImage blit = nullptr; // core, but not in the renderer's table
};

struct GpuSwapChain {
    SwapChainFunctions fn;
    void* window = nullptr;
    VkSurfaceKHR surface = VK_NULL_HANDLE;
    VkSwapchainKHR swapchain = VK_NULL_HANDLE;
    VkSurfaceFormatKHR format{VK_FORMAT_UNDEFINED, VK_COLOR_SPACE_SRGB_NONLINEAR_KHR};
    VkPresentModeKHR presentMode = VK_PRESENT_MODE_FIFO_KHR;
    bool immediateOffered = false;
    bool mailboxOffered = false;
    uint32_t width = 0; // the images' size
    uint32_t height = 0;
    VkImageUsageFlags usage = 0; // what the images allow
    std::vector<VkImage> images;
    // One per frame slot: waited for by that slot's submission.
    VkSemaphore acquired[2] = {VK_NULL_HANDLE, VK_NULL_HANDLE};
    // One per image: signalled by the submission, waited for by the present.
    std::vector<VkSemaphore> rendered;
    uint32_t imageIndex = kNoSwapImage; // acquired in the current frame
    int32_t acquiredSlot = -1;
    bool needsRebuild = false; // the surface changed under the chain
};

// What a new chain should look like. `halfFloat` asks for a 16-bit float
// format (extended linear sRGB where offered); otherwise 8-bit unorm.
struct SwapChainRequest {
    uint32_t width = 1;
    uint32_t height = 1;
    bool halfFloat = false;
    VkPresentModeKHR presentMode = VK_PRESENT_MODE_FIFO_KHR;
};

// The present mode for a sync interval of 1 (`sync`) or 0: FIFO, else
// IMMEDIATE when tearing is allowed and offered, else MAILBOX, IMMEDIATE or
// FIFO, the first that is offered.
VkPresentModeKHR choosePresentMode(bool sync, bool tearing, bool immediateOffered, bool mailboxOffered);

// Of the surface's formats: the half-float one when asked (extended linear
// sRGB colour space first), else R8G8B8A8 or B8G8R8A8 unorm, else the first.
VkSurfaceFormatKHR chooseSurfaceFormat(std::span<const VkSurfaceFormatKHR> offered, bool halfFloat);

// Makes the surface on `window` and the chain. On failure nothing is kept.
VkResult createGpuSwapChain(const GpuDevice& device, void* window, const SwapChainRequest& request,
                            GpuSwapChain& out);
// Replaces the chain (size or present mode); the old one is retired. The
// GPU must be idle. The images change.
VkResult rebuildGpuSwapChain(const GpuDevice& device, GpuSwapChain& chain, uint32_t width, uint32_t height,
                             VkPresentModeKHR presentMode);
// Acquires the next image for frame slot `slot`; waits for one at most `timeoutMs`.
VkResult acquireGpuSwapChainImage(const GpuDevice& device, GpuSwapChain& chain, int32_t slot,
                                  uint32_t timeoutMs);
// Presents the acquired image after the frame's submission; clears the acquisition.
VkResult presentGpuSwapChain(const GpuDevice& device, GpuSwapChain& chain);
void destroyGpuSwapChain(const GpuDevice& device, GpuSwapChain& chain);

// Submits `commands`, waiting for `waits` before colour output and transfers,
// signalling `signals` and raising `timeline` to `signalValue`.
VkResult submitFrameCommands(const GpuDevice& device, VkCommandBuffer commands, VkSemaphore timeline,
                             uint64_t signalValue, std::span<const VkSemaphore> waits,
                             std::span<const VkSemaphore> signals);

} // namespace vl
