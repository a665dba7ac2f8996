// The smoke puffs of one output: a compute pass does each puff's work once
// (size, opacity, culling, projection, light) for the simulated and the
// uploaded puffs and leaves a record for each, in their order. The small
// puffs are then added into the smoke target tile by tile by compute
// passes, and the large ones are drawn, the vertex stage only placing the
// corners of their squares. The software device runs the vertex stage and
// the setup of every primitive on one thread, and fills each of its large
// raster tiles on one thread; puffs crowd where the fireworks burst, so a
// few of those tiles carried the smoke's time while the other threads
// waited.
//
// The splat keeps the order of the records: a tile's list holds its puffs
// in record order, so that the same puffs always give the same picture (a
// paused show stands still). The records are cut into chunks; the table
// counts each chunk's puffs in each tile apart, so that the prefix sum of
// the counts gives every chunk its own part of every list, and one thread
// per chunk fills its parts in order.

#include "render/renderer.h"

#include "gpu/states.h"

#include <algorithm>

namespace vl {
namespace {

constexpr uint32_t kPuffGroupSize = 256;
// Where the simulation leaves the number of its living puffs: the instance
// count of their draw record.
constexpr uint64_t kSimulatedPuffCount = kArgSmokeDraw + kDrawInstanceCountOffset;
// The chunks of records, each listed by one thread: enough for every
// thread of the software device, few enough that the table's prefix sum
// (one group) stays small, and none much smaller than kPuffsPerChunk.
constexpr uint32_t kMostSmokeChunks = 16;
constexpr uint64_t kPuffsPerChunk = 256;
constexpr uint64_t kMostSmokeTableCounts = 65536;
constexpr uint32_t kScanGroups = 1;

uint32_t smokeTileCount(const RenderOutput& output) {
    return static_cast<uint32_t>(output.smokeTileColumns * output.smokeTileRows);
}

// The table's counts for `chunks` chunks: one for each tile and chunk, and
// the large puffs' row.
uint64_t smokeTableCounts(const RenderOutput& output, uint32_t chunks) {
    return (uint64_t{smokeTileCount(output)} + 1) * chunks;
}

} // namespace

void Renderer::createSmokeTiles(RenderOutput& output) {
    output.smokeTileColumns = 0;
    output.smokeTileRows = 0;
    output.smokeTileChunks = 0;
    if (output.smokeTarget.resource == VK_NULL_HANDLE || desc.smokeCapacity == 0) {
        return;
    }
    const uint32_t columns = tilesAcross(output.smokeTarget.width, kSmokeTileSize);
    const uint32_t rows = tilesAcross(output.smokeTarget.height, kSmokeTileSize);
    const uint64_t tableRows = uint64_t{columns} * rows + 1;
    const auto chunks =
        static_cast<uint32_t>(std::clamp<uint64_t>(kMostSmokeTableCounts / tableRows, 1, kMostSmokeChunks));
    // Counts, then their offsets.
    const uint64_t words = tableRows * chunks * 2;
    output.smokeTiles = createBuffer(words * 4, BufferUse::UnorderedAccess);
    if (!createRawUav(output.smokeTiles) ||
        !createStructuredSrv(output.smokeTiles, 4, static_cast<uint32_t>(words))) {
        destroyBuffer(output.smokeTiles);
        return;
    }
    output.smokeTileColumns = static_cast<int32_t>(columns);
    output.smokeTileRows = static_cast<int32_t>(rows);
    output.smokeTileChunks = chunks;
}

uint64_t Renderer::expectedPuffs() const {
    uint64_t simulated = 0;
    if (readbackFrames > 0) {
        simulated = std::max(counterWords[kCounterSmokeAliveA], counterWords[kCounterSmokeAliveB]);
    }
    return simulated + cpuSmokeCount;
}

bool Renderer::splatsSmoke(const RenderOutput& output) const {
    return output.smokeTiles.resource != VK_NULL_HANDLE && expectedPuffs() >= splatFromPuffs;
}

uint32_t Renderer::smokeChunks(const RenderOutput& output) const {
    // Any number works: the chunks' size follows the records there are.
    const uint64_t wanted = (expectedPuffs() + kPuffsPerChunk - 1) / kPuffsPerChunk;
    return static_cast<uint32_t>(std::clamp<uint64_t>(wanted, 1, output.smokeTileChunks));
}

void Renderer::prepareSmoke(RenderOutput& output, const UploadAllocation& smokeView,
                            const OutputParams& params, bool splat) {
    GpuBuffer* b = particleBuffers;
    GpuBuffer& prepared = b[kPreparedPuffs];
    GpuBuffer& arguments = b[kPreparedPuffArguments];
    const uint32_t chunks = splat ? smokeChunks(output) : 1;
    const ParticleBuffer smokeList = aliveIndex == 0 ? kSmokeAliveA : kSmokeAliveB; // the list written last

    // The vertex count and the table's counts start from zero for every output.
    transition(arguments, GpuState::CopyDest);
    if (splat) {
        transition(output.smokeTiles, GpuState::CopyDest);
    }
    flushBarriers();
    device.fn->vkCmdFillBuffer(commandList, arguments.resource, 0, 4, 0);
    if (splat) {
        device.fn->vkCmdFillBuffer(commandList, output.smokeTiles.resource, 0,
                                   smokeTableCounts(output, chunks) * 4, 0);
        transition(output.smokeTiles, GpuState::UnorderedAccess);
    }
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
        pass.i0[3] = static_cast<int32_t>(cpuSmokeCount);
        pass.i1[0] = static_cast<int32_t>(kSimulatedPuffCount);
        pass.i1[1] = afterSimulated ? 1 : 0;
        // Without tiles every puff is left to the drawing.
        pass.i1[2] = splat ? output.smokeTileColumns : 0;
        pass.i1[3] = splat ? output.smokeTileRows : 0;
        pass.f0[0] = params.smoke;
        pass.f1[0] = static_cast<float>(chunks); // a small whole number

        setConstants(BindPoint::Compute, 2, passConstants(pass));
    };
    const uint32_t targets[] = {prepared.uavSlot, arguments.uavSlot,
                                splat ? output.smokeTiles.uavSlot : kNoSlot};
    const uint32_t bloom = output.bloomUp[2].srvSlot;

