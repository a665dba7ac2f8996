// The sparks of one output. A compute pass does each spark's work once
// (light, distance, projection, streak, size) and writes a record for every
// spark in the order of its list, a culled one marked so; the visible ones
// are counted in the tiles of the scene target they cover. The small ones, nearly all of them, are then
// added into the scene target tile by tile by compute passes; the few that
// cover more tiles are drawn, the vertex stage only placing their quads'
// corners. The software device runs compute on all its threads but the
// vertex stage and the setup of every primitive on one, so per-spark work
// there is what a frame would wait for.

#include "render/renderer.h"

#include "gpu/states.h"

#include <algorithm>

namespace vl {
namespace {

constexpr uint32_t kRecordGroupSize = 256;
// Where the simulation leaves the number of its living sparks: the instance
// count of their draw record.
constexpr uint64_t kSimulatedSparkCount = kArgSparkDraw + kDrawInstanceCountOffset;
constexpr uint32_t kScanGroups = 1;

uint32_t tileCountOf(const RenderOutput& output) {
    return static_cast<uint32_t>(output.sparkTileColumns * output.sparkTileRows);
}

} // namespace

void Renderer::createSparkTiles(RenderOutput& output) {
    output.sparkTileColumns = 0;
    output.sparkTileRows = 0;
    if (output.sceneTarget.resource == VK_NULL_HANDLE) {
        return;
    }
    const uint32_t columns = tilesAcross(output.sceneTarget.width, kSparkTileSize);
    const uint32_t rows = tilesAcross(output.sceneTarget.height, kSparkTileSize);
    // A count and a list offset per tile.
    output.sparkTiles = createBuffer(uint64_t{columns} * rows * 8, BufferUse::UnorderedAccess);
    if (!createRawUav(output.sparkTiles) || !createStructuredSrv(output.sparkTiles, 4, columns * rows * 2)) {
        destroyBuffer(output.sparkTiles);
        return;
    }
    output.sparkTileColumns = static_cast<int32_t>(columns);
    output.sparkTileRows = static_cast<int32_t>(rows);
}

void Renderer::resetSparkCounts(RenderOutput& output, bool splat) {
    GpuBuffer* b = particleBuffers;
    GpuBuffer& arguments = b[kPreparedSparkArguments];
    GpuBuffer& large = b[kLargeSparkArguments];
    transition(arguments, GpuState::CopyDest);
    transition(large, GpuState::CopyDest);
    if (splat) {
        transition(output.sparkTiles, GpuState::CopyDest);
    }
    flushBarriers();
    // The record count with the dispatch over the records, the large sparks'
    // vertex count and the tile counts.
    device.fn->vkCmdFillBuffer(commandList, arguments.resource, kArgPreparedRecords, 8, 0);
    device.fn->vkCmdFillBuffer(commandList, large.resource, 0, 4, 0);
    if (splat) {
        device.fn->vkCmdFillBuffer(commandList, output.sparkTiles.resource, 0,
                                   uint64_t{tileCountOf(output)} * 4, 0);
        transition(output.sparkTiles, GpuState::UnorderedAccess);
    }
}

uint64_t Renderer::expectedSparks() const {
    uint64_t simulated = 0;
    if (readbackFrames > 0) {
        // Those living two frames ago, with the children and the new sparks since.
        simulated = std::max(counterWords[kCounterSparkAliveA], counterWords[kCounterSparkAliveB]) +
                    2 * uint64_t{counterWords[kCounterSparkRequestsTaken]};
    }
    return simulated + recentSparkEmission[0] + recentSparkEmission[1] + cpuSparkCount;
}

bool Renderer::splatsSparks(const RenderOutput& output) const {
    return output.sparkTiles.resource != VK_NULL_HANDLE && expectedSparks() >= splatFromSparks;
}

void Renderer::prepareSparks(RenderOutput& output, const UploadAllocation& sceneView,
                             const UploadAllocation& simulation, bool splat) {
    GpuBuffer* b = particleBuffers;
    const ParticleBuffer sparkList = aliveIndex == 0 ? kSparkAliveA : kSparkAliveB; // the list written last
    resetSparkCounts(output, splat);
    for (int i : {kPreparedSparks, kPreparedSparkArguments, kLargeSparkArguments, kLargeSparks}) {
        transition(b[i], GpuState::UnorderedAccess);
    }
    for (int i : {kSparkRecords, sparkList, kBurstTable, kCpuSparkRecords, kIdentityIndices}) {
        transition(b[i], GpuState::NonPixelShaderResource);
    }
    // The spark counts are read where the draws of every spark would read them.
    constexpr uint32_t kCountsRead = GpuState::IndirectArgument | GpuState::NonPixelShaderResource;
    transition(b[kIndirectArguments], kCountsRead);
    transition(b[kCpuDrawArguments], kCountsRead);

    setConstants(BindPoint::Compute, 0, simulation);
    setConstants(BindPoint::Compute, 1, sceneView);
    const GpuProgram& program = pipelines[kPipelineSparkPrepare];
    auto passFor = [&](uint64_t countOffset, bool afterSimulated) {
        PassConstants pass;
        pass.i0[0] = static_cast<int32_t>(countOffset);
        pass.i0[1] = static_cast<int32_t>(desc.sparkCapacity); // the records there are
        // Without tiles every spark is left to the drawing.
        pass.i0[2] = splat ? output.sparkTileColumns : 0;
        pass.i0[3] = splat ? output.sparkTileRows : 0;
        pass.i1[0] = static_cast<int32_t>(kSimulatedSparkCount);
        pass.i1[1] = afterSimulated ? 1 : 0;
        setConstants(BindPoint::Compute, 2, passConstants(pass));
    };
    const uint32_t targets[] = {b[kPreparedSparks].uavSlot, b[kPreparedSparkArguments].uavSlot,
                                splat ? output.sparkTiles.uavSlot : kNoSlot, b[kLargeSparkArguments].uavSlot,
                                b[kLargeSparks].uavSlot};

    // The simulation's next dispatch covers exactly the living sparks, 256 a group.
    passFor(kSimulatedSparkCount, false);
    const uint32_t gpuSparks[] = {b[kSparkRecords].srvSlot, b[sparkList].srvSlot, b[kBurstTable].srvSlot,
                                  b[kIndirectArguments].srvSlot};
    bindTables(BindPoint::Compute, gpuSparks, targets);
    dispatchIndirect(program, b[kIndirectArguments], kArgSparkSimulate);
    if (cpuSparkCount > 0) {
        uavBarrier();
        passFor(kDrawInstanceCountOffset, true); // the processor's records follow the simulated ones
        const uint32_t cpuSparks[] = {b[kCpuSparkRecords].srvSlot, b[kIdentityIndices].srvSlot,
                                      b[kBurstTable].srvSlot, b[kCpuDrawArguments].srvSlot,
                                      b[kIndirectArguments].srvSlot};
        bindTables(BindPoint::Compute, cpuSparks, targets);
        dispatchIfNonzero(program, (cpuSparkCount + kRecordGroupSize - 1) / kRecordGroupSize);
    }
    transition(b[kPreparedSparks], GpuState::NonPixelShaderResource);
    transition(b[kPreparedSparkArguments], GpuState::IndirectArgument | GpuState::NonPixelShaderResource);
    transition(b[kLargeSparks], GpuState::NonPixelShaderResource);
    transition(b[kLargeSparkArguments], GpuState::IndirectArgument);
}

void Renderer::splatSparks(RenderOutput& output, const UploadAllocation& sceneView) {
    GpuBuffer* b = particleBuffers;
    GpuBuffer& tiles = output.sparkTiles;
    GpuBuffer& entries = b[kSparkTileEntries];
    PassConstants pass;
    pass.i0[0] = output.sparkTileColumns;
    pass.i0[1] = output.sparkTileRows;
    pass.i0[2] = static_cast<int32_t>(tileCountOf(output));
    pass.i0[3] = halfFloatBlendTruncates ? 1 : 0;
    const uint32_t tilesPerBand = (tileCountOf(output) + kSplatBands - 1) / kSplatBands;
    pass.i1[0] = static_cast<int32_t>(tilesPerBand);
    setConstants(BindPoint::Compute, 1, sceneView);
    setConstants(BindPoint::Compute, 2, passConstants(pass));

    uavBarrier();
    const uint32_t scanTargets[] = {tiles.uavSlot};
    bindTables(BindPoint::Compute, {}, scanTargets);
    dispatchIfNonzero(pipelines[kPipelineSparkTileScan], kScanGroups);
    uavBarrier();
    transition(entries, GpuState::UnorderedAccess);
    const uint32_t records[] = {b[kPreparedSparks].srvSlot, kNoSlot, kNoSlot,
                                b[kPreparedSparkArguments].srvSlot};
    const uint32_t scatterTargets[] = {tiles.uavSlot, kNoSlot, kNoSlot, entries.uavSlot};
    bindTables(BindPoint::Compute, records, scatterTargets);
    dispatchIndirect(pipelines[kPipelineSparkScatter], b[kPreparedSparkArguments], kArgPreparedDispatch);

    transition(tiles, GpuState::NonPixelShaderResource);
    transition(entries, GpuState::NonPixelShaderResource);
    transition(output.sceneTarget, GpuState::UnorderedAccess);
    const uint32_t splatSources[] = {b[kPreparedSparks].srvSlot, entries.srvSlot, tiles.srvSlot};
    const uint32_t splatTargets[] = {kNoSlot, kNoSlot, kNoSlot, kNoSlot, output.sceneTarget.uavSlot};
    bindTables(BindPoint::Compute, splatSources, splatTargets);
    dispatch2d(pipelines[kPipelineSparkSplat], kSplatBands, tilesPerBand);
}

void Renderer::drawLargeSparks(const UploadAllocation& sceneView, bool splat) {
    GpuBuffer* b = particleBuffers;
    setConstants(BindPoint::Graphics, 1, sceneView);
    // Without the splat every record is drawn, in its order.
    const uint32_t list = splat ? b[kLargeSparks].srvSlot : b[kIdentityIndices].srvSlot;
    const uint32_t records[] = {b[kPreparedSparks].srvSlot, list};
    bindTables(BindPoint::Graphics, records, {});
    useGraphics(pipelines[kPipelineSparks]);
    drawFn.drawIndirect(commandList, b[kLargeSparkArguments].resource, 0, 1, kDrawArgumentStride);
}

} // namespace vl
