/*
 * Creates and destroys device-local images with their memory and view, and answers format
 * questions. createGpuTexture works on a local GpuTexture in the order Vulkan needs: image, memory
 * that suits it, binding, then view. If a step after the image fails, destroyGpuTexture takes down
 * what exists so far, which works because it skips null handles. The view functions for existing
 * images share one helper and leave the new view for the caller to destroy.
 */
#include "gpu/texture.h"

#include "gpu/states.h"

#include <algorithm>

namespace vl {
namespace {

// Sampling and both copy directions are allowed for every texture. TextureUse::Sampled is 0, so
// hasUse could not test for it; only the other two uses add a bit.
VkImageUsageFlags imageUsage(TextureUse use) {
    VkImageUsageFlags usage =
        VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT;
    if (hasUse(use, TextureUse::RenderTarget)) {
        usage |= VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT;
    }
    if (hasUse(use, TextureUse::UnorderedAccess)) {
        usage |= VK_IMAGE_USAGE_STORAGE_BIT;
    }
    return usage;
}

VkResult createView(const GpuDevice& device, VkImage image, VkFormat format, VkImageViewType type,
                    uint32_t firstLayer, uint32_t layers, VkImageView& out) {
    VkImageViewCreateInfo view{VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO};
    view.image = image;
    view.viewType = type;
    view.format = format;
    view.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, firstLayer, layers};
    return device.fn->vkCreateImageView(device.device, &view, nullptr, &out);
}

} // namespace

VkResult createGpuTexture(const GpuDevice& device, int32_t width, int32_t height, VkFormat format,
                          TextureUse use, GpuTexture& out, uint32_t layers) {
    const VulkanFunctions& fn = *device.fn;
    GpuTexture texture;
    // Clamped while still signed, so a size of 0 or -5 becomes 1 instead of wrapping to a huge
    // value in the cast below. Vulkan does not accept a zero extent.
    texture.width = std::max(width, 1);
    texture.height = std::max(height, 1);
    texture.layers = std::max(layers, 1u);
    texture.format = format;
    VkImageCreateInfo info{VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO};
    info.imageType = VK_IMAGE_TYPE_2D;
    info.format = format;
    info.extent = {static_cast<uint32_t>(texture.width), static_cast<uint32_t>(texture.height), 1};
    info.mipLevels = 1;
    info.arrayLayers = texture.layers;
    info.samples = VK_SAMPLE_COUNT_1_BIT;
    info.tiling = VK_IMAGE_TILING_OPTIMAL;
    info.usage = imageUsage(use);
    info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    // Matches the GpuState::Undefined recorded at the end: the contents are undefined until
    // something is written, and the first use needs a layout transition.
    info.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    VkResult result = fn.vkCreateImage(device.device, &info, nullptr, &texture.resource);
    if (result != VK_SUCCESS) {
        return result;
    }
    VkMemoryRequirements requirements{};
    fn.vkGetImageMemoryRequirements(device.device, texture.resource, &requirements);
    const int32_t type = findMemoryType(device.facts.memory, requirements.memoryTypeBits, GpuHeap::Default);
    VkMemoryAllocateInfo allocate{VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO};
    allocate.allocationSize = requirements.size;
    // A negative type, meaning that no memory type fits, wraps here to a large index. It never
    // reaches the driver, as the next statement tests `type` first and reports out of device
    // memory instead.
    allocate.memoryTypeIndex = static_cast<uint32_t>(type);
    result = type < 0 ? VK_ERROR_OUT_OF_DEVICE_MEMORY
                      : fn.vkAllocateMemory(device.device, &allocate, nullptr, &texture.memory);
    if (result == VK_SUCCESS) {
        result = fn.vkBindImageMemory(device.device, texture.resource, texture.memory, 0);
    }
    if (result == VK_SUCCESS) {
        // The view type follows the layer count: 1 layer gives a plain 2D view, 6 layers an array
        // view of layers 0 to 5. A shader that declares an array texture needs the second kind.
        const VkImageViewType type =
            texture.layers == 1 ? VK_IMAGE_VIEW_TYPE_2D : VK_IMAGE_VIEW_TYPE_2D_ARRAY;
        result = createView(device, texture.resource, format, type, 0, texture.layers, texture.view);
    }
    if (result != VK_SUCCESS) {
        destroyGpuTexture(device, texture);
        return result;
    }
    texture.state = GpuState::Undefined;
    // `out` is written only here, so a failure leaves it as it was. Success overwrites all of it,
    // slots included, so a texture it still held must be destroyed beforehand.
    out = texture;
    return VK_SUCCESS;
}

VkResult createGpuImageView(const GpuDevice& device, VkImage image, VkFormat format, VkImageView& out) {
    return createView(device, image, format, VK_IMAGE_VIEW_TYPE_2D, 0, 1, out);
}

VkResult createGpuLayerView(const GpuDevice& device, VkImage image, VkFormat format, uint32_t layer,
                            VkImageView& out) {
    return createView(device, image, format, VK_IMAGE_VIEW_TYPE_2D, layer, 1, out);
}

// Releases in reverse order of creation. The GPU must have finished with the texture. The handles
// are nulled, so a second call does nothing, but size, state and slots keep their values.
void destroyGpuTexture(const GpuDevice& device, GpuTexture& texture) {
    if (texture.view != VK_NULL_HANDLE) {
        device.fn->vkDestroyImageView(device.device, texture.view, nullptr);
    }
    if (texture.resource != VK_NULL_HANDLE) {
        device.fn->vkDestroyImage(device.device, texture.resource, nullptr);
    }
    if (texture.memory != VK_NULL_HANDLE) {
        device.fn->vkFreeMemory(device.device, texture.memory, nullptr);
    }
    texture.view = VK_NULL_HANDLE;
    texture.resource = VK_NULL_HANDLE;
    texture.memory = VK_NULL_HANDLE;
}

bool formatSupports(const GpuDevice& device, VkFormat format, VkFormatFeatureFlags features) {
    VkFormatProperties properties{};
    device.fn->vkGetPhysicalDeviceFormatProperties(device.physical, format, &properties);
    // Comparing with `features` demands all bits at once: if two are asked for and one is offered,
    // the result is false. A plain non-zero test would accept that.
    return (properties.optimalTilingFeatures & features) == features;
}

} // namespace vl
