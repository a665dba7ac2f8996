#pragma once
// A compiled program: its pipeline, the push-descriptor layout of its own
// bindings (a binding's type differs between programs) and that binding list.

#include "gpu/views.h"

#include <cstdint>
#include <span>
#include <vector>

namespace vl {

struct GpuProgram {
    VkPipeline pipeline = VK_NULL_HANDLE;
    VkPipelineLayout layout = VK_NULL_HANDLE;
    VkDescriptorSetLayout setLayout = VK_NULL_HANDLE;
    VkPipelineBindPoint bindPoint = VK_PIPELINE_BIND_POINT_COMPUTE;
    VkRenderPass renderPass = VK_NULL_HANDLE; // graphics: compatible with its target format
    std::vector<GpuBinding> bindings;
};

// The push-descriptor set layout and pipeline layout of `program.bindings`.
VkResult createProgramLayouts(const GpuDevice& device, VkShaderStageFlags stages, GpuProgram& program);

// A compute program from SPIR-V words and the name of its entry point.
VkResult createComputeProgram(const GpuDevice& device, std::span<const uint32_t> spirv,
                              std::vector<GpuBinding> bindings, GpuProgram& out, const char* entryPoint = "main");
void destroyGpuProgram(const GpuDevice& device, GpuProgram& program);

} // namespace vl
