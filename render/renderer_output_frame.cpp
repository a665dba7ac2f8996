// One output's frame: sparks and sky into the scene target, smoke into its
// own target, the optional afterglow, the six-level bloom, the exposure
// measurement, the composite into the output's picture and the overlay.

#include "render/output_frame.h"

#include "gpu/states.h"
#include "render/renderer.h"

#include <array>
#include <cmath>
#include <cstring>

namespace vl {
namespace {

// Records one output's picture into the frame's open command list. Sparks and sky sprites go into
// the scene target and smoke into its own; the scene, or its afterglow, then feeds a chain of ever
// smaller bloom levels that is added up again and folded together with colour and smoke into one
// texture. The composite draws that fold over the sky background, with the exposure measured from
// a small bloom level, into the swap chain image or else the offscreen target. The order is fixed,
// because a pass reads what earlier ones wrote and relies on the resource states they left.
// Afterglow, sky redraw and the last bloom are kept in the output between frames, while the
// exposure buffer belongs to the renderer and is shared by its outputs.
constexpr uint32_t kShaderRead = GpuState::PixelShaderResource | GpuState::NonPixelShaderResource;
constexpr uint32_t kBloomStrength = 96; // the view record's field
constexpr uint32_t kSkyPointRecordAlignment = kSkySpriteBytes;

// Copies bytes, so the record needs neither float alignment nor a matching type.
void storeFloat(uint8_t* bytes, uint32_t offset, float value) {
    std::memcpy(bytes + offset, &value, sizeof value);
}

// Rounds up so that a partial group still covers the edge: 1920 gives 240 groups and 1921 gives
// 241. Zero stays zero, which dispatch2d skips.
uint32_t groupsOf8(int32_t size) {
    return static_cast<uint32_t>((size + 7) / 8);
}

// Fills in just the size of the texture being written; the caller adds the remaining fields its
// program reads.
PassConstants sizePass(const GpuTexture& texture) {
    PassConstants pass;
    pass.i0[0] = texture.width;
    pass.i0[1] = texture.height;
    return pass;
}

} // namespace

float clampOutputScale(float scale, float minimum) {
    if (!(scale >= minimum)) {
        return minimum;
    }
    return scale > 1.0f ? 1.0f : scale;
}

// Adapts the view record to a target smaller than the output. Bytes 32 and 36 hold width and
// height, bytes 40 and 44 their reciprocals, and the field at byte 28 follows the horizontal
// scale. At half scale 1920 x 1080 becomes 960 x 540.
void scaleViewConstants(const void* source, float sx, float sy, uint8_t* destination) {
    std::memcpy(destination, source, kViewConstantsBytes);
    storeFloat(destination, 28, viewRecordFloat(destination, 28) * sx);
    storeFloat(destination, 32, viewRecordFloat(destination, 32) * sx);
    storeFloat(destination, 36, viewRecordFloat(destination, 36) * sy);
    // Must follow the two stores above, as the reciprocals are taken of the sizes already scaled.
    storeFloat(destination, 40, 1.0f / viewRecordFloat(destination, 32));
    storeFloat(destination, 44, 1.0f / viewRecordFloat(destination, 36));
}

// Writes the scaled copy straight into upload memory and leaves the caller's record as it was. An
// allocation that failed is handed back unwritten.
UploadAllocation Renderer::scaledViewConstants(const void* viewConstants, float sx, float sy) {
    UploadAllocation allocation = allocUpload(kScaledViewConstantsBytes, kConstantAlignment);
    if (allocation.valid()) {
        scaleViewConstants(viewConstants, sx, sy, static_cast<uint8_t*>(allocation.cpu));
    }
    return allocation;
}

UploadAllocation Renderer::passConstants(const PassConstants& pass) {
    return uploadConstants(&pass, sizeof pass);
}

// Opens a render pass that covers the whole target and must be closed by endTargetPass. Pending
// barriers go out first, because they belong before the pass. The render pass is the program's, so
// the framebuffer has to be compatible with it.
void Renderer::beginTargetPass(VkFramebuffer framebuffer, const GpuProgram& program, const GpuTexture& target,
                               bool clear) {
    flushBarriers();
    VkRenderPassBeginInfo info{VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO};
    info.renderPass = program.renderPass;
    info.framebuffer = framebuffer;
    info.renderArea.extent = {static_cast<uint32_t>(target.width), static_cast<uint32_t>(target.height)};
    drawFn.beginRenderPass(commandList, &info, VK_SUBPASS_CONTENTS_INLINE);
    // Flipped, so that clip-space y points up as the programs expect.
    const VkViewport viewport{0.0f,
                              static_cast<float>(target.height),
                              static_cast<float>(target.width),
                              -static_cast<float>(target.height),
                              0.0f,
                              1.0f};
    drawFn.setViewport(commandList, 0, 1, &viewport);
    drawFn.setScissor(commandList, 0, 1, &info.renderArea);
    // Clearing inside the pass lets the same render pass serve callers that clear and callers that
    // keep what a splat wrote. The zeroed attachment value clears all four channels to 0.
    if (clear) {
        VkClearAttachment attachment{};
        attachment.aspectMask = VK_IMAGE_ASPECT_COLOR_BIT;
        attachment.colorAttachment = 0;
        const VkClearRect rect{info.renderArea, 0, 1};
        drawFn.clearAttachments(commandList, 1, &attachment, 1, &rect);
    }
}

void Renderer::endTargetPass() {
    drawFn.endRenderPass(commandList);
}

// Constants and tables have to be set before this call, since it pushes the views bound at that
// moment along with the pipeline.
void Renderer::useGraphics(const GpuProgram& program) {
    device.fn->vkCmdBindPipeline(commandList, VK_PIPELINE_BIND_POINT_GRAPHICS, program.pipeline);
    pushBoundViews(program, BindPoint::Graphics);
}

// Flushes barriers right before the dispatch, so transitions the caller asked for take effect
// first. Vulkan does not allow a dispatch inside a render pass, so this must not be called between
// beginTargetPass and endTargetPass. With zero groups it returns early and the barriers stay
// pending.
void Renderer::dispatch2d(const GpuProgram& program, uint32_t groupsX, uint32_t groupsY) {
    if (groupsX == 0 || groupsY == 0) {
        return;
    }
    device.fn->vkCmdBindPipeline(commandList, VK_PIPELINE_BIND_POINT_COMPUTE, program.pipeline);
    pushBoundViews(program, BindPoint::Compute);
    flushBarriers();
    device.fn->vkCmdDispatch(commandList, groupsX, groupsY, 1);
}

// Has two ways to the same target: the splat computes the sparks into it and the pass then adds to
// that, or the pass clears and draws the sparks itself. The choice is made once and handed to
// preparation, clear and draw, which have to agree on it.
void Renderer::drawScene(RenderOutput& output, const UploadAllocation& viewAddress,
                         const UploadAllocation& sceneView, const void* sprites, uint32_t spriteCount) {
    const bool splat = splatsSparks(output);
    // beginFrame empties simConstantsAddress, so if this frame has set none, the output's own view
    // record takes its place.
    prepareSparks(output, sceneView, simConstantsAddress.valid() ? simConstantsAddress : viewAddress, splat);
    if (splat) {
        splatSparks(output, sceneView);
    }
    transition(output.sceneTarget, GpuState::RenderTarget);
    // The splat wrote every pixel; without it the pass starts from black.
    beginTargetPass(output.sceneFramebuffer, pipelines[kPipelineSparks], output.sceneTarget, !splat);
    drawLargeSparks(sceneView, splat);
    if (spriteCount > 0) {
        const uint64_t bytes = static_cast<uint64_t>(spriteCount) * kSkySpriteBytes;
        const UploadAllocation records = allocUpload(bytes, kSkyPointRecordAlignment);
        if (records.valid()) {
            std::memcpy(records.cpu, sprites, bytes);
        }
        const uint32_t spriteTable[] = {transientSrv(records, kSkySpriteBytes, spriteCount)};
        setConstants(BindPoint::Graphics, 1, sceneView);
        bindTables(BindPoint::Graphics, spriteTable, {});
        useGraphics(pipelines[kPipelineSky]);
        // Four vertices make one sprite and the sprites are instances, drawn in the same pass
        // after the sparks.
        drawFn.draw(commandList, 4, spriteCount, 0, 0);
    }
    endTargetPass();
    writeTimestamp(2);
}

// Follows the pattern of drawScene with the smoke's own target and scaled view. It has to run
// before applyBloom, which overwrites the bloom level that lights the smoke here.
void Renderer::drawSmoke(RenderOutput& output, const UploadAllocation& smokeView,
                         const OutputParams& params) {
    transition(output.bloomUp[2], kShaderRead); // the previous frame's bloom lights the smoke
    // Without a framebuffer nothing can be drawn, but the target still gets its state and point 3
    // its timestamp, so that the intervals on either side of it can be computed.
    if (output.smokeFramebuffer == VK_NULL_HANDLE) {
        transition(output.smokeTarget, GpuState::RenderTarget);
        writeTimestamp(3);
        return;
    }
    const bool splat = splatsSmoke(output);
    prepareSmoke(output, smokeView, params, splat);
    if (splat) {
        splatSmoke(output, smokeView);
    }
    transition(output.smokeTarget, GpuState::RenderTarget);
    // The splat wrote every pixel; without it the pass starts from nothing.
    beginTargetPass(output.smokeFramebuffer, pipelines[kPipelineSmoke], output.smokeTarget, !splat);
    drawLargePuffs(smokeView, splat);
    endTargetPass();
    writeTimestamp(3);
}

// Returns the texture the bloom and the fold take as the scene's colour: the scene target itself
// without afterglow, the held history while time stands still, or the newly blended one. The scene
// target must already be readable by shaders; renderOutput sees to that.
GpuTexture& Renderer::applyPersistence(RenderOutput& output, const UploadAllocation& viewAddress,
                                       const OutputParams& params) {
    // Dropping the history here means that afterglow switched on again later starts from the
    // current scene and not from an old picture. A NaN persistence counts as off too.
    if (!(params.persistence > 0.001f)) {
        output.historyValid = false;
        writeTimestamp(4);
        return output.sceneTarget;
    }
    if (!(params.dt > 0.0f) && output.historyValid) {
        // No time passed (a paused show): the afterglow holds as it stands
        // rather than taking the unchanged scene in once more.
        GpuTexture& held = output.persistence[output.persistenceIndex];
        transition(held, kShaderRead);
        writeTimestamp(4);
        return held;
    }
    // The two textures take turns. With index 0, texture 0 is read as history and texture 1 is
    // written; the index then becomes 1, so it names the newest picture for the next frame.
    const int p = output.persistenceIndex;
    GpuTexture& history = output.persistence[p];
    GpuTexture& next = output.persistence[1 - p];
    transition(next, GpuState::UnorderedAccess);
    transition(history, GpuState::NonPixelShaderResource);
    PassConstants pass = sizePass(output.sceneTarget);
    pass.f0[2] = output.historyValid ? params.persistence : 0.0f; // no stale history
    setConstants(BindPoint::Compute, 1, viewAddress);
    setConstants(BindPoint::Compute, 2, passConstants(pass));
    const uint32_t sources[] = {output.sceneTarget.srvSlot, history.srvSlot};
    const uint32_t targets[] = {next.uavSlot};
    bindTables(BindPoint::Compute, sources, targets);
    dispatch2d(pipelines[kPipelinePersist], groupsOf8(output.sceneTarget.width),
               groupsOf8(output.sceneTarget.height));
    transition(next, kShaderRead);
    output.persistenceIndex = 1 - p;
    output.historyValid = true;
    writeTimestamp(4);
    return next;
}

// Draws one level with a single triangle and leaves it readable for the next. A level without a
// framebuffer keeps its contents but goes through the same transitions, so later passes find it in
// the state they expect.
void Renderer::drawBloomLevel(const GpuProgram& program, GpuTexture& level, VkFramebuffer framebuffer,
                              const PassConstants& pass, std::span<const uint32_t> sources) {
    transition(level, GpuState::RenderTarget);
    if (framebuffer != VK_NULL_HANDLE) {
        beginTargetPass(framebuffer, program, level, false); // the triangle covers the whole level
        setConstants(BindPoint::Graphics, 2, passConstants(pass));
        bindTables(BindPoint::Graphics, sources, {});
        useGraphics(program);
        drawFn.draw(commandList, 3, 1, 0, 0);
        endTargetPass();
    }
    transition(level, kShaderRead);
}

// The compute way to fill a level. It returns false before it has touched any state, so the caller
// can draw the level instead; that happens when compute is off, the level has no writable view or
// its size does not qualify, or there is no program for the form.
bool Renderer::computeBloomLevel(VariantProgram program, std::span<const int32_t> form, GpuTexture& level,
                                 const PassConstants& pass, std::span<const uint32_t> sources) {
    const bool computed =
        computesSmallBloomLevels && level.uavSlot != kNoSlot && bloomLevelComputed(level.width, level.height);
    const GpuProgram* groups = computed ? variantProgram(program, form) : nullptr;
    if (groups == nullptr) {
        return false;
    }
    transition(level, GpuState::UnorderedAccess);
    setConstants(BindPoint::Compute, 2, passConstants(pass));
    const uint32_t targets[] = {level.uavSlot};
    bindTables(BindPoint::Compute, sources, targets);
    dispatch2d(*groups, groupsOf8(level.width), groupsOf8(level.height));
    transition(level, kShaderRead);
    return true;
}

// Builds the bloom in two sweeps, down to the coarsest level and back up, then has drawFold join
// it with colour and smoke. For a level it tries the compute form first, then the specialised
// drawing program, and last the general pipeline.
void Renderer::applyBloom(RenderOutput& output, const GpuTexture& colour, const OutputParams& params,
                          float bloomStrength) {
    // Runs from fine to coarse because each level reads the one before it; level 0 reads the
    // scene's colour.
    for (int i = 0; i < kBloomLevels; ++i) {
        GpuTexture& level = output.bloomDown[i];
        const GpuTexture& source = i == 0 ? colour : output.bloomDown[i - 1];
        PassConstants pass = sizePass(level);
        pass.i0[2] = i == 0 ? 1 : 0;
        // The texel size is the source's, not the level's: the taps step through the texture being
        // read. For a source 960 wide the step is 1/960.
        pass.f0[0] = 1.0f / static_cast<float>(source.width);
        pass.f0[1] = 1.0f / static_cast<float>(source.height);
        // Only the first level weighs its taps against fireflies; a source as
        // large as its level is read texel by texel.
        const bool sameSize = source.width == level.width && source.height == level.height;
        const int32_t form[] = {i == 0 ? 1 : 0, sameSize ? 1 : 0};
        const uint32_t sources[] = {source.srvSlot};
        if (!computeBloomLevel(VariantProgram::BloomDownGroups, form, level, pass, sources)) {
            const GpuProgram* program = variantProgram(VariantProgram::BloomDown, form);
            drawBloomLevel(program != nullptr ? *program : pipelines[kPipelineBloomDown], level,
                           output.bloomDownFramebuffers[i], pass, sources);
        }
    }

    // The coarsest up level is the coarsest down level as it stands: the
    // next level reads it in place instead of a copy, which would cost the
    // software device two more waits for all of its threads.
    // At the finest up level's size and twice the coarser one's, the fold
    // draws that level itself; at any other it samples it.
    const bool foldDrawsTheLevel = output.fold.width == output.bloomUp[0].width &&
                                   output.fold.height == output.bloomUp[0].height &&
                                   output.fold.width == 2 * output.bloomUp[1].width &&
                                   output.fold.height == 2 * output.bloomUp[1].height;
    // Runs from coarse to fine, as each level adds to the next coarser one. With six levels i goes
    // from 4 down to 0, or down to 1 when the fold draws the finest level. At i = 4 the coarser
    // texture is bloomDown[5]; below that it is the up level just finished.
    for (int i = kBloomLevels - 2; i >= (foldDrawsTheLevel ? 1 : 0); --i) {
        GpuTexture& level = output.bloomUp[i];
        const GpuTexture& coarser =
            i + 1 == kBloomLevels - 1 ? output.bloomDown[i + 1] : output.bloomUp[i + 1];
        PassConstants pass = sizePass(level);
        pass.f0[0] = 1.0f / static_cast<float>(coarser.width);
        pass.f0[1] = 1.0f / static_cast<float>(coarser.height);
        pass.f0[2] = params.glareThreshold;
        // Twice the coarser size: the same tent in four samples.
        const bool doubled = level.width == 2 * coarser.width && level.height == 2 * coarser.height;
        // The order matters to the programs: the coarser level comes first, then the down level of
        // the same index.
        const uint32_t sources[] = {coarser.srvSlot, output.bloomDown[i].srvSlot};
        if (!computeBloomLevel(doubled ? VariantProgram::BloomUpDoubleGroups : VariantProgram::BloomUpGroups,
                               {}, level, pass, sources)) {
            // The doubling program is asked for only when both sides are exactly double, such as
            // 480 x 270 from 240 x 135. A level of 481 x 270 takes the general pipeline.
            const GpuProgram* doubling =
                doubled ? variantProgram(VariantProgram::BloomUpDouble, {}) : nullptr;
            drawBloomLevel(doubling != nullptr ? *doubling : pipelines[kPipelineBloomUp], level,
                           output.bloomUpFramebuffers[i], pass, sources);
        }
    }
    drawFold(output, colour, params.glareThreshold, bloomStrength, foldDrawsTheLevel);
}

// Merges scene colour, smoke and bloom into one texture, so that the composite has a single
// picture to read. It needs up level 1 finished, and up level 0 as well unless it draws that level
// itself.
void Renderer::drawFold(RenderOutput& output, const GpuTexture& colour, float glare, float bloomStrength,
                        bool drawsTheLevel) {
    GpuTexture& fold = output.fold;
    const GpuTexture& coarser = output.bloomUp[1];
    PassConstants pass = sizePass(fold);
    // The texel size of up level 1, passed in both forms, including the one that samples up level
    // 0.
    pass.f0[0] = 1.0f / static_cast<float>(coarser.width);
    pass.f0[1] = 1.0f / static_cast<float>(coarser.height);
    pass.f0[2] = glare;
    pass.f0[3] = bloomStrength;
    // By constant id: the level and tap forms of the down pass do not apply.
    const int32_t form[] = {-1, 0, drawsTheLevel ? 1 : 0};
    const GpuProgram* program = variantProgram(VariantProgram::BloomFold, form);
    transition(output.smokeTarget, kShaderRead);
    if (program != nullptr) {
        // When the fold draws the finest level it starts from up level 1, since the loop in
        // applyBloom has left level 0 out; otherwise it reads the finished level 0.
        const GpuTexture& level = drawsTheLevel ? coarser : output.bloomUp[0];
        const uint32_t sources[] = {level.srvSlot, output.bloomDown[0].srvSlot, colour.srvSlot,
                                    output.smokeTarget.srvSlot};
        drawBloomLevel(*program, fold, output.foldFramebuffer, pass, sources);
    }
}

// Lets one compute group measure the small bloom level 4 and update the exposure state. It has to
// follow applyBloom, which fills that level in this frame. With several outputs each one updates
// the same state in turn.
void Renderer::measureExposure(RenderOutput& output, const OutputParams& params) {
    GpuBuffer& state = particleBuffers[kExposureState];
    transition(state, GpuState::UnorderedAccess);
    PassConstants pass = sizePass(output.bloomDown[4]);
    pass.f0[0] = params.exposureKey;
    pass.f0[1] = params.dt;
    pass.f0[2] = params.autoExposure ? 1.0f : 0.0f;
    setConstants(BindPoint::Compute, 2, passConstants(pass));
    const uint32_t sources[] = {output.bloomDown[4].srvSlot};
    // The empty first entry keeps the state buffer in the second place of the target table.
    const uint32_t targets[] = {kNoSlot, state.uavSlot};
    bindTables(BindPoint::Compute, sources, targets);
    dispatch2d(pipelines[kPipelineExposure], 1, 1);
    transition(state, GpuState::ConstantBuffer);
    writeTimestamp(5);
}

namespace {

// The skyline pass, the sky's program form and the test for an empty background all use this one
// answer. A new kind of ground with a skyline has to be added here, or it is treated as having
// none.
bool hasSilhouette(GroundKind ground) {
    return ground == GroundKind::Hills || ground == GroundKind::TreeLine || ground == GroundKind::City;
}

} // namespace

// Prepares a redraw into the texture not on show and resets the band counter. A false return comes
// before any redraw state is changed, so the shown texture and its inputs stay valid.
bool Renderer::beginSkyRedraw(RenderOutput& output, const SkyBackgroundInputs& inputs,
                              const void* viewConstants) {
    SkyBackgroundTargets& sky = output.skyBackground;
    const bool silhouette = hasSilhouette(inputs.ground);
    const int32_t ground[] = {0, silhouette ? static_cast<int32_t>(inputs.ground) : 0};
    const GpuProgram* skyline = variantProgram(VariantProgram::Skyline, ground);
    const GpuTexture& target = sky.textures[1 - sky.shown];
    if (skyline == nullptr || target.resource == VK_NULL_HANDLE || sky.skyline.resource == VK_NULL_HANDLE) {
        return false; // the composite reads what the shown texture holds
    }
    sky.redrawInputs = inputs;
    const uint8_t* bytes = static_cast<const uint8_t*>(viewConstants);
    // A redraw can last several frames while the caller's record changes from frame to frame, so
    // the record is copied.
    sky.redrawView.assign(bytes, bytes + kViewConstantsBytes);
    sky.redrawFrame = 0;
    if (silhouette) {
        setConstants(BindPoint::Compute, 1, uploadConstants(viewConstants, kViewConstantsBytes));
        transition(sky.skyline, GpuState::UnorderedAccess);
        const uint32_t targets[] = {kNoSlot, sky.skyline.uavSlot};
        bindTables(BindPoint::Compute, {}, targets);
        // One group covers 64 columns of the output: 1920 needs 30 groups and 1921 needs 31.
        dispatch2d(*skyline, static_cast<uint32_t>((output.width + 63) / 64), 1);
        transition(sky.skyline, GpuState::NonPixelShaderResource);
    }
    return true;
}

// Draws a horizontal band of the hidden texture from the inputs and view saved by beginSkyRedraw,
// which must have run before. An empty band draws nothing.
void Renderer::drawSkyRows(RenderOutput& output, RowBand band) {
    SkyBackgroundTargets& sky = output.skyBackground;
    const SkyBackgroundInputs& inputs = sky.redrawInputs;
    const int32_t form[] = {static_cast<int32_t>(inputs.mode),
                            hasSilhouette(inputs.ground) ? static_cast<int32_t>(inputs.ground) : 0};
    const GpuProgram* program = variantProgram(VariantProgram::SkyBackground, form);
    GpuTexture& target = sky.textures[1 - sky.shown];
    if (program == nullptr || band.count <= 0) {
        return;
    }
    PassConstants pass;
    pass.i0[0] = band.first;
    pass.i0[1] = band.count;
    // The record the redraw began with: every band shows the same sky.
    setConstants(BindPoint::Compute, 1, uploadConstants(sky.redrawView.data(), kViewConstantsBytes));
    setConstants(BindPoint::Compute, 2, passConstants(pass));
    transition(target, GpuState::UnorderedAccess);
    const uint32_t sources[] = {sky.skyline.srvSlot};
    const uint32_t targets[] = {target.uavSlot};
    bindTables(BindPoint::Compute, sources, targets);
    // The groups cover the band's height, not the texture's: a band of 100 rows takes 13 groups
    // down. Its first row reaches the program in the pass record.
    dispatch2d(*program, groupsOf8(target.width), groupsOf8(band.count));
    transition(target, GpuState::PixelShaderResource);
}

// Spreads the redraw of a slowly changing sky over several frames and does it at once after a
// larger change. redrawFrame is -1 when no redraw is running and otherwise the number of the next
// band. The shown texture stays untouched until its replacement is complete.
void Renderer::drawSkyBackground(RenderOutput& output, const void* viewConstants) {
    SkyBackgroundTargets& sky = output.skyBackground;
    const SkyBackgroundInputs inputs = skyBackgroundInputs(viewConstants);
    const bool redrawing = sky.redrawFrame >= 0;
    const SkyBackgroundChange change =
        redrawing ? skyBackgroundChange(sky.redrawInputs, inputs)
                  : (sky.valid ? skyBackgroundChange(sky.shownInputs, inputs) : SkyBackgroundChange::Changed);
    // A running redraw goes on even if nothing has changed since it began, as its remaining bands
    // are still to be drawn.
    if (!redrawing && change == SkyBackgroundChange::None) {
        return;
    }
    if (inputs.mode == SkyMode::None && !hasSilhouette(inputs.ground)) {
        // The composite reads nothing of it.
        sky.valid = true;
        sky.shownInputs = inputs;
        sky.redrawFrame = -1;
        return;
    }
    // A small change during a redraw does not start it over, or a steadily moving sky might never
    // be finished. The bands go on with the saved inputs, and the comparison after the swap picks
    // up the difference.
    if ((change == SkyBackgroundChange::Changed || !redrawing) &&
        !beginSkyRedraw(output, inputs, viewConstants)) {
        return;
    }
    if (change == SkyBackgroundChange::Changed) {
        drawSkyRows(output, {0, output.height}); // a new view or switch: all of it now
        // Puts the counter at its end, so that the swap below happens in this same frame.
        sky.redrawFrame = kSkyBackgroundRedrawFrames;
    } else {
        drawSkyRows(output, skyBackgroundBand(output.height, sky.redrawFrame));
        sky.redrawFrame += 1;
    }
    // Swaps the textures only when all bands are in. The inputs recorded as shown are those the
    // redraw began with, not this frame's, so later changes are still noticed.
    if (sky.redrawFrame >= kSkyBackgroundRedrawFrames) {
        sky.shown = 1 - sky.shown;
        sky.valid = true;
        sky.shownInputs = sky.redrawInputs;
        sky.redrawFrame = -1;
    }
}

// Returns the swap chain image to draw into, or null to make the composite use the offscreen
// target. The framebuffer is replaced only on success, so the caller's own one stands otherwise.
GpuTexture* Renderer::compositeIntoSwapChain(RenderOutput& output, VkFramebuffer& framebuffer) {
    if (!output.hasWindow || !acquireSwapChainImage(output)) {
        return nullptr;
    }
    const GpuSwapChain& chain = output.swapChain;
    const uint32_t index = chain.imageIndex;
    // The chain's images must take the composite's format and size, and be
    // readable for captures.
    const VkImageUsageFlags needed = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT;
    // A chain that is out of step with the output, for example 1280 wide while the output is
    // already 1920, is passed over and not drawn at the wrong size.
    if (index >= output.backBufferFramebuffers.size() || (chain.usage & needed) != needed ||
        static_cast<int32_t>(chain.width) != output.width ||
        static_cast<int32_t>(chain.height) != output.height) {
        return nullptr;
    }
    framebuffer = output.backBufferFramebuffers[index];
    GpuTexture& image = output.backBuffers[index];
    image.state = GpuState::Acquired; // the whole image is drawn
    return &image;
}

// Draws the finished picture and then the overlay in one pass, so the quads blend over it at full
// output size whatever the scene's scale.
void Renderer::composite(RenderOutput& output, const UploadAllocation& viewAddress,
                         const CompositeSwitches& switches, const void* quads, uint32_t quadCount) {
    VkFramebuffer framebuffer = output.pictureFramebuffer;
    GpuTexture* destination = compositeIntoSwapChain(output, framebuffer);
    output.pictureInSwapChain = destination != nullptr;
    if (destination == nullptr) {
        destination = &output.offscreenTarget;
    }
    const bool halfFloat = output.format == kHalfFloatTargetFormat;
    // The switches select a specialised program; if there is none, the general pipeline for the
    // same target format is used.
    const std::array<int32_t, kCompositeSwitchCount> values = switches.values();
    const GpuProgram* program =
        variantProgram(halfFloat ? VariantProgram::CompositeHdr : VariantProgram::CompositeSdr, values);
    if (program == nullptr) {
        program = &pipelines[halfFloat ? kPipelineCompositeHdr : kPipelineCompositeSdr]; // the general form
    }
    GpuBuffer& exposure = particleBuffers[kExposureState];
    transition(*destination, GpuState::RenderTarget);
    GpuTexture& background = output.skyBackground.textures[output.skyBackground.shown];
    transition(background, GpuState::PixelShaderResource);
    transition(exposure, GpuState::ConstantBuffer);
    if (framebuffer == VK_NULL_HANDLE) {
        return;
    }
    beginTargetPass(framebuffer, *program, *destination, false);
    setConstants(BindPoint::Graphics, 1, viewAddress);
    // Read as constants: one value for the whole picture, where a device
    // that fetches buffer elements lane by lane pays for every pixel.
    setConstantBuffer(BindPoint::Graphics, 2, exposure);
    // The first two places stay empty because the fold already holds colour and smoke; the
    // programs find fold and background in the third and fourth.
    const uint32_t sources[] = {kNoSlot, kNoSlot, output.fold.srvSlot, background.srvSlot};
    bindTables(BindPoint::Graphics, sources, {});
    useGraphics(*program);
    drawFn.draw(commandList, 3, 1, 0, 0);

    if (quadCount > 0 && fontAtlas.resource != VK_NULL_HANDLE) {
        const uint64_t bytes = static_cast<uint64_t>(quadCount) * kOverlayQuadBytes;
        const UploadAllocation records = allocUpload(bytes, kOverlayQuadBytes);
        if (records.valid()) {
            std::memcpy(records.cpu, quads, bytes);
        }
        PassConstants pass;
        pass.f0[0] = 1.0f / static_cast<float>(output.width);
        pass.f0[1] = 1.0f / static_cast<float>(output.height);
        // Takes over the place where the exposure buffer was bound, which is possible because the
        // composite's triangle has been recorded by now.
        setConstants(BindPoint::Graphics, 2, passConstants(pass));
        const uint32_t overlay[] = {transientSrv(records, kOverlayQuadBytes, quadCount), fontAtlas.srvSlot};
        bindTables(BindPoint::Graphics, overlay, {});
        useGraphics(pipelines[halfFloat ? kPipelineOverlayHdr : kPipelineOverlaySdr]);
        drawFn.draw(commandList, 4, quadCount, 0, 0);
    }
    endTargetPass();
}

// Runs the passes for one output, between beginFrame and endFrame. A bad index, an invalid output,
// a lost device, a closed list or a missing view record makes it return without recording
// anything.
void Renderer::renderOutput(int index, const void* viewConstants, const OutputParams& params,
                            const void* quads, uint32_t quadCount, const void* sprites,
                            uint32_t spriteCount) {
    if (index < 0 || static_cast<size_t>(index) >= outputs.size() || !outputs[index].valid || deviceLost ||
        !listOpen || viewConstants == nullptr) {
        return;
    }
    RenderOutput& output = outputs[static_cast<size_t>(index)];
    // May create the targets anew, so it comes before anything that reads their sizes. The scene
    // goes no lower than a quarter of the output's size and the smoke no lower than an eighth.
    ensureOutputTargets(output, clampOutputScale(params.renderScale, 0.25f),
                        clampOutputScale(params.smokeScale, 0.125f));
    if (deviceLost || output.sceneTarget.resource == VK_NULL_HANDLE ||
        output.sceneFramebuffer == VK_NULL_HANDLE) {
        return;
    }
    const float width = static_cast<float>(output.width);
    const float height = static_cast<float>(output.height);
    const UploadAllocation viewAddress = uploadConstants(viewConstants, kViewConstantsBytes);
    // Changes the uploaded copy alone; the scaled views below are made from the caller's record
    // and keep its lights.
    if (viewAddress.valid()) {
        clearUnusedDirectLights(viewAddress.cpu); // the composite may evaluate a few more
    }
    // Takes the ratio from the target's real size and not from the requested scale, so rounding is
    // accounted for: a 960-wide target for a 1921-wide output gives 960/1921, not 0.5.
    const UploadAllocation sceneView =
        scaledViewConstants(viewConstants, static_cast<float>(output.sceneTarget.width) / width,
                            static_cast<float>(output.sceneTarget.height) / height);
    const UploadAllocation smokeView =
        scaledViewConstants(viewConstants, static_cast<float>(output.smokeTarget.width) / width,
                            static_cast<float>(output.smokeTarget.height) / height);

    drawScene(output, viewAddress, sceneView, sprites, sprites != nullptr ? spriteCount : 0);
    drawSmoke(output, smokeView, params);
    // The scene is complete here, and both the afterglow and the bloom read it next.
    transition(output.sceneTarget, kShaderRead);
    const GpuTexture& colour = applyPersistence(output, viewAddress, params);
    applyBloom(output, colour, params, viewRecordFloat(viewConstants, kBloomStrength));
    measureExposure(output, params);
    drawSkyBackground(output, viewConstants);
    composite(output, viewAddress, compositeSwitches(viewConstants), quads, quads != nullptr ? quadCount : 0);
    writeTimestamp(6);
    output.drawn = true;
}

} // namespace vl
