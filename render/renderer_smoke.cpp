// The smoke puffs of one output: a compute pass does each puff's work once
// (size, opacity, culling, projection, light) for the simulated and the
// uploaded puffs and leaves a record for each, in their order; the drawing
// then only places the corners of the records' squares. The
// software device runs the vertex stage on one thread, where the light of
// 32 flash lights for each of a puff's four corners cost the frame most.

#include "render/renderer.h"

#include "gpu/states.h"

namespace vl {
namespace {

constexpr uint32_t kPuffGroupSize = 256;
// Where the simulation leaves the number of its living puffs: the instance
// count of their draw record.
constexpr uint64_t kSimulatedPuffCount = kArgSmokeDraw + kDrawInstanceCountOffset;

} // namespace

void Renderer::prepareSmoke(RenderOutput& output, const UploadAllocation& smokeView,
                            const OutputParams& params) {
    GpuBuffer* b = particleBuffers;
    GpuBuffer& prepared = b[kPreparedPuffs];
    GpuBuffer& arguments = b[kPreparedPuffArguments];
    const ParticleBuffer smokeList = aliveIndex == 0 ? kSmokeAliveA : kSmokeAliveB; // the list written last

    // The vertex count starts from zero for every output.
    transition(arguments, GpuState::CopyDest);
    flushBarriers();
    device.fn->vkCmdFillBuffer(commandList, arguments.resource, 0, 4, 0);
    transition(arguments, GpuState::UnorderedAccess);
    transition(prepared, GpuState::UnorderedAccess);
    for (int i : {kSmokeRecords, smokeList, kCpuSmokeRecords, kIdentityIndices}) {
        transition(b[i], GpuState::NonPixelShaderResource);
    }
    constexpr uint32_t kCountsRead = GpuState::IndirectArgument | GpuState::NonPixelShaderResource;
    transition(b[kIndirectArguments], kCountsRead);
    transition(b[kCpuDrawArguments], kCountsRead);

    setConstants(BindPoint::Compute, 1, smokeView);
    const GpuProgram& program = pipelines[kPipelineSmokePrepare];
    auto passFor = [&](uint64_t countOffset, bool afterSimulated) {
        PassConstants pass;
        pass.i0[0] = params.smokeLighting ? 1 : 0;
        pass.i0[1] = static_cast<int32_t>(countOffset);
        pass.i0[2] = static_cast<int32_t>(desc.smokeCapacity); // the records there are
        pass.i1[0] = static_cast<int32_t>(kSimulatedPuffCount);
        pass.i1[1] = afterSimulated ? 1 : 0;
        pass.f0[0] = params.smoke;
        setConstants(BindPoint::Compute, 2, passConstants(pass));
    };
    const uint32_t targets[] = {prepared.uavSlot, arguments.uavSlot};
    const uint32_t bloom = output.bloomUp[2].srvSlot;

    // The simulation's next dispatch covers exactly the living puffs, 256 a group.
    passFor(kSimulatedPuffCount, false);
    const uint32_t gpuSmoke[] = {b[kSmokeRecords].srvSlot, b[smokeList].srvSlot, kNoSlot, bloom, kNoSlot,
                                 b[kIndirectArguments].srvSlot};
    bindTables(BindPoint::Compute, gpuSmoke, targets);
    dispatchIndirect(program, b[kIndirectArguments], kArgSmokeSimulate);
    if (cpuSmokeCount > 0) {
        uavBarrier();
        passFor(kDrawArgumentStride + kDrawInstanceCountOffset, true); // after the simulated puffs
        const uint32_t cpuSmoke[] = {b[kCpuSmokeRecords].srvSlot, b[kIdentityIndices].srvSlot, kNoSlot, bloom,
                                     kNoSlot, b[kCpuDrawArguments].srvSlot, b[kIndirectArguments].srvSlot};
        bindTables(BindPoint::Compute, cpuSmoke, targets);
        dispatchIfNonzero(program, (cpuSmokeCount + kPuffGroupSize - 1) / kPuffGroupSize);
    }
    transition(prepared, GpuState::NonPixelShaderResource);
    transition(arguments, GpuState::IndirectArgument);
}

void Renderer::drawPreparedSmoke(const UploadAllocation& smokeView) {
    GpuBuffer* b = particleBuffers;
    setConstants(BindPoint::Graphics, 1, smokeView);
    const uint32_t sources[] = {b[kPreparedPuffs].srvSlot, kNoSlot, kNoSlot, kNoSlot, noiseTexture.srvSlot};
    bindTables(BindPoint::Graphics, sources, {});
    useGraphics(pipelines[kPipelineSmoke]);
    drawFn.drawIndirect(commandList, b[kPreparedPuffArguments].resource, 0, 1, kDrawArgumentStride);
}

} // namespace vl
