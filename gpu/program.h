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

// The specialization constants of a stage: ids 0, 1, ... take the 32-bit
// values in order. `info()` is null when there are none. It refers to the
// values, which must outlive it.
class GpuSpecialization {
  public:
    explicit GpuSpecialization(std::span<const int32_t> values);
    GpuSpecialization(const GpuSpecialization&) = delete;
    GpuSpecialization& operator=(const GpuSpecialization&) = delete;
    const VkSpecializationInfo* info() const { return entries_.empty() ? nullptr : &info_; }

  private:
    std::vector<VkSpecializationMapEntry> entries_;
    VkSpecializationInfo info_{};
};

// The push-descriptor set layout and pipeline layout of `program.bindings`.
VkResult createProgramLayouts(const GpuDevice& device, VkShaderStageFlags stages, GpuProgram& program);

// A compute program from SPIR-V words, the name of its entry point and the
// values of its specialization constants.
VkResult createComputeProgram(const GpuDevice& device, std::span<const uint32_t> spirv,
                              std::vector<GpuBinding> bindings, GpuProgram& out,
                              const char* entryPoint = "main", std::span<const int32_t> specialization = {});
void destroyGpuProgram(const GpuDevice& device, GpuProgram& program);

} // namespace vl
