// The GPU particle system: its buffers, the simulation passes of one frame,
// and the copies of processor-simulated particles for drawing. Slots live on
// the GPU in free lists and alive lists; the CPU learns only the counts, from
// the counter block copied to the slot's readback every frame.

#include "render/renderer.h"

#include "gpu/states.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace vl {
namespace {

// Builds the particle buffers and records one frame of particle work into the command list.
// createParticleBuffers makes buffers and views and sets needsParticleInit; simulate then runs the
// spark passes and after them the smoke passes, linked through the counter block, the request
// buffers and the indirect arguments. aliveIndex says which of the two alive lists of each kind
// the next simulate reads. uploadCpuParticles fills separate record and draw buffers and leaves
// the simulated ones alone. Both take staging memory from the upload ring and must cope with a
// refusal.
struct BufferPlan {
    uint64_t size;
    BufferUse use;
};

} // namespace

// Limits the processor's particles to the buffer capacities, and the sparks also to what the ring
// can still stage. With a capacity of 1000 and room for 700 records, 5000 sparks become 700. Smoke
// is held to its capacity alone.
CpuParticleCounts cpuParticleCounts(uint64_t sparkCount, uint64_t smokeCount, uint32_t sparkCapacity,
                                    uint32_t smokeCapacity, uint64_t ringOffset, uint64_t ringSize) {
    // The comparison comes before the subtraction because the values are unsigned: with less than
    // the reserve left, the difference would wrap to a huge number.
    const uint64_t room =
        ringOffset + kRingReserveForDrawing < ringSize ? ringSize - ringOffset - kRingReserveForDrawing : 0;
    CpuParticleCounts counts;
    counts.sparks =
        static_cast<uint32_t>(std::min<uint64_t>({sparkCount, sparkCapacity, room / kParticleRecordBytes}));
    counts.smoke = static_cast<uint32_t>(std::min<uint64_t>(smokeCount, smokeCapacity));
    return counts;
}

