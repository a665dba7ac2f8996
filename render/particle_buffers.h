#pragma once
// The 18 particle buffers of the renderer in creation order, and the words
// of the counter block and the indirect-argument buffer.

#include <cstdint>

namespace vl {

enum ParticleBuffer : int {
    kSparkRecords = 0,
    kSparkAliveA = 1,
    kSparkAliveB = 2,
    kSparkFreeList = 3,
    kCounterBlock = 4,
    kSparkRequestBuffer = 5,
    kSmokeRequestBuffer = 6,
    kIndirectArguments = 7,
    kBurstTable = 8,
    kSmokeRecords = 9,
    kSmokeAliveA = 10,
    kSmokeAliveB = 11,
    kSmokeFreeList = 12,
    kExposureState = 13,
    kCpuSparkRecords = 14,
    kCpuSmokeRecords = 15,
    kIdentityIndices = 16,
    kCpuDrawArguments = 17,
};
inline constexpr int kParticleBufferCount = 18;

inline constexpr uint32_t kParticleRecordBytes = 48;
inline constexpr uint32_t kBurstRecordBytes = 176;
inline constexpr uint32_t kBurstTableEntries = 65536;
inline constexpr uint32_t kEmitterRecordBytes = 96;
inline constexpr uint32_t kSmokeEmitterRecordBytes = 64;
inline constexpr uint64_t kCounterBlockBytes = 64;
inline constexpr uint64_t kIndirectArgumentBytes = 96;
inline constexpr uint64_t kExposureStateBytes = 64;
inline constexpr uint64_t kCpuDrawArgumentBytes = 256;
// The CPU sparks never take the last 8 MiB of the ring.
inline constexpr uint64_t kRingReserveForDrawing = 0x800000;

// Counter block, u32 words.
enum CounterWord : uint32_t {
    kCounterSparkAliveA = 0,
    kCounterSparkAliveB = 1,
    kCounterFreeSparks = 2,
    kCounterSparkRequests = 3,
    kCounterSparkDropped = 4,
    kCounterSmokeAliveA = 5,
    kCounterSmokeAliveB = 6,
    kCounterFreeSmoke = 7,
    kCounterSmokeRequests = 8,
    kCounterSmokeDropped = 9,
    kCounterSparkRequestsTaken = 10,
};

// Byte offsets in the indirect-argument buffer.
inline constexpr uint64_t kArgSparkSimulate = 0;
inline constexpr uint64_t kArgSparkSpawn = 12;
inline constexpr uint64_t kArgSparkDraw = 24;
inline constexpr uint64_t kArgSmokeSimulate = 40;
inline constexpr uint64_t kArgSmokeSpawn = 52;
inline constexpr uint64_t kArgSmokeDraw = 64;

// Counts of the processor particles that fit this frame: all sparks up to
// the capacity and up to what the ring holds beyond its reserve for drawing,
// all smoke up to its capacity.
struct CpuParticleCounts {
    uint32_t sparks = 0;
    uint32_t smoke = 0;
};
CpuParticleCounts cpuParticleCounts(uint64_t sparkCount, uint64_t smokeCount, uint32_t sparkCapacity,
                                    uint32_t smokeCapacity, uint64_t ringOffset, uint64_t ringSize);

} // namespace vl
