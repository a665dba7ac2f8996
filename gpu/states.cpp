/*
 * Translates the renderer's resource state bits into the stages, accesses and image layout of a
 * Vulkan barrier. Three special states are answered directly; other values are matched bit by bit
 * against a table, and the matching rows are merged into one result.
 */
#include "gpu/states.h"

namespace vl {
namespace {

constexpr VkPipelineStageFlags kShaderStages = VK_PIPELINE_STAGE_VERTEX_SHADER_BIT |
                                               VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT |
                                               VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT;
constexpr VkPipelineStageFlags kNonPixelStages =
    VK_PIPELINE_STAGE_VERTEX_SHADER_BIT | VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT;

// `state` is a single bit, which lets the lookup test each row with a mask.
struct StateRow {
    uint32_t state;
    GpuStateAccess access;
};

constexpr StateRow kStateRows[] = {
    {GpuState::ConstantBuffer,
     {kShaderStages, VK_ACCESS_UNIFORM_READ_BIT | VK_ACCESS_SHADER_READ_BIT, VK_IMAGE_LAYOUT_GENERAL}},
    {GpuState::IndexBuffer,
     {VK_PIPELINE_STAGE_VERTEX_INPUT_BIT, VK_ACCESS_INDEX_READ_BIT, VK_IMAGE_LAYOUT_GENERAL}},
    {GpuState::RenderTarget,
     {VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT,
      VK_ACCESS_COLOR_ATTACHMENT_READ_BIT | VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT,
      VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL}},
    {GpuState::UnorderedAccess,
     {kShaderStages, VK_ACCESS_SHADER_READ_BIT | VK_ACCESS_SHADER_WRITE_BIT, VK_IMAGE_LAYOUT_GENERAL}},
    {GpuState::NonPixelShaderResource,
     {kNonPixelStages, VK_ACCESS_SHADER_READ_BIT, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL}},
    {GpuState::PixelShaderResource,
     {VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT, VK_ACCESS_SHADER_READ_BIT,
      VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL}},
    {GpuState::IndirectArgument,
     {VK_PIPELINE_STAGE_DRAW_INDIRECT_BIT, VK_ACCESS_INDIRECT_COMMAND_READ_BIT, VK_IMAGE_LAYOUT_GENERAL}},
    {GpuState::CopyDest,
     {VK_PIPELINE_STAGE_TRANSFER_BIT, VK_ACCESS_TRANSFER_WRITE_BIT, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL}},
    {GpuState::CopySource,
     {VK_PIPELINE_STAGE_TRANSFER_BIT, VK_ACCESS_TRANSFER_READ_BIT, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL}},
    {GpuState::Present, {VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT, 0, VK_IMAGE_LAYOUT_PRESENT_SRC_KHR}},
};

} // namespace

GpuStateAccess stateAccess(uint32_t state) {
    if (state == GpuState::Undefined) {
        // Nothing earlier has to be waited for or flushed, and an undefined old layout lets the
        // driver drop the contents.
        return {VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, 0, VK_IMAGE_LAYOUT_UNDEFINED};
    }
    if (state == GpuState::Acquired) {
        // These are the stages at which submitFrameCommands waits for its semaphores, so the
        // layout change is chained behind the acquisition.
        return {VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT | VK_PIPELINE_STAGE_TRANSFER_BIT, 0,
                VK_IMAGE_LAYOUT_UNDEFINED};
    }
    // Common is 0 and has no bit to match, so it has to be handled before the loop.
    if (state == GpuState::Common) {
        // The state of a resource before any use, and the one that every
        // kind of work may touch: order it against everything.
        return {VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT,
                VK_IMAGE_LAYOUT_GENERAL};
    }
    // Stages and accesses are or-ed together. 0x40 | 0x80 gives the vertex, compute and fragment
    // stages and keeps the shared read-only layout; 0x80 | 0x800 mixes read-only with transfer
    // source and ends in the general layout. Once general is reached through a mismatch, later
    // rows cannot change it back.
    GpuStateAccess result;
    bool first = true;
    for (const StateRow& row : kStateRows) {
        if ((state & row.state) == 0) {
            continue;
        }
        result.stages |= row.access.stages;
        result.access |= row.access.access;
        // Read states with different layouts meet in the general layout.
        result.layout =
            first || result.layout == row.access.layout ? row.access.layout : VK_IMAGE_LAYOUT_GENERAL;
        // Without this flag the default general layout would count as a mismatch with the first
        // matching row.
        first = false;
    }
    // No known bit was set. A barrier's stage mask must not be empty, so wait on all commands.
    if (result.stages == 0) {
        result.stages = VK_PIPELINE_STAGE_ALL_COMMANDS_BIT;
    }
    return result;
}

} // namespace vl