bool Renderer::createParticleBuffers() {
    const uint64_t n = desc.sparkCapacity;
    const uint64_t m = desc.smokeCapacity;
    const uint64_t r = desc.sparkRequestCapacity;
    const uint64_t s = desc.smokeRequestCapacity;
    const uint64_t identityCount = std::max(n, m);
    // Row i becomes particleBuffers[i], so the rows must keep the order of the buffer index
    // constants such as kSparkRecords. A misplaced row still compiles but gives a buffer the wrong
    // size or use.
    const BufferPlan plans[kParticleBufferCount] = {
        {n * kParticleRecordBytes, BufferUse::UnorderedAccess},
        {n * 4, BufferUse::UnorderedAccess},
        {n * 4, BufferUse::UnorderedAccess},
        {n * 4, BufferUse::UnorderedAccess},
        {kCounterBlockBytes, BufferUse::UnorderedAccess},
        {r * kParticleRecordBytes, BufferUse::UnorderedAccess},
        {s * kParticleRecordBytes, BufferUse::UnorderedAccess},
        {kIndirectArgumentBytes, BufferUse::UnorderedAccess},
        {uint64_t{kBurstTableEntries} * kBurstRecordBytes, BufferUse::ShaderRead},
        {m * kParticleRecordBytes, BufferUse::UnorderedAccess},
        {m * 4, BufferUse::UnorderedAccess},
        {m * 4, BufferUse::UnorderedAccess},
        {m * 4, BufferUse::UnorderedAccess},
        {kExposureStateBytes, BufferUse::UnorderedAccess},
        {n * kParticleRecordBytes, BufferUse::ShaderRead},
        {m * kParticleRecordBytes, BufferUse::ShaderRead},
        {identityCount * 4, BufferUse::ShaderRead},
        {kCpuDrawArgumentBytes, BufferUse::ShaderRead},
        {n * kPreparedSparkBytes, BufferUse::UnorderedAccess},
        {kPreparedSparkArgumentBytes, BufferUse::UnorderedAccess},
        {n * 4, BufferUse::UnorderedAccess},
        {kLargeSparkArgumentBytes, BufferUse::UnorderedAccess},
        {n * kMostSplatTilesPerSpark * 4, BufferUse::UnorderedAccess},
        {m * kPreparedPuffBytes, BufferUse::UnorderedAccess},
        {kPreparedPuffArgumentBytes, BufferUse::UnorderedAccess},
        {m * kMostSplatTilesPerPuff * 4, BufferUse::UnorderedAccess},
        {kLargePuffArgumentBytes, BufferUse::UnorderedAccess},
    };
    bool allCreated = true;
    for (int i = 0; i < kParticleBufferCount; ++i) {
        particleBuffers[i] = createBuffer(plans[i].size, plans[i].use);
        allCreated = allCreated && particleBuffers[i].resource != VK_NULL_HANDLE;
    }
    if (!allCreated) {
        return false;
    }
    const auto n32 = static_cast<uint32_t>(n);
    const auto m32 = static_cast<uint32_t>(m);
    GpuBuffer* b = particleBuffers;
    // The && chains stop at the first view that fails. Element counts must match the sizes planned
    // above, n records giving n elements.
    bool views = createStructuredUav(b[kSparkRecords], kParticleRecordBytes, n32) &&
                 createStructuredSrv(b[kSparkRecords], kParticleRecordBytes, n32);
    for (int list : {kSparkAliveA, kSparkAliveB}) {
        views = views && createStructuredUav(b[list], 4, n32) && createStructuredSrv(b[list], 4, n32);
    }
    views = views && createStructuredUav(b[kSparkFreeList], 4, n32) && createRawUav(b[kCounterBlock]) &&
            createStructuredUav(b[kSparkRequestBuffer], kParticleRecordBytes, static_cast<uint32_t>(r)) &&
            createStructuredUav(b[kSmokeRequestBuffer], kParticleRecordBytes, static_cast<uint32_t>(s)) &&
            createRawUav(b[kIndirectArguments]) &&
            createStructuredSrv(b[kBurstTable], kBurstRecordBytes, kBurstTableEntries) &&
            createStructuredUav(b[kSmokeRecords], kParticleRecordBytes, m32) &&
            createStructuredSrv(b[kSmokeRecords], kParticleRecordBytes, m32);
    for (int list : {kSmokeAliveA, kSmokeAliveB}) {
        views = views && createStructuredUav(b[list], 4, m32) && createStructuredSrv(b[list], 4, m32);
    }
    views = views && createStructuredUav(b[kSmokeFreeList], 4, m32) &&
            createStructuredUav(b[kExposureState], 4, 16) && createStructuredSrv(b[kExposureState], 4, 16) &&
            createStructuredSrv(b[kCpuSparkRecords], kParticleRecordBytes, n32) &&
            createStructuredSrv(b[kCpuSmokeRecords], kParticleRecordBytes, m32) &&
            createStructuredSrv(b[kIdentityIndices], 4, static_cast<uint32_t>(identityCount)) &&
            createPreparedSparkViews();
    if (!views) {
        return false;
    }
    std::vector<uint32_t> identity(identityCount);
    std::iota(identity.begin(), identity.end(), 0u);
    // Every output starts the counts from zero; the other words stay.
    const uint32_t preparedArguments[4] = {0, 0, 1, 1};
    // In the layout of a Vulkan indirect draw this is 0 vertices and 1 instance, so nothing is
    // drawn until a pass has written a vertex count.
    const uint32_t preparedDraw[4] = {0, 1, 0, 0};
    if (!uploadBufferNow(b[kIdentityIndices], identity.data(), identity.size() * 4) ||
        !uploadBufferNow(b[kPreparedSparkArguments], preparedArguments, sizeof preparedArguments) ||
        !uploadBufferNow(b[kLargeSparkArguments], preparedDraw, sizeof preparedDraw) ||
        !uploadBufferNow(b[kPreparedPuffArguments], preparedDraw, sizeof preparedDraw) ||
        !uploadBufferNow(b[kLargePuffArguments], preparedDraw, sizeof preparedDraw)) {
        return false;
    }
    // The free lists and counters have no contents yet, so the next simulate that gets its
    // constants runs the init passes first. It then reads list A and writes list B.
    needsParticleInit = true;
    aliveIndex = 0;
    return true;
}

