/*
 * Builds a complete graphics GpuProgram in steps that depend on each other: layouts, render pass,
 * two shader modules, then the pipeline that ties them together. The steps work on a local
 * program, and each runs only if the one before succeeded; the result reaches the caller only when
 * all of them did. Shader modules are temporary and are destroyed on both paths. The render pass
 * can also be made on its own through createColourRenderPass, which keeps the target count within
 * the fixed arrays used here.
 */
#include "gpu/graphics_program.h"

namespace vl {
namespace {

// Starts from a zeroed state, which means blending off. The write mask must be set even then,
// since a zero mask would write no channel.
VkPipelineColorBlendAttachmentState blendState(GpuBlend blend) {
    VkPipelineColorBlendAttachmentState state{};
    state.colorWriteMask = VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT | VK_COLOR_COMPONENT_B_BIT |
                           VK_COLOR_COMPONENT_A_BIT;
    if (blend == GpuBlend::None) {
        return state;
    }
    state.blendEnable = VK_TRUE;
    state.colorBlendOp = VK_BLEND_OP_ADD;
    state.alphaBlendOp = VK_BLEND_OP_ADD;
    if (blend == GpuBlend::Additive) {
        // Source and target are summed unweighted: 0.25 drawn over 0.5 gives 0.75, in alpha as
        // well.
        state.srcColorBlendFactor = VK_BLEND_FACTOR_ONE;
        state.dstColorBlendFactor = VK_BLEND_FACTOR_ONE;
        state.srcAlphaBlendFactor = VK_BLEND_FACTOR_ONE;
        state.dstAlphaBlendFactor = VK_BLEND_FACTOR_ONE;
    } else {
        // Colour 1.0 with alpha 0.25 over colour 0.5 gives 0.25 + 0.5 * 0.75 = 0.625. The alpha
        // factors differ: source alpha is added whole, so 0.25 over 0.5 gives 0.25 + 0.375 = 0.625
        // and not a twice-weighted value.
        state.srcColorBlendFactor = VK_BLEND_FACTOR_SRC_ALPHA;
        state.dstColorBlendFactor = VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
        state.srcAlphaBlendFactor = VK_BLEND_FACTOR_ONE;
        state.dstAlphaBlendFactor = VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
    }
    return state;
}

VkResult createModule(const GpuDevice& device, std::span<const uint32_t> spirv, VkShaderModule& out) {
    VkShaderModuleCreateInfo info{VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO};
    // Vulkan wants bytes here, while the span counts 32-bit words: 100 words are 400 bytes.
    info.codeSize = spirv.size_bytes();
    info.pCode = spirv.data();
    return device.fn->vkCreateShaderModule(device.device, &info, nullptr, &out);
}

// Needs program.layout and program.renderPass already made, and writes only program.pipeline. The
// state structures are locals pointing at each other, which suffices because Vulkan reads them
// only during the create call.
VkResult createPipeline(const GpuDevice& device, VkShaderModule vertex, const GpuStageCode& vertexCode,
                        VkShaderModule pixel, const GpuStageCode& pixelCode, const GpuGraphicsState& state,
                        GpuProgram& program) {
    // Named locals and not temporaries, so that both live until the create call at the end has
    // read the specialization info.
    const GpuSpecialization vertexConstants(vertexCode.specialization);
    const GpuSpecialization pixelConstants(pixelCode.specialization);
    VkPipelineShaderStageCreateInfo stages[2] = {};
    stages[0].sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO;
    stages[0].stage = VK_SHADER_STAGE_VERTEX_BIT;
    stages[0].module = vertex;
    stages[0].pName = vertexCode.entryPoint;
    stages[0].pSpecializationInfo = vertexConstants.info();
    // Copies the structure type and the zeroed fields; every field particular to the vertex stage
    // is then replaced.
    stages[1] = stages[0];
    stages[1].stage = VK_SHADER_STAGE_FRAGMENT_BIT;
    stages[1].module = pixel;
    stages[1].pName = pixelCode.entryPoint;
    stages[1].pSpecializationInfo = pixelConstants.info();

    // Left without bindings or attributes, so the vertex shader has to produce its positions
    // without vertex buffers, for example from the vertex index.
    VkPipelineVertexInputStateCreateInfo input{VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO};
    VkPipelineInputAssemblyStateCreateInfo assembly{
        VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO};
    assembly.topology = state.topology;
    VkPipelineViewportStateCreateInfo viewport{VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO};
    // The counts are still required although the rectangles are dynamic. Each command buffer must
    // set one viewport and one scissor before drawing with this pipeline.
    viewport.viewportCount = 1;
    viewport.scissorCount = 1;
    VkPipelineRasterizationStateCreateInfo raster{VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO};
    raster.polygonMode = VK_POLYGON_MODE_FILL;
    raster.cullMode = VK_CULL_MODE_NONE;
    raster.frontFace = VK_FRONT_FACE_CLOCKWISE;
    raster.lineWidth = 1.0f;
    VkPipelineMultisampleStateCreateInfo multisample{
        VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO};
    multisample.rasterizationSamples = VK_SAMPLE_COUNT_1_BIT;
    const VkSampleMask sampleMask = 0xFFFFFFFFu;
    multisample.pSampleMask = &sampleMask;
    // Zeroed, so the depth test, depth writes and stencil test are all off.
    VkPipelineDepthStencilStateCreateInfo depth{VK_STRUCTURE_TYPE_PIPELINE_DEPTH_STENCIL_STATE_CREATE_INFO};
    VkPipelineColorBlendAttachmentState attachments[kMaxColourTargets];
    // All slots are filled, but only the first state.targets are read. Giving each target the same
    // state also avoids the need for the independentBlend device feature.
    for (VkPipelineColorBlendAttachmentState& attachment : attachments) {
        attachment = blendState(state.blend);
    }
    VkPipelineColorBlendStateCreateInfo blend{VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO};
    // Must equal the colour attachment count of the render pass. Both come from state.targets,
    // which createColourRenderPass has checked against kMaxColourTargets before this point.
    blend.attachmentCount = state.targets;
    blend.pAttachments = attachments;
    const VkDynamicState dynamics[] = {VK_DYNAMIC_STATE_VIEWPORT, VK_DYNAMIC_STATE_SCISSOR};
    VkPipelineDynamicStateCreateInfo dynamic{VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO};
    dynamic.dynamicStateCount = 2;
    dynamic.pDynamicStates = dynamics;

    VkGraphicsPipelineCreateInfo info{VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO};
    info.stageCount = 2;
    info.pStages = stages;
    info.pVertexInputState = &input;
    info.pInputAssemblyState = &assembly;
    info.pViewportState = &viewport;
    info.pRasterizationState = &raster;
    info.pMultisampleState = &multisample;
    info.pDepthStencilState = &depth;
    info.pColorBlendState = &blend;
    info.pDynamicState = &dynamic;
    info.layout = program.layout;
    info.renderPass = program.renderPass;
    return device.fn->vkCreateGraphicsPipelines(device.device, VK_NULL_HANDLE, 1, &info, nullptr,
                                                &program.pipeline);
}

} // namespace

// The range check guards the fixed arrays below and comes before any Vulkan call, so out is left
// untouched when it fails. The pass has one subpass and declares no dependencies.
VkResult createColourRenderPass(const GpuDevice& device, VkFormat format, VkRenderPass& out,
                                uint32_t targets) {
    if (targets < 1 || targets > kMaxColourTargets) {
        return VK_ERROR_INITIALIZATION_FAILED;
    }
    VkAttachmentDescription attachment{};
    attachment.format = format;
    attachment.samples = VK_SAMPLE_COUNT_1_BIT;
    // Loading keeps the earlier contents, which is why initialLayout cannot be undefined. The
    // images must already be in the colour-attachment layout when the pass begins; as the layout
    // is the same throughout, the pass performs no transition.
    attachment.loadOp = VK_ATTACHMENT_LOAD_OP_LOAD;
    attachment.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
    attachment.stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
    attachment.stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
    attachment.initialLayout = VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL;
    attachment.finalLayout = VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL;
    VkAttachmentDescription attachments[kMaxColourTargets];
    VkAttachmentReference references[kMaxColourTargets];
    for (uint32_t i = 0; i < targets; ++i) {
        attachments[i] = attachment;
        // Colour output i goes to attachment i, so with 2 targets shader location 1 writes the
        // second view of the framebuffer.
        references[i] = {i, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL};
    }
    VkSubpassDescription subpass{};
    subpass.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
    subpass.colorAttachmentCount = targets;
    subpass.pColorAttachments = references;
    VkRenderPassCreateInfo info{VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO};
    info.attachmentCount = targets;
    info.pAttachments = attachments;
    info.subpassCount = 1;
    info.pSubpasses = &subpass;
    return device.fn->vkCreateRenderPass(device.device, &info, nullptr, &out);
}

// On failure everything made so far is released and out stays as it was; the first error code is
// the one returned.
VkResult createGraphicsProgram(const GpuDevice& device, const GpuStageCode& vertexCode,
                               const GpuStageCode& pixelCode, std::vector<GpuBinding> bindings,
                               const GpuGraphicsState& state, GpuProgram& out) {
    GpuProgram program;
    program.bindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
    program.bindings = std::move(bindings);
    // Comes first because createPipeline reads program.layout.
    VkResult result = createProgramLayouts(device, VK_SHADER_STAGE_ALL_GRAPHICS, program);
    if (result == VK_SUCCESS) {
        result = createColourRenderPass(device, state.format, program.renderPass, state.targets);
    }
    VkShaderModule vertex = VK_NULL_HANDLE;
    VkShaderModule pixel = VK_NULL_HANDLE;
    if (result == VK_SUCCESS) {
        result = createModule(device, vertexCode.spirv, vertex);
    }
    if (result == VK_SUCCESS) {
        result = createModule(device, pixelCode.spirv, pixel);
    }
    if (result == VK_SUCCESS) {
        result = createPipeline(device, vertex, vertexCode, pixel, pixelCode, state, program);
    }
    // Modules are needed only while the pipeline is created, so they go whether or not that
    // worked. The null checks cover steps that were never reached.
    if (vertex != VK_NULL_HANDLE) {
        device.fn->vkDestroyShaderModule(device.device, vertex, nullptr);
    }
    if (pixel != VK_NULL_HANDLE) {
        device.fn->vkDestroyShaderModule(device.device, pixel, nullptr);
    }
    if (result != VK_SUCCESS) {
        // Makes sure destroyGpuProgram sees no pipeline handle from a failed creation, while the
        // parts that did succeed are still there for it to release.
        program.pipeline = VK_NULL_HANDLE;
        destroyGpuProgram(device, program);
        return result;
    }
    out = std::move(program);
    return VK_SUCCESS;
}

} // namespace vl
