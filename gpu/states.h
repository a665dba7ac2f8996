#pragma once
// Resource states as the renderer tracks them, and what each means to a
// Vulkan barrier: the pipeline stages and accesses of the state and the
// image layout it needs. A state may combine several read states.

#include "gpu/vulkan.h"

#include <cstdint>

namespace vl {

namespace GpuState {
inline constexpr uint32_t Common = 0;
inline constexpr uint32_t ConstantBuffer = 0x1;
inline constexpr uint32_t IndexBuffer = 0x2;
inline constexpr uint32_t RenderTarget = 0x4;
inline constexpr uint32_t UnorderedAccess = 0x8;
inline constexpr uint32_t NonPixelShaderResource = 0x40;
inline constexpr uint32_t PixelShaderResource = 0x80;
inline constexpr uint32_t IndirectArgument = 0x200;
inline constexpr uint32_t CopyDest = 0x400;
inline constexpr uint32_t CopySource = 0x800;
inline constexpr uint32_t GenericRead = 0xAC3; // every read state of a buffer
inline constexpr uint32_t Present = 0x10000;   // a swap-chain image handed to the window
// A new image: its contents are undefined until cleared or written.
inline constexpr uint32_t Undefined = 0x20000;
// A swap-chain image just acquired, whose old picture is discarded: the
// frame's submission waits for the acquisition before colour output and
// transfers, so the change of layout comes after those stages.
inline constexpr uint32_t Acquired = 0x40000;
} // namespace GpuState

struct GpuStateAccess {
    VkPipelineStageFlags stages = 0;
    VkAccessFlags access = 0;
    VkImageLayout layout = VK_IMAGE_LAYOUT_GENERAL;
};

GpuStateAccess stateAccess(uint32_t state);

} // namespace vl
