/*
 * Fetches the device-level entry points used for drawing and wraps the making and destroying of
 * framebuffers around them. loadDrawFunctions must have filled the table before the other
 * functions can do their work; with an unfilled table, creation reports an error and destruction
 * only clears the handle. The framebuffer helpers keep no state of their own: the handle belongs
 * to the caller, who gives it back through destroyFramebuffer.
 */
#include "gpu/draw_functions.h"

#include <algorithm>

namespace vl {

// device.fn and device.device must already be set. All ten lookups run before the check, so when
// it returns false, out can be partly filled.
bool loadDrawFunctions(const GpuDevice& device, GpuDrawFunctions& out) {
    auto get = [&](const char* name) { return device.fn->vkGetDeviceProcAddr(device.device, name); };
    out.createFramebuffer = reinterpret_cast<PFN_vkCreateFramebuffer>(get("vkCreateFramebuffer"));
    out.destroyFramebuffer = reinterpret_cast<PFN_vkDestroyFramebuffer>(get("vkDestroyFramebuffer"));
    out.beginRenderPass = reinterpret_cast<PFN_vkCmdBeginRenderPass>(get("vkCmdBeginRenderPass"));
    out.endRenderPass = reinterpret_cast<PFN_vkCmdEndRenderPass>(get("vkCmdEndRenderPass"));
    out.setViewport = reinterpret_cast<PFN_vkCmdSetViewport>(get("vkCmdSetViewport"));
    out.setScissor = reinterpret_cast<PFN_vkCmdSetScissor>(get("vkCmdSetScissor"));
    out.clearAttachments = reinterpret_cast<PFN_vkCmdClearAttachments>(get("vkCmdClearAttachments"));
    out.draw = reinterpret_cast<PFN_vkCmdDraw>(get("vkCmdDraw"));
    out.drawIndirect = reinterpret_cast<PFN_vkCmdDrawIndirect>(get("vkCmdDrawIndirect"));
    out.copyImage = reinterpret_cast<PFN_vkCmdCopyImage>(get("vkCmdCopyImage"));
    return out.createFramebuffer != nullptr && out.destroyFramebuffer != nullptr &&
           out.beginRenderPass != nullptr && out.endRenderPass != nullptr && out.setViewport != nullptr &&
           out.setScissor != nullptr && out.clearAttachments != nullptr && out.draw != nullptr &&
           out.drawIndirect != nullptr && out.copyImage != nullptr;
}

VkResult createColourFramebuffer(const GpuDevice& device, const GpuDrawFunctions& fn, VkRenderPass renderPass,
                                 VkImageView view, int32_t width, int32_t height, VkFramebuffer& out) {
    // The span covers the by-value parameter view, which lives until the forwarded call returns;
    // no longer lifetime is needed, as Vulkan reads pAttachments only during creation.
    return createColourFramebuffer(device, fn, renderPass, std::span<const VkImageView>(&view, 1), width,
                                   height, out);
}

VkResult createColourFramebuffer(const GpuDevice& device, const GpuDrawFunctions& fn, VkRenderPass renderPass,
                                 std::span<const VkImageView> views, int32_t width, int32_t height,
                                 VkFramebuffer& out) {
    // Cleared before any check, so the caller finds a null handle after each failure and can pass
    // it to destroyFramebuffer.
    out = VK_NULL_HANDLE;
    // True when no view is null. It is also true for an empty span, which is why views.empty() is
    // tested separately below.
    const bool viewsMade = std::find(views.begin(), views.end(), VK_NULL_HANDLE) == views.end();
    if (renderPass == VK_NULL_HANDLE || views.empty() || !viewsMade || fn.createFramebuffer == nullptr) {
        return VK_ERROR_INITIALIZATION_FAILED;
    }
    VkFramebufferCreateInfo info{VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO};
    info.renderPass = renderPass;
    // views[i] becomes attachment i, which createColourRenderPass ties to colour output i. The
    // count and order must therefore match the targets of the render pass.
    info.attachmentCount = static_cast<uint32_t>(views.size());
    info.pAttachments = views.data();
    info.width = static_cast<uint32_t>(width);
    info.height = static_cast<uint32_t>(height);
    info.layers = 1;
    const VkResult result = fn.createFramebuffer(device.device, &info, nullptr, &out);
    if (result != VK_SUCCESS) {
        out = VK_NULL_HANDLE;
    }
    return result;
}

void destroyFramebuffer(const GpuDevice& device, const GpuDrawFunctions& fn, VkFramebuffer& framebuffer) {
    if (framebuffer != VK_NULL_HANDLE && fn.destroyFramebuffer != nullptr) {
        fn.destroyFramebuffer(device.device, framebuffer, nullptr);
    }
    // Nulling the caller's handle makes a second call do nothing.
    framebuffer = VK_NULL_HANDLE;
}

} // namespace vl