// Makes the views for the preparation passes, those of the smoke puffs as well as the sparks. The
// buffers must exist already; the first failing view ends the chain.
bool Renderer::createPreparedSparkViews() {
    GpuBuffer* b = particleBuffers;
    const uint32_t drawWords = static_cast<uint32_t>(kIndirectArgumentBytes / 4);
    // The preparations read the particle counts from both draw-argument buffers.
    const uint32_t n = desc.sparkCapacity;
    // A tile list has room for each particle at its largest number of tiles, so 1000 sparks need
    // 1000 * kMostSplatTilesPerSpark entries, the same product as in the buffer's size.
    return createStructuredUav(b[kPreparedSparks], kPreparedSparkBytes, n) &&
           createStructuredSrv(b[kPreparedSparks], kPreparedSparkBytes, n) &&
           createRawUav(b[kPreparedSparkArguments]) &&
           createStructuredSrv(b[kPreparedSparkArguments], 4, 4) &&
           createStructuredUav(b[kLargeSparks], 4, n) && createStructuredSrv(b[kLargeSparks], 4, n) &&
           createRawUav(b[kLargeSparkArguments]) &&
           createStructuredUav(b[kSparkTileEntries], 4, n * kMostSplatTilesPerSpark) &&
           createStructuredSrv(b[kSparkTileEntries], 4, n * kMostSplatTilesPerSpark) &&
           createStructuredUav(b[kPreparedPuffs], kPreparedPuffBytes, desc.smokeCapacity) &&
           createStructuredSrv(b[kPreparedPuffs], kPreparedPuffBytes, desc.smokeCapacity) &&
           createRawUav(b[kPreparedPuffArguments]) && createStructuredSrv(b[kPreparedPuffArguments], 4, 4) &&
           createStructuredUav(b[kPuffTileEntries], 4, desc.smokeCapacity * kMostSplatTilesPerPuff) &&
           createStructuredSrv(b[kPuffTileEntries], 4, desc.smokeCapacity * kMostSplatTilesPerPuff) &&
           createRawUav(b[kLargePuffArguments]) && createStructuredSrv(b[kIndirectArguments], 4, drawWords) &&
           createStructuredSrv(b[kCpuDrawArguments], 4, static_cast<uint32_t>(kCpuDrawArgumentBytes / 4));
}

// Runs a compute program whose three group counts lie in a GPU buffer at `offset`. The caller must
// have bound the tables and moved `arguments` to IndirectArgument; pending barriers are flushed
// just ahead of the dispatch, so that it sees the counts an earlier pass wrote.
void Renderer::dispatchIndirect(const GpuProgram& program, GpuBuffer& arguments, uint64_t offset) {
    device.fn->vkCmdBindPipeline(commandList, VK_PIPELINE_BIND_POINT_COMPUTE, program.pipeline);
    pushBoundViews(program, BindPoint::Compute);
    flushBarriers();
    device.fn->vkCmdDispatchIndirect(commandList, arguments.resource, offset);
}

