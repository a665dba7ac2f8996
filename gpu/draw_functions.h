#pragma once
// The entry points of drawing into render targets: framebuffers, render
// passes, dynamic viewport and scissor, attachment clears and draws. Taken
// from the device once; used on the renderer's thread.

#include "gpu/device.h"

#include <span>

namespace vl {

struct GpuDrawFunctions {
    PFN_vkCreateFramebuffer createFramebuffer = nullptr;
    PFN_vkDestroyFramebuffer destroyFramebuffer = nullptr;
    PFN_vkCmdBeginRenderPass beginRenderPass = nullptr;
    PFN_vkCmdEndRenderPass endRenderPass = nullptr;
    PFN_vkCmdSetViewport setViewport = nullptr;
    PFN_vkCmdSetScissor setScissor = nullptr;
    PFN_vkCmdClearAttachments clearAttachments = nullptr;
    PFN_vkCmdDraw draw = nullptr;
    PFN_vkCmdDrawIndirect drawIndirect = nullptr;
    PFN_vkCmdCopyImage copyImage = nullptr;
};

// False when one is missing.
bool loadDrawFunctions(const GpuDevice& device, GpuDrawFunctions& out);

// A framebuffer of one colour attachment, or of `views` in order, for
// `renderPass`.
VkResult createColourFramebuffer(const GpuDevice& device, const GpuDrawFunctions& fn, VkRenderPass renderPass,
                                 VkImageView view, int32_t width, int32_t height, VkFramebuffer& out);
VkResult createColourFramebuffer(const GpuDevice& device, const GpuDrawFunctions& fn, VkRenderPass renderPass,
                                 std::span<const VkImageView> views, int32_t width, int32_t height,
                                 VkFramebuffer& out);
void destroyFramebuffer(const GpuDevice& device, const GpuDrawFunctions& fn, VkFramebuffer& framebuffer);

} // namespace vl
