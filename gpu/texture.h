#pragma once
// A 2D texture (one mip level, one layer or a few) with its memory, its one
// image view (sampled, storage and colour attachment alike; an array view of
// every layer when it has several), its tracked state and the slots the
// renderer gave it. Plain data; destroyGpuTexture releases it.

#include "gpu/buffer.h"

#include <cstdint>

namespace vl {

enum class TextureUse : uint32_t { Sampled = 0, RenderTarget = 1, UnorderedAccess = 2 };
inline TextureUse operator|(TextureUse a, TextureUse b) {
    return static_cast<TextureUse>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
inline bool hasUse(TextureUse set, TextureUse use) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(use)) != 0;
}

struct GpuTexture {
    VkImage resource = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    VkImageView view = VK_NULL_HANDLE;
    uint32_t state = 0; // GpuState; a new texture is Undefined
    uint32_t srvSlot = kNoSlot;
    uint32_t uavSlot = kNoSlot;
    uint32_t rtvSlot = kNoSlot;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t layers = 1;
    VkFormat format = VK_FORMAT_UNDEFINED;
};

// A device-local texture of max(width, 1) x max(height, 1) and `layers`
// layers (at least 1). On failure `out` keeps no handles.
VkResult createGpuTexture(const GpuDevice& device, int32_t width, int32_t height, VkFormat format,
                          TextureUse use, GpuTexture& out, uint32_t layers = 1);
void destroyGpuTexture(const GpuDevice& device, GpuTexture& texture);
// A 2D colour view of the whole of `image` (one level, one layer).
VkResult createGpuImageView(const GpuDevice& device, VkImage image, VkFormat format, VkImageView& out);
// A 2D colour view of one layer of `image`, as a colour attachment takes it.
VkResult createGpuLayerView(const GpuDevice& device, VkImage image, VkFormat format, uint32_t layer,
                            VkImageView& out);

// Whether optimally tiled textures of `format` offer every one of `features`.
bool formatSupports(const GpuDevice& device, VkFormat format, VkFormatFeatureFlags features);

} // namespace vl