    // The simulation's next dispatch covers exactly the living puffs, 256 a group.
    passFor(kSimulatedPuffCount, false);
    const uint32_t gpuSmoke[] = {
        b[kSmokeRecords].srvSlot,      b[smokeList].srvSlot,         kNoSlot, bloom, kNoSlot,
        b[kIndirectArguments].srvSlot, b[kIndirectArguments].srvSlot};
    bindTables(BindPoint::Compute, gpuSmoke, targets);
    dispatchIndirect(program, b[kIndirectArguments], kArgSmokeSimulate);
    if (cpuSmokeCount > 0) {
        uavBarrier();
        passFor(kDrawArgumentStride + kDrawInstanceCountOffset, true); // after the simulated puffs
        const uint32_t cpuSmoke[] = {
            b[kCpuSmokeRecords].srvSlot,  b[kIdentityIndices].srvSlot,  kNoSlot, bloom, kNoSlot,
            b[kCpuDrawArguments].srvSlot, b[kIndirectArguments].srvSlot};
        bindTables(BindPoint::Compute, cpuSmoke, targets);
        dispatchIfNonzero(program, (cpuSmokeCount + kPuffGroupSize - 1) / kPuffGroupSize);
    }
    transition(prepared, GpuState::NonPixelShaderResource);
    transition(arguments, GpuState::IndirectArgument | GpuState::NonPixelShaderResource);
}

void Renderer::splatSmoke(RenderOutput& output, const UploadAllocation& smokeView) {
    GpuBuffer* b = particleBuffers;
    GpuBuffer& tiles = output.smokeTiles;
    GpuBuffer& entries = b[kPuffTileEntries];
    GpuBuffer& large = b[kLargePuffArguments];
    const uint32_t chunks = smokeChunks(output); // as the preparation counted them
    setConstants(BindPoint::Compute, 1, smokeView);

    // The counts' prefix sum: the spark splat's.
    PassConstants scan;
    scan.i0[2] = static_cast<int32_t>(smokeTableCounts(output, chunks));
    setConstants(BindPoint::Compute, 2, passConstants(scan));
    uavBarrier();
    const uint32_t scanTargets[] = {tiles.uavSlot};
    bindTables(BindPoint::Compute, {}, scanTargets);
    dispatchIfNonzero(pipelines[kPipelineSparkTileScan], kScanGroups);

    PassConstants pass;
    pass.i0[0] = output.smokeTileColumns;
    pass.i0[1] = output.smokeTileRows;
    pass.i0[2] = static_cast<int32_t>(chunks);
    pass.i0[3] = halfFloatBlendTruncates ? 1 : 0;
    const uint32_t tilesPerBand = (smokeTileCount(output) + kSplatBands - 1) / kSplatBands;
    pass.i1[0] = static_cast<int32_t>(tilesPerBand);
    setConstants(BindPoint::Compute, 2, passConstants(pass));
    uavBarrier();
    transition(entries, GpuState::UnorderedAccess);
    transition(large, GpuState::UnorderedAccess);
    const uint32_t records[] = {b[kPreparedPuffs].srvSlot, kNoSlot, kNoSlot,
                                b[kPreparedPuffArguments].srvSlot};
    const uint32_t scatterTargets[] = {tiles.uavSlot, large.uavSlot, kNoSlot, entries.uavSlot};
    bindTables(BindPoint::Compute, records, scatterTargets);
    dispatch2d(pipelines[kPipelineSmokeScatter], chunks, 1);

    transition(tiles, GpuState::NonPixelShaderResource);
    transition(entries, GpuState::NonPixelShaderResource);
    transition(large, GpuState::IndirectArgument);
    transition(output.smokeTarget, GpuState::UnorderedAccess);
    const uint32_t splatSources[] = {b[kPreparedPuffs].srvSlot, entries.srvSlot, tiles.srvSlot, kNoSlot,
                                     noiseTexture.srvSlot};
    const uint32_t splatTargets[] = {kNoSlot, kNoSlot, kNoSlot, kNoSlot, output.smokeTarget.uavSlot};
    bindTables(BindPoint::Compute, splatSources, splatTargets);
    dispatch2d(pipelines[kPipelineSmokeSplat], kSplatBands, tilesPerBand);
}

void Renderer::drawLargePuffs(const UploadAllocation& smokeView, bool splat) {
    GpuBuffer* b = particleBuffers;
    setConstants(BindPoint::Graphics, 1, smokeView);
    // Without the splat every record is drawn, in its order.
    const uint32_t list = splat ? b[kPuffTileEntries].srvSlot : b[kIdentityIndices].srvSlot;
    GpuBuffer& arguments = splat ? b[kLargePuffArguments] : b[kPreparedPuffArguments];
    const uint32_t sources[] = {b[kPreparedPuffs].srvSlot, list, kNoSlot, kNoSlot, noiseTexture.srvSlot};
    bindTables(BindPoint::Graphics, sources, {});
    useGraphics(pipelines[kPipelineSmoke]);
    drawFn.drawIndirect(commandList, arguments.resource, 0, 1, kDrawArgumentStride);
}

} // namespace vl