// Stages the emission records, completes the constants, copies burst updates, runs the passes and
// swaps the alive lists. The emission counts in `constants` can end as 0 although `work` has
// requests, namely when the ring refuses the records.
void Renderer::simulate(const EmissionLists& work, SimConstants& constants) {
    GpuBuffer* b = particleBuffers;
    const uint32_t a = aliveIndex;
    const auto sparkRequests = static_cast<uint32_t>(work.sparkRequests.size());
    const auto smokeRequests = static_cast<uint32_t>(work.smokeRequests.size());
    constants.sparkCapacity = desc.sparkCapacity;
    constants.smokeCapacity = desc.smokeCapacity;
    constants.sparkRequestCount = sparkRequests;
    constants.sparkEmitThreads = work.frameEmitters;
    // The older value must move before it is overwritten. The history keeps the emission asked
    // for, even if the records are refused below.
    recentSparkEmission[1] = recentSparkEmission[0];
    recentSparkEmission[0] = work.frameEmitters;
    constants.smokeRequestCount = smokeRequests;
    constants.smokeEmitThreads = work.frameSmoke;
    constants.sparkRequestCapacity = desc.sparkRequestCapacity;
    constants.smokeRequestCapacity = desc.smokeRequestCapacity;
    // A counter belongs to a list, not to a role: spark lists A and B count in 0 and 1, smoke
    // lists A and B in 5 and 6. With a = 0 the four values are 0, 1, 5, 6; with a = 1 they are 1,
    // 0, 6, 5.
    constants.sparkInCounter = a;
    constants.sparkOutCounter = 1 - a;
    constants.smokeInCounter = 5 + a;
    constants.smokeOutCounter = 6 - a;

    // The emission records of this frame, as views on the ring.
    uint32_t emitterSrv = nullSrvSlot;
    if (sparkRequests > 0) {
        const UploadAllocation records =
            allocUpload(uint64_t{sparkRequests} * kEmitterRecordBytes, kEmitterRecordBytes);
        if (records.valid()) {
            std::memcpy(records.cpu, work.sparkRequests.data(), records.size);
            emitterSrv = transientSrv(records, kEmitterRecordBytes, sparkRequests);
        }
    }
    uint32_t smokeEmitterSrv = nullSrvSlot;
    if (smokeRequests > 0) {
        const UploadAllocation records =
            allocUpload(uint64_t{smokeRequests} * kSmokeEmitterRecordBytes, kSmokeEmitterRecordBytes);
        if (records.valid()) {
            std::memcpy(records.cpu, work.smokeRequests.data(), records.size);
            smokeEmitterSrv = transientSrv(records, kSmokeEmitterRecordBytes, smokeRequests);
        }
    }
    // A refused ring allocation leaves the records unread: without them no
    // emission thread may run.
    if (emitterSrv == nullSrvSlot) {
        // A frame without requests comes through here too, so the emission pass, which tests
        // sparkEmitThreads below, is skipped whatever frameEmitters says.
        constants.sparkRequestCount = 0;
        constants.sparkEmitThreads = 0;
    }
    if (smokeEmitterSrv == nullSrvSlot) {
        constants.smokeRequestCount = 0;
        constants.smokeEmitThreads = 0;
    }

    // The upload has to follow the zeroing above, so that the shaders and the processor's tests of
    // the emit thread counts agree.
    simConstantsAddress = uploadConstants(&constants, sizeof constants);
    setConstants(BindPoint::Compute, 0, simConstantsAddress);
    setConstants(BindPoint::Graphics, 0, simConstantsAddress);

    // Burst-table updates, one small copy per record.
    if (!work.uploads.empty()) {
        transition(b[kBurstTable], GpuState::CopyDest);
        flushBarriers();
        const UploadAllocation staged = allocUpload(work.uploads.size() * kBurstRecordBytes, 16);
        // One staging block holds the updates back to back, and each gets its own copy because
        // their slots may lie apart. If the ring refuses the block, the table keeps its old
        // entries.
        for (size_t i = 0; staged.valid() && i < work.uploads.size(); ++i) {
            const EmitterUpload& update = work.uploads[i];
            std::memcpy(static_cast<uint8_t*>(staged.cpu) + i * kBurstRecordBytes, &update.burst,
                        kBurstRecordBytes);
            // The slot is kept inside the table whatever the record says.
            const VkBufferCopy region{staged.offset + i * kBurstRecordBytes,
                                      uint64_t{update.slot % kBurstTableEntries} * kBurstRecordBytes,
                                      kBurstRecordBytes};
            device.fn->vkCmdCopyBuffer(commandList, staged.buffer, b[kBurstTable].resource, 1, &region);
        }
    }
    transition(b[kBurstTable], GpuState::NonPixelShaderResource);
    if (!simConstantsAddress.valid()) {
        // Without its constants every pass would read zeros: capacities of 0
        // would empty the free lists for good. The frame skips the simulation.
        flushBarriers();
        // Timestamp 1 is written on this path as on the full one. aliveIndex and needsParticleInit
        // stay unchanged, so the next frame reads the same lists and still does a pending
        // initialisation.
        writeTimestamp(1);
        return;
    }

    const int sparkIn = a == 0 ? kSparkAliveA : kSparkAliveB;
    const int sparkOut = a == 0 ? kSparkAliveB : kSparkAliveA;
    const int smokeIn = a == 0 ? kSmokeAliveA : kSmokeAliveB;
    const int smokeOut = a == 0 ? kSmokeAliveB : kSmokeAliveA;
    for (int i : {static_cast<int>(kSparkRecords), sparkIn, sparkOut, static_cast<int>(kSparkFreeList),
                  static_cast<int>(kCounterBlock), static_cast<int>(kSparkRequestBuffer),
                  static_cast<int>(kSmokeRequestBuffer), static_cast<int>(kSmokeRecords), smokeIn, smokeOut,
                  static_cast<int>(kSmokeFreeList), static_cast<int>(kIndirectArguments)}) {
        transition(b[i], GpuState::UnorderedAccess);
    }

    // The place in a table is the shader register: the counter block stands at index 4 and is u4
    // in the pipelines' binding lists.
    const uint32_t sparkSrvs[] = {b[kBurstTable].srvSlot, emitterSrv};
    const uint32_t sparkUavs[] = {
        b[kSparkRecords].uavSlot,       b[sparkIn].uavSlot,           b[sparkOut].uavSlot,
        b[kSparkFreeList].uavSlot,      b[kCounterBlock].uavSlot,     b[kSparkRequestBuffer].uavSlot,
        b[kSmokeRequestBuffer].uavSlot, b[kIndirectArguments].uavSlot};
    // No smoke simulation pass uses t0 or u6; the null slots keep the entries after them at their
    // registers.
    const uint32_t smokeSrvs[] = {nullSrvSlot, smokeEmitterSrv};
    const uint32_t smokeUavs[] = {b[kSmokeRecords].uavSlot,
                                  b[smokeIn].uavSlot,
                                  b[smokeOut].uavSlot,
                                  b[kSmokeFreeList].uavSlot,
                                  b[kCounterBlock].uavSlot,
                                  b[kSmokeRequestBuffer].uavSlot,
                                  nullUavSlot,
                                  b[kIndirectArguments].uavSlot};
    auto bindSpark = [&] { bindTables(BindPoint::Compute, sparkSrvs, sparkUavs); };
    auto bindSmoke = [&] { bindTables(BindPoint::Compute, smokeSrvs, smokeUavs); };
    auto toArguments = [&] { transition(b[kIndirectArguments], GpuState::IndirectArgument); };
    auto toUnordered = [&] { transition(b[kIndirectArguments], GpuState::UnorderedAccess); };

    // The passes below depend on the free lists, counters and arguments set up here. One group is
    // started per 256 slots, rounded up: 1000 slots give 1255 / 256 = 4 groups.
    if (needsParticleInit) {
        bindSpark();
        dispatchIfNonzero(pipelines[kPipelineSparkInit], (desc.sparkCapacity + 255) / 256);
        uavBarrier();
        bindSmoke();
        dispatchIfNonzero(pipelines[kPipelineSmokeInit], (desc.smokeCapacity + 255) / 256);
        uavBarrier();
        needsParticleInit = false;
    }

    // This dispatch takes its group counts from what the last simulated frame or the init passes
    // left in the argument buffer, since nothing else has written there yet.
    bindSpark();
    toArguments();
    dispatchIndirect(pipelines[kPipelineSparkSimulate], b[kIndirectArguments], kArgSparkSimulate);
    uavBarrier();
    toUnordered();
    // Only counters and arguments are bound for this pass, so one group does. It must run before
    // the spawn pass, whose group counts it prepares.
    dispatchIfNonzero(pipelines[kPipelineSparkPrepRequests], 1);
    uavBarrier();
    // One group is started per 64 threads, rounded up: 130 threads give 193 / 64 = 3 groups.
    if (constants.sparkEmitThreads != 0) {
        dispatchIfNonzero(pipelines[kPipelineSparkEmit], (constants.sparkEmitThreads + 63) / 64);
        uavBarrier();
    }
    toArguments();
    dispatchIndirect(pipelines[kPipelineSparkSpawnRequests], b[kIndirectArguments], kArgSparkSpawn);
    uavBarrier();

    // Smoke follows the sparks because the spark simulation has the smoke request buffer at u6,
    // and the smoke spawn pass uses the same buffer at u5. The arguments are still in the
    // IndirectArgument state from the spark spawn pass.
    bindSmoke();
    dispatchIndirect(pipelines[kPipelineSmokeSimulate], b[kIndirectArguments], kArgSmokeSimulate);
    uavBarrier();
    toUnordered();
    dispatchIfNonzero(pipelines[kPipelineSmokePrepRequests], 1);
    uavBarrier();
    if (constants.smokeEmitThreads != 0) {
        dispatchIfNonzero(pipelines[kPipelineSmokeEmit], (constants.smokeEmitThreads + 63) / 64);
        uavBarrier();
    }
    toArguments();
    dispatchIndirect(pipelines[kPipelineSmokeSpawnRequests], b[kIndirectArguments], kArgSmokeSpawn);
    uavBarrier();

    toUnordered();
    bindSpark();
    // No barrier stands between the two finalize passes, so neither may depend on what the other
    // writes to the counters or arguments.
    dispatchIfNonzero(pipelines[kPipelineSparkFinalize], 1);
    bindSmoke();
    dispatchIfNonzero(pipelines[kPipelineSmokeFinalize], 1);
    uavBarrier();

    // The copy comes after the finalize passes and their barrier, so it carries the counts as this
    // frame leaves them.
    transition(b[kCounterBlock], GpuState::CopySource);
    flushBarriers();
    const VkBufferCopy counters{0, 0, kCounterBlockBytes};
    device.fn->vkCmdCopyBuffer(commandList, b[kCounterBlock].resource, counterReadback[frameSlot].resource, 1,
                               &counters);

    transition(b[kIndirectArguments], GpuState::IndirectArgument);
    // Of the alive lists only the outputs become readable; they name the particles that live on
    // after this frame.
    for (int i : {static_cast<int>(kSparkRecords), sparkOut, static_cast<int>(kSmokeRecords), smokeOut}) {
        transition(b[i], GpuState::NonPixelShaderResource);
    }
    transition(b[kCounterBlock], GpuState::UnorderedAccess);
    flushBarriers();
    writeTimestamp(1);
    // The swap happens only after a full run. With a = 0 list B was written, so aliveIndex becomes
    // 1 and the next simulate reads B.
    aliveIndex = 1 - a;
}

