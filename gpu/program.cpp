/*
 * Builds and destroys shader programs. A compute program is assembled in a local GpuProgram: its
 * binding list becomes a set layout, that becomes a pipeline layout, and the shader module and
 * specialization constants then go into the pipeline. The caller's program is written only once
 * every step has succeeded; on failure the partial one is handed to the same destroy function that
 * callers use for finished programs.
 */
#include "gpu/program.h"

namespace vl {

// Each value gets one map entry with its index as the id. Two values give id 0 at offset 0 and id
// 1 at offset 4, with a data size of 8 bytes.
GpuSpecialization::GpuSpecialization(std::span<const int32_t> values) {
    for (size_t i = 0; i < values.size(); ++i) {
        entries_.push_back(
            {static_cast<uint32_t>(i), static_cast<uint32_t>(i * sizeof(int32_t)), sizeof(int32_t)});
    }
    // The entry pointer is taken after the loop because push_back may move the array.
    info_.mapEntryCount = static_cast<uint32_t>(entries_.size());
    info_.pMapEntries = entries_.data();
    info_.dataSize = values.size_bytes();
    info_.pData = values.data();
}

// Needs `program.bindings` filled beforehand. When the second creation fails the set layout stays
// in `program`, so the caller has to pass it to destroyGpuProgram.
VkResult createProgramLayouts(const GpuDevice& device, VkShaderStageFlags stages, GpuProgram& program) {
    std::vector<VkDescriptorSetLayoutBinding> entries;
    for (const GpuBinding& binding : program.bindings) {
        VkDescriptorSetLayoutBinding entry{};
        entry.binding = binding.binding;
        entry.descriptorType = binding.type;
        entry.descriptorCount = 1;
        entry.stageFlags = stages;
        entries.push_back(entry);
    }
    VkDescriptorSetLayoutCreateInfo set{VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO};
    // Push descriptors are recorded straight into the command buffer, so sets of this layout are
    // not allocated from a descriptor pool.
    set.flags = VK_DESCRIPTOR_SET_LAYOUT_CREATE_PUSH_DESCRIPTOR_BIT_KHR;
    set.bindingCount = static_cast<uint32_t>(entries.size());
    set.pBindings = entries.data();
    VkResult result =
        device.fn->vkCreateDescriptorSetLayout(device.device, &set, nullptr, &program.setLayout);
    if (result != VK_SUCCESS) {
        return result;
    }
    VkPipelineLayoutCreateInfo layout{VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO};
    layout.setLayoutCount = 1;
    layout.pSetLayouts = &program.setLayout;
    return device.fn->vkCreatePipelineLayout(device.device, &layout, nullptr, &program.layout);
}

VkResult createComputeProgram(const GpuDevice& device, std::span<const uint32_t> spirv,
                              std::vector<GpuBinding> bindings, GpuProgram& out, const char* entryPoint,
                              std::span<const int32_t> specialization) {
    GpuProgram program;
    program.bindPoint = VK_PIPELINE_BIND_POINT_COMPUTE;
    program.bindings = std::move(bindings);
    VkResult result = createProgramLayouts(device, VK_SHADER_STAGE_COMPUTE_BIT, program);
    VkShaderModule module = VK_NULL_HANDLE;
    if (result == VK_SUCCESS) {
        VkShaderModuleCreateInfo info{VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO};
        info.codeSize = spirv.size_bytes();
        info.pCode = spirv.data();
        result = device.fn->vkCreateShaderModule(device.device, &info, nullptr, &module);
    }
    if (result == VK_SUCCESS) {
        // Must stay alive until the pipeline call returns, since the create info points into it.
        const GpuSpecialization constants(specialization);
        VkComputePipelineCreateInfo info{VK_STRUCTURE_TYPE_COMPUTE_PIPELINE_CREATE_INFO};
        info.stage = {VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO};
        info.stage.stage = VK_SHADER_STAGE_COMPUTE_BIT;
        info.stage.module = module;
        info.stage.pName = entryPoint;
        info.stage.pSpecializationInfo = constants.info();
        info.layout = program.layout;
        result = device.fn->vkCreateComputePipelines(device.device, VK_NULL_HANDLE, 1, &info, nullptr,
                                                     &program.pipeline);
        // A pipeline does not need its module after creation, so it is released here whether or
        // not the pipeline was made.
        device.fn->vkDestroyShaderModule(device.device, module, nullptr);
    }
    if (result != VK_SUCCESS) {
        program.pipeline = VK_NULL_HANDLE;
        destroyGpuProgram(device, program);
        return result;
    }
    // Replaces the handles in `out` without destroying them, so a program held there must be
    // destroyed first.
    out = std::move(program);
    return VK_SUCCESS;
}

// Accepts a partly built program, and a second call does nothing because the handles are nulled.
// The GPU must have finished all work that uses the pipeline.
void destroyGpuProgram(const GpuDevice& device, GpuProgram& program) {
    if (program.pipeline != VK_NULL_HANDLE) {
        device.fn->vkDestroyPipeline(device.device, program.pipeline, nullptr);
    }
    if (program.layout != VK_NULL_HANDLE) {
        device.fn->vkDestroyPipelineLayout(device.device, program.layout, nullptr);
    }
    if (program.renderPass != VK_NULL_HANDLE) {
        device.fn->vkDestroyRenderPass(device.device, program.renderPass, nullptr);
    }
    if (program.setLayout != VK_NULL_HANDLE) {
        device.fn->vkDestroyDescriptorSetLayout(device.device, program.setLayout, nullptr);
    }
    program.pipeline = VK_NULL_HANDLE;
    program.layout = VK_NULL_HANDLE;
    program.setLayout = VK_NULL_HANDLE;
    program.renderPass = VK_NULL_HANDLE;
}

} // namespace vl
