// The two textures made once at initialization: the overlay's font atlas
// and the noise that shapes the smoke puffs.

#include "render/renderer.h"

#include "core/log.h"
#include "gpu/states.h"
#include "render/font_atlas.h"
#include "render/noise_texture.h"

#include <cstring>

namespace vl {

// Fills the texture's first mip level through a temporary staging buffer. `texels` must hold width
// x height bytes without row padding.
bool Renderer::uploadTextureBytesNow(GpuTexture& texture, const uint8_t* texels) {
    // The size below counts one byte per texel, which holds for this format only.
    if (texture.resource == VK_NULL_HANDLE || texture.format != VK_FORMAT_R8_UNORM) {
        return false;
    }
    const uint64_t size = static_cast<uint64_t>(texture.width) * static_cast<uint64_t>(texture.height);
    GpuBuffer staging;
    if (createGpuBuffer(device, size, GpuHeap::Upload, GpuState::GenericRead, staging) != VK_SUCCESS) {
        return false;
    }
    std::memcpy(staging.mapped, texels, size);
    const bool done = runImmediate([&](VkCommandBuffer commands) {
        // The copy names the transfer-destination layout, so the barrier that brings the image
        // into it has to be recorded first.
        transition(texture, GpuState::CopyDest);
        flushBarriers();
        // The zeroed row length and image height tell Vulkan that the buffer is tightly packed to
        // the extent.
        VkBufferImageCopy region{};
        region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
        region.imageExtent = {static_cast<uint32_t>(texture.width), static_cast<uint32_t>(texture.height), 1};
        device.fn->vkCmdCopyBufferToImage(commands, staging.resource, texture.resource,
                                          VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &region);
        transition(texture, GpuState::PixelShaderResource | GpuState::NonPixelShaderResource);
    });
    // Runs on success and failure alike. The GPU must be done with the buffer here, so the copy
    // has to be finished when runImmediate returns.
    destroyGpuBuffer(device, staging);
    return done;
}

void Renderer::buildFontAtlas() {
    FontAtlasImage image;
    std::wstring reason;
    if (!rasterizeFontAtlas(image, reason)) {
        logMessage(L"renderer: no overlay font atlas (%ls)", reason.c_str());
        return;
    }
    // These sizes stay set even if the texture fails below, so they alone do not show that an
    // atlas exists.
    fontCellWidth = image.cellWidth;
    fontCellHeight = image.cellHeight;
    fontAtlasWidth = image.width;
    fontAtlasHeight = image.height;
    fontAtlas = createTexture(image.width, image.height, VK_FORMAT_R8_UNORM, TextureUse::Sampled);
    // The upload is tried only on a texture that was created. If it fails, the texture is
    // destroyed rather than kept with undefined contents.
    if (fontAtlas.resource != VK_NULL_HANDLE && !uploadTextureBytesNow(fontAtlas, image.coverage.data())) {
        destroyTexture(fontAtlas);
    }
}

void Renderer::buildNoiseTexture() {
    // The vector owns the 65536 bytes and has to outlive the upload call that reads them.
    const std::vector<uint8_t> texels = makeNoiseTexels();
    noiseTexture = createTexture(kNoiseSize, kNoiseSize, VK_FORMAT_R8_UNORM, TextureUse::Sampled);
    if (noiseTexture.resource != VK_NULL_HANDLE && !uploadTexture256Now(noiseTexture, texels.data())) {
        destroyTexture(noiseTexture);
    }
}

} // namespace vl
