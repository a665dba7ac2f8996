#pragma once
// A graphics program: vertex and pixel stages with the fixed state every
// drawing of the renderer shares (no vertex input, no depth or stencil, no
// culling, one sample, all channels written), its blend, its colour targets
// (one, or a few of one format) and a render pass that frames for those
// targets are compatible with. Viewport and scissor are dynamic.

#include "gpu/program.h"

#include <cstdint>
#include <span>
#include <vector>

namespace vl {

enum class GpuBlend {
    None,
    Additive, // colour and alpha: one + one
    Alpha,    // colour: source alpha + inverse source alpha; alpha: one + inverse source alpha
};

struct GpuGraphicsState {
    VkFormat format = VK_FORMAT_R16G16B16A16_SFLOAT;
    GpuBlend blend = GpuBlend::None;
    VkPrimitiveTopology topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_STRIP;
    uint32_t targets = 1; // colour targets, each of `format` with `blend`
};

// One stage's SPIR-V, the name of its entry point and the values of its
// specialization constants.
struct GpuStageCode {
    std::span<const uint32_t> spirv;
    const char* entryPoint = "main";
    std::span<const int32_t> specialization = {};
};

VkResult createGraphicsProgram(const GpuDevice& device, const GpuStageCode& vertex, const GpuStageCode& pixel,
                               std::vector<GpuBinding> bindings, const GpuGraphicsState& state,
                               GpuProgram& out);

// A render pass of `targets` colour attachments of `format` (at most 4) that
// keeps what the targets hold and leaves them in the colour-attachment layout.
VkResult createColourRenderPass(const GpuDevice& device, VkFormat format, VkRenderPass& out,
                                uint32_t targets = 1);

inline constexpr uint32_t kMaxColourTargets = 4;

} // namespace vl