// Copies particles simulated on the processor and writes their two draw commands. A null pointer
// counts as no particles. cpuSparkCount and cpuSmokeCount end as the numbers really staged, which
// can be below those passed in.
void Renderer::uploadCpuParticles(const Particle* sparks, uint64_t sparkCount, const SmokeParticle* smoke,
                                  uint64_t smokeCount) {
    GpuBuffer* b = particleBuffers;
    const CpuParticleCounts counts =
        cpuParticleCounts(sparks != nullptr ? sparkCount : 0, smoke != nullptr ? smokeCount : 0,
                          desc.sparkCapacity, desc.smokeCapacity, ringOffset, ringSize);
    cpuSparkCount = counts.sparks;
    cpuSmokeCount = counts.smoke;
    transition(b[kCpuSparkRecords], GpuState::CopyDest);
    transition(b[kCpuSmokeRecords], GpuState::CopyDest);
    transition(b[kCpuDrawArguments], GpuState::CopyDest);
    flushBarriers();
    // `count` is a copy and `drawn` a reference to the same member, so a refused allocation sets
    // the member to 0 and no uncopied records are drawn.
    auto copyIn = [&](const void* records, uint32_t count, GpuBuffer& target, uint32_t& drawn) {
        if (count == 0) {
            return;
        }
        // The bytes go over unchanged, so Particle and SmokeParticle must each match a GPU record
        // of kParticleRecordBytes.
        const UploadAllocation staged = allocUpload(uint64_t{count} * kParticleRecordBytes, 16);
        if (!staged.valid()) {
            drawn = 0;
            return;
        }
        std::memcpy(staged.cpu, records, staged.size);
        const VkBufferCopy region{staged.offset, 0, staged.size};
        device.fn->vkCmdCopyBuffer(commandList, staged.buffer, target.resource, 1, &region);
    };
    copyIn(sparks, cpuSparkCount, b[kCpuSparkRecords], cpuSparkCount);
    copyIn(smoke, cpuSmokeCount, b[kCpuSmokeRecords], cpuSmokeCount);
    const UploadAllocation draws = allocUpload(32, 16);
    if (draws.valid()) {
        // Two indirect draws of 16 bytes, written after the copies so that they hold the corrected
        // counts: 4 vertices, one instance per particle. For 300 sparks and 20 puffs the words are
        // 4, 300, 0, 0, 4, 20, 0, 0.
        const uint32_t words[8] = {4, cpuSparkCount, 0, 0, 4, cpuSmokeCount, 0, 0};
        std::memcpy(draws.cpu, words, sizeof words);
        const VkBufferCopy region{draws.offset, 0, sizeof words};
        device.fn->vkCmdCopyBuffer(commandList, draws.buffer, b[kCpuDrawArguments].resource, 1, &region);
    }
    transition(b[kCpuSparkRecords], GpuState::NonPixelShaderResource);
    transition(b[kCpuSmokeRecords], GpuState::NonPixelShaderResource);
    transition(b[kCpuDrawArguments], GpuState::IndirectArgument);
    flushBarriers();
}

} // namespace vl
