/*
 * Runs the life of a swapchain: creation loads the entry points, makes the surface, reads its
 * formats and present modes and then builds images and semaphores, a step that rebuilding repeats
 * on the same surface. A frame acquires an image, submits its commands and presents, in that
 * order. The acquired semaphore of the frame's slot links acquisition to submission, and the
 * rendered semaphore of the image links submission to presentation. Results that call for a new
 * chain are remembered in `needsRebuild`, which the caller has to act on.
 */
#include "gpu/swapchain.h"

#include "gpu/surface.h"

#include <algorithm>

namespace vl {
namespace {

// Queries on the physical device are looked up through the instance, the rest through the device,
// which gives pointers that skip the loader's dispatch. Succeeds only when every pointer was
// found, so later code calls them unchecked.
bool loadSwapChainFunctions(const GpuDevice& device, SwapChainFunctions& out) {
    const GpuInstance& instance = *device.instance;
    auto fromInstance = [&](const char* name) {
        return instance.fn.vkGetInstanceProcAddr(instance.instance, name);
    };
    auto fromDevice = [&](const char* name) { return device.fn->vkGetDeviceProcAddr(device.device, name); };
    out.surfaceSupport = reinterpret_cast<PFN_vkGetPhysicalDeviceSurfaceSupportKHR>(
        fromInstance("vkGetPhysicalDeviceSurfaceSupportKHR"));
    out.capabilities = reinterpret_cast<PFN_vkGetPhysicalDeviceSurfaceCapabilitiesKHR>(
        fromInstance("vkGetPhysicalDeviceSurfaceCapabilitiesKHR"));
    out.formats = reinterpret_cast<PFN_vkGetPhysicalDeviceSurfaceFormatsKHR>(
        fromInstance("vkGetPhysicalDeviceSurfaceFormatsKHR"));
    out.presentModes = reinterpret_cast<PFN_vkGetPhysicalDeviceSurfacePresentModesKHR>(
        fromInstance("vkGetPhysicalDeviceSurfacePresentModesKHR"));
    out.create = reinterpret_cast<PFN_vkCreateSwapchainKHR>(fromDevice("vkCreateSwapchainKHR"));
    out.destroy = reinterpret_cast<PFN_vkDestroySwapchainKHR>(fromDevice("vkDestroySwapchainKHR"));
    out.images = reinterpret_cast<PFN_vkGetSwapchainImagesKHR>(fromDevice("vkGetSwapchainImagesKHR"));
    out.acquire = reinterpret_cast<PFN_vkAcquireNextImageKHR>(fromDevice("vkAcquireNextImageKHR"));
    out.present = reinterpret_cast<PFN_vkQueuePresentKHR>(fromDevice("vkQueuePresentKHR"));
    out.blit = reinterpret_cast<PFN_vkCmdBlitImage>(fromDevice("vkCmdBlitImage"));
    return out.surfaceSupport != nullptr && out.capabilities != nullptr && out.formats != nullptr &&
           out.presentModes != nullptr && out.create != nullptr && out.destroy != nullptr &&
           out.images != nullptr && out.acquire != nullptr && out.present != nullptr && out.blit != nullptr;
}

// Without a type structure in pNext the semaphore is binary, the kind that acquiring and
// presenting require. It is null after a failure, so destroySemaphores skips it.
VkResult createBinarySemaphore(const GpuDevice& device, VkSemaphore& out) {
    VkSemaphoreCreateInfo info{VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO};
    const VkResult result = device.fn->vkCreateSemaphore(device.device, &info, nullptr, &out);
    if (result != VK_SUCCESS) {
        out = VK_NULL_HANDLE;
    }
    return result;
}

// The GPU and the presentation must be done with the semaphores. The `acquired` entries are nulled
// and reused, while `rendered` is emptied because its length follows the image count.
void destroySemaphores(const GpuDevice& device, GpuSwapChain& chain) {
    for (VkSemaphore& semaphore : chain.acquired) {
        if (semaphore != VK_NULL_HANDLE) {
            device.fn->vkDestroySemaphore(device.device, semaphore, nullptr);
        }
        semaphore = VK_NULL_HANDLE;
    }
    for (VkSemaphore& semaphore : chain.rendered) {
        if (semaphore != VK_NULL_HANDLE) {
            device.fn->vkDestroySemaphore(device.device, semaphore, nullptr);
        }
    }
    chain.rendered.clear();
}

VkResult readPresentModes(const GpuDevice& device, GpuSwapChain& chain) {
    uint32_t count = 0;
    VkResult result = chain.fn.presentModes(device.physical, chain.surface, &count, nullptr);
    if (result != VK_SUCCESS) {
        return result;
    }
    std::vector<VkPresentModeKHR> modes(count);
    result = chain.fn.presentModes(device.physical, chain.surface, &count, modes.data());
    // VK_INCOMPLETE is positive and leaves usable entries, so only negative codes fail. The resize
    // below drops entries that the second call did not fill.
    if (result < 0) {
        return result;
    }
    modes.resize(count);
    chain.immediateOffered =
        std::find(modes.begin(), modes.end(), VK_PRESENT_MODE_IMMEDIATE_KHR) != modes.end();
    chain.mailboxOffered = std::find(modes.begin(), modes.end(), VK_PRESENT_MODE_MAILBOX_KHR) != modes.end();
    return VK_SUCCESS;
}

VkResult readSurfaceFormat(const GpuDevice& device, GpuSwapChain& chain, bool halfFloat) {
    uint32_t count = 0;
    VkResult result = chain.fn.formats(device.physical, chain.surface, &count, nullptr);
    if (result != VK_SUCCESS) {
        return result;
    }
    std::vector<VkSurfaceFormatKHR> formats(count);
    result = chain.fn.formats(device.physical, chain.surface, &count, formats.data());
    if (result < 0) {
        return result;
    }
    formats.resize(count);
    // Stopping here keeps chooseSurfaceFormat from answering with an undefined format.
    if (formats.empty()) {
        return VK_ERROR_FORMAT_NOT_SUPPORTED;
    }
    chain.format = chooseSurfaceFormat(formats, halfFloat);
    return VK_SUCCESS;
}

// Takes the first supported mode in this order, opaque first so that the picture's alpha does not
// blend the window with the desktop. Support for only inherit and pre-multiplied gives inherit.
VkCompositeAlphaFlagBitsKHR compositeAlpha(VkCompositeAlphaFlagsKHR supported) {
    for (VkCompositeAlphaFlagBitsKHR bit :
         {VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR, VK_COMPOSITE_ALPHA_INHERIT_BIT_KHR,
          VK_COMPOSITE_ALPHA_PRE_MULTIPLIED_BIT_KHR, VK_COMPOSITE_ALPHA_POST_MULTIPLIED_BIT_KHR}) {
        if ((supported & bit) != 0) {
            return bit;
        }
    }
    return VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR;
}

// Builds the chain on the existing surface, for the first time or as a replacement. The GPU must
// be finished with the old images and semaphores, because they are destroyed here. If the
// capability query or the usage check fails, the old chain is left as it was; after a failed
// creation there is no chain, but the surface remains and another rebuild can be tried.
VkResult makeChain(const GpuDevice& device, GpuSwapChain& chain, uint32_t width, uint32_t height,
                   VkPresentModeKHR presentMode) {
    VkSurfaceCapabilitiesKHR caps{};
    VkResult result = chain.fn.capabilities(device.physical, chain.surface, &caps);
    if (result != VK_SUCCESS) {
        return result;
    }
    VkExtent2D extent = caps.currentExtent;
    // This special width means that the swapchain decides the size. Only then does the requested
    // size count, limited to the surface's range: a width of 5000 with a maximum of 4096 gives
    // 4096. Otherwise the surface's own size is used.
    if (extent.width == 0xFFFFFFFFu) {
        extent.width = std::clamp(width, caps.minImageExtent.width, caps.maxImageExtent.width);
        extent.height = std::clamp(height, caps.minImageExtent.height, caps.maxImageExtent.height);
    }
    // A minimized window has no extent: keep the images at least 1 x 1.
    extent.width = std::max(extent.width, 1u);
    extent.height = std::max(extent.height, 1u);
    // Aims for three images. A minimum of 4 gives 4, a maximum of 2 gives 2, and a maximum of 0
    // means that there is no upper limit.
    uint32_t imageCount = std::max(3u, caps.minImageCount);
    if (caps.maxImageCount != 0) {
        imageCount = std::min(imageCount, caps.maxImageCount);
    }
    // Pictures are drawn into the images or copied in, and read back for captures.
    const VkImageUsageFlags wanted = VK_IMAGE_USAGE_TRANSFER_DST_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT |
                                     VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT;
    if ((caps.supportedUsageFlags & VK_IMAGE_USAGE_TRANSFER_DST_BIT) == 0) {
        return VK_ERROR_FORMAT_NOT_SUPPORTED; // the picture is copied in
    }
    VkSwapchainCreateInfoKHR info{VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR};
    info.surface = chain.surface;
    info.minImageCount = imageCount;
    info.imageFormat = chain.format.format;
    info.imageColorSpace = chain.format.colorSpace;
    info.imageExtent = extent;
    info.imageArrayLayers = 1;
    // Uses that the surface lacks are dropped here, and `chain.usage` records what is left. Code
    // that draws into the images or reads them back can check it.
    info.imageUsage = wanted & caps.supportedUsageFlags;
    info.imageSharingMode = VK_SHARING_MODE_EXCLUSIVE;
    info.preTransform = (caps.supportedTransforms & VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR) != 0
                            ? VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR
                            : caps.currentTransform;
    info.compositeAlpha = compositeAlpha(caps.supportedCompositeAlpha);
    info.presentMode = presentMode;
    info.clipped = VK_TRUE;
    // Handing over the old chain lets the driver reuse its resources. It is retired by this even
    // when creation fails, so it is destroyed below in both cases.
    info.oldSwapchain = chain.swapchain;
    VkSwapchainKHR created = VK_NULL_HANDLE;
    result = chain.fn.create(device.device, &info, nullptr, &created);
    if (chain.swapchain != VK_NULL_HANDLE) {
        chain.fn.destroy(device.device, chain.swapchain, nullptr); // retired either way
        chain.swapchain = VK_NULL_HANDLE;
    }
    destroySemaphores(device, chain);
    chain.images.clear();
    // The index and slot refer to the old images and semaphores, so they are cleared before any
    // return that follows.
    chain.imageIndex = kNoSwapImage;
    chain.acquiredSlot = -1;
    if (result != VK_SUCCESS) {
        return result;
    }
    chain.swapchain = created;
    chain.usage = info.imageUsage;
    chain.presentMode = presentMode;
    chain.width = extent.width;
    chain.height = extent.height;
    // The driver may create more images than the requested minimum, so the real count is asked
    // for.
    uint32_t count = 0;
    result = chain.fn.images(device.device, chain.swapchain, &count, nullptr);
    if (result == VK_SUCCESS) {
        chain.images.resize(count);
        result = chain.fn.images(device.device, chain.swapchain, &count, chain.images.data());
    }
    if (result < 0) {
        return result;
    }
    // After the first failure the remaining entries stay null, and destroySemaphores can clean up
    // a partly filled set.
    for (VkSemaphore& semaphore : chain.acquired) {
        if (result == VK_SUCCESS) {
            result = createBinarySemaphore(device, semaphore);
        }
    }
    // One semaphore per image, not per frame slot: a present may still be waiting on it until that
    // image is acquired again.
    chain.rendered.assign(chain.images.size(), VK_NULL_HANDLE);
    for (VkSemaphore& semaphore : chain.rendered) {
        if (result == VK_SUCCESS) {
            result = createBinarySemaphore(device, semaphore);
        }
    }
    chain.needsRebuild = false;
    return result;
}

} // namespace

// With sync the answer is FIFO, the mode that every surface must offer. Without it, immediate is
// taken first only if tearing is allowed; otherwise mailbox is preferred, as it replaces the
// waiting picture without tearing. If mailbox is missing, immediate is used even with `tearing`
// false, and FIFO remains as the last resort.
VkPresentModeKHR choosePresentMode(bool sync, bool tearing, bool immediateOffered, bool mailboxOffered) {
    if (sync) {
        return VK_PRESENT_MODE_FIFO_KHR;
    }
    if (tearing && immediateOffered) {
        return VK_PRESENT_MODE_IMMEDIATE_KHR;
    }
    if (mailboxOffered) {
        return VK_PRESENT_MODE_MAILBOX_KHR;
    }
    return immediateOffered ? VK_PRESENT_MODE_IMMEDIATE_KHR : VK_PRESENT_MODE_FIFO_KHR;
}

// Tries the choices in a fixed order that does not depend on the order offered, apart from the
// last resort, which is the first entry. For half float, the linear extended space is preferred,
// then any space with that format, then the 8-bit formats. If BGRA is listed before RGBA, both
// with the sRGB space, RGBA is still chosen. An empty list gives VK_FORMAT_UNDEFINED.
VkSurfaceFormatKHR chooseSurfaceFormat(std::span<const VkSurfaceFormatKHR> offered, bool halfFloat) {
    auto find = [&](VkFormat format, VkColorSpaceKHR space, bool anySpace) -> const VkSurfaceFormatKHR* {
        for (const VkSurfaceFormatKHR& entry : offered) {
            if (entry.format == format && (anySpace || entry.colorSpace == space)) {
                return &entry;
            }
        }
        return nullptr;
    };
    const VkSurfaceFormatKHR* found = nullptr;
    if (halfFloat) {
        found = find(VK_FORMAT_R16G16B16A16_SFLOAT, VK_COLOR_SPACE_EXTENDED_SRGB_LINEAR_EXT, false);
        if (found == nullptr) {
            found = find(VK_FORMAT_R16G16B16A16_SFLOAT, VK_COLOR_SPACE_SRGB_NONLINEAR_KHR, true);
        }
    }
    for (VkFormat format : {VK_FORMAT_R8G8B8A8_UNORM, VK_FORMAT_B8G8R8A8_UNORM}) {
        if (found == nullptr) {
            found = find(format, VK_COLOR_SPACE_SRGB_NONLINEAR_KHR, false);
        }
    }
    if (found == nullptr && !offered.empty()) {
        found = &offered[0];
    }
    return found != nullptr ? *found
                            : VkSurfaceFormatKHR{VK_FORMAT_UNDEFINED, VK_COLOR_SPACE_SRGB_NONLINEAR_KHR};
}

VkResult createGpuSwapChain(const GpuDevice& device, void* window, const SwapChainRequest& request,
                            GpuSwapChain& out) {
    // Built in a local object, so `out` is untouched on failure. A chain already held in `out`
    // must be destroyed first, as the move overwrites its handles.
    GpuSwapChain chain;
    chain.window = window;
    if (!device.instance->surfaceSupport || !hasExtension(device.facts, VK_KHR_SWAPCHAIN_EXTENSION_NAME) ||
        !loadSwapChainFunctions(device, chain.fn)) {
        // No Vulkan object exists yet, so there is nothing to clean up.
        return VK_ERROR_EXTENSION_NOT_PRESENT;
    }
    VkResult result = createWindowSurface(*device.instance, window, chain.surface);
    VkBool32 supported = VK_FALSE;
    if (result == VK_SUCCESS) {
        // Presentation depends on the queue family as well as the surface, so the family of the
        // device's queue is checked before anything is built.
        result =
            chain.fn.surfaceSupport(device.physical, device.facts.queueFamily, chain.surface, &supported);
    }
    if (result == VK_SUCCESS && !supported) {
        result = VK_ERROR_INCOMPATIBLE_DISPLAY_KHR;
    }
    if (result == VK_SUCCESS) {
        result = readSurfaceFormat(device, chain, request.halfFloat);
    }
    if (result == VK_SUCCESS) {
        result = readPresentModes(device, chain);
    }
    if (result == VK_SUCCESS) {
        result = makeChain(device, chain, request.width, request.height, request.presentMode);
    }
    if (result != VK_SUCCESS) {
        destroyGpuSwapChain(device, chain);
        return result;
    }
    out = std::move(chain);
    return VK_SUCCESS;
}

VkResult rebuildGpuSwapChain(const GpuDevice& device, GpuSwapChain& chain, uint32_t width, uint32_t height,
                             VkPresentModeKHR presentMode) {
    // A rebuild keeps the surface and cannot make a new one, so a destroyed chain has to go
    // through createGpuSwapChain.
    if (chain.surface == VK_NULL_HANDLE) {
        return VK_ERROR_SURFACE_LOST_KHR;
    }
    return makeChain(device, chain, width, height, presentMode);
}

// Picks the image for the next frame; `slot` is 0 or 1 and selects the semaphore that will signal
// when the image is ready. That semaphore must have no signal or wait pending. On a timeout no
// image is held and the code is returned as it is.
VkResult acquireGpuSwapChainImage(const GpuDevice& device, GpuSwapChain& chain, int32_t slot,
                                  uint32_t timeoutMs) {
    chain.imageIndex = kNoSwapImage;
    chain.acquiredSlot = -1;
    if (chain.swapchain == VK_NULL_HANDLE || slot < 0 || slot > 1) {
        return VK_ERROR_OUT_OF_DATE_KHR;
    }
    uint32_t index = kNoSwapImage;
    const VkResult result =
        chain.fn.acquire(device.device, chain.swapchain, static_cast<uint64_t>(timeoutMs) * 1000000u,
                         chain.acquired[slot], VK_NULL_HANDLE, &index);
    // A suboptimal image is still acquired and its semaphore will be signalled, so it is kept and
    // the rebuild is only requested.
    if (result == VK_SUCCESS || result == VK_SUBOPTIMAL_KHR) {
        chain.imageIndex = index;
        chain.acquiredSlot = slot;
        // A plain success clears the flag, so a request raised by a present must be handled before
        // the next acquire.
        chain.needsRebuild = result == VK_SUBOPTIMAL_KHR;
    } else if (result == VK_ERROR_OUT_OF_DATE_KHR) {
        chain.needsRebuild = true;
    }
    return result;
}

VkResult presentGpuSwapChain(const GpuDevice& device, GpuSwapChain& chain) {
    // Without an acquired image there is nothing to show, and the caller sees success.
    if (chain.imageIndex == kNoSwapImage) {
        return VK_SUCCESS;
    }
    VkPresentInfoKHR info{VK_STRUCTURE_TYPE_PRESENT_INFO_KHR};
    info.waitSemaphoreCount = 1;
    // The frame's submission must already have been queued with this semaphore among its signals,
    // or the present would wait for a signal that nobody sends.
    info.pWaitSemaphores = &chain.rendered[chain.imageIndex];
    info.swapchainCount = 1;
    info.pSwapchains = &chain.swapchain;
    info.pImageIndices = &chain.imageIndex;
    const VkResult result = chain.fn.present(device.queue, &info);
    // The image is given up whatever the result, so a second call before the next acquire does
    // nothing.
    chain.imageIndex = kNoSwapImage;
    chain.acquiredSlot = -1;
    if (result == VK_SUBOPTIMAL_KHR || result == VK_ERROR_OUT_OF_DATE_KHR) {
        chain.needsRebuild = true;
    }
    return result;
}

// Also accepts a chain whose creation stopped halfway. The GPU must be idle with respect to its
// images. The swapchain is destroyed before the surface it was made on, as Vulkan requires.
void destroyGpuSwapChain(const GpuDevice& device, GpuSwapChain& chain) {
    if (device.device != VK_NULL_HANDLE) {
        destroySemaphores(device, chain);
        if (chain.swapchain != VK_NULL_HANDLE && chain.fn.destroy != nullptr) {
            chain.fn.destroy(device.device, chain.swapchain, nullptr);
        }
    }
    chain.swapchain = VK_NULL_HANDLE;
    chain.images.clear();
    if (device.instance != nullptr) {
        destroyWindowSurface(*device.instance, chain.surface);
    }
    chain.imageIndex = kNoSwapImage;
    chain.acquiredSlot = -1;
}

// Submits one frame, signalling the binary semaphores in `signals` and raising `timeline` to
// `signalValue`, which must be greater than its current value. Calls that use the same queue,
// presenting included, must not overlap.
VkResult submitFrameCommands(const GpuDevice& device, VkCommandBuffer commands, VkSemaphore timeline,
                             uint64_t signalValue, std::span<const VkSemaphore> waits,
                             std::span<const VkSemaphore> signals) {
    if (waits.size() > kMaxFrameSemaphores || signals.size() > kMaxFrameSemaphores) {
        return VK_ERROR_TOO_MANY_OBJECTS;
    }
    // Fixed arrays: a frame allocates nothing. Binary semaphores ignore
    // their value entries.
    VkSemaphore signalSemaphores[kMaxFrameSemaphores + 1];
    uint64_t signalValues[kMaxFrameSemaphores + 1] = {};
    uint64_t waitValues[kMaxFrameSemaphores] = {};
    VkPipelineStageFlags waitStages[kMaxFrameSemaphores];
    for (size_t i = 0; i < signals.size(); ++i) {
        signalSemaphores[i] = signals[i];
    }
    // The timeline goes behind the binary semaphores at the same index as its value. With one
    // signal the semaphores are {signals[0], timeline}, the values {0, signalValue} and the count
    // is 2.
    signalSemaphores[signals.size()] = timeline;
    signalValues[signals.size()] = signalValue;
    for (size_t i = 0; i < waits.size(); ++i) {
        // Only transfers and colour output wait for the image, so earlier stages can start before
        // it is ready. stateAccess uses the same stages for GpuState::Acquired, and the two must
        // stay in step.
        waitStages[i] = VK_PIPELINE_STAGE_TRANSFER_BIT | VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
    }
    const uint32_t signalCount = static_cast<uint32_t>(signals.size() + 1);
    VkTimelineSemaphoreSubmitInfo values{VK_STRUCTURE_TYPE_TIMELINE_SEMAPHORE_SUBMIT_INFO};
    values.waitSemaphoreValueCount = static_cast<uint32_t>(waits.size());
    values.pWaitSemaphoreValues = waitValues;
    values.signalSemaphoreValueCount = signalCount;
    values.pSignalSemaphoreValues = signalValues;
    VkSubmitInfo submit{VK_STRUCTURE_TYPE_SUBMIT_INFO};
    submit.pNext = &values;
    submit.waitSemaphoreCount = static_cast<uint32_t>(waits.size());
    submit.pWaitSemaphores = waits.data();
    submit.pWaitDstStageMask = waitStages;
    // A null command buffer submits no commands, yet the waits and signals still take place, so
    // the timeline advances.
    submit.commandBufferCount = commands != VK_NULL_HANDLE ? 1 : 0;
    submit.pCommandBuffers = &commands;
    submit.signalSemaphoreCount = signalCount;
    submit.pSignalSemaphores = signalSemaphores;
    return device.fn->vkQueueSubmit(device.queue, 1, &submit, VK_NULL_HANDLE);
}

} // namespace vl
