#pragma once
// The particle buffers of the renderer in creation order, and the words of
// the counter block and the indirect-argument buffers.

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
    // The visible sparks of the output being drawn, prepared for their
    // drawing: the records with their count and a dispatch over them, the
    // records left to the rasterizer with the arguments of their draw, and
    // the tile lists of the splat.
    kPreparedSparks = 18,
    kPreparedSparkArguments = 19,
    kLargeSparks = 20,
    kLargeSparkArguments = 21,
    kSparkTileEntries = 22,
    // The smoke puffs of the output being drawn, prepared for their drawing,
    // and the arguments of that drawing.
    kPreparedPuffs = 23,
    kPreparedPuffArguments = 24,
    // The smoke splat's tile lists, the large puffs' list among them, and
    // the arguments of the large puffs' draw.
    kPuffTileEntries = 25,
    kLargePuffArguments = 26,
};
inline constexpr int kParticleBufferCount = 27;

inline constexpr uint32_t kParticleRecordBytes = 48;
inline constexpr uint32_t kBurstRecordBytes = 176;
inline constexpr uint32_t kBurstTableEntries = 65536;
inline constexpr uint32_t kEmitterRecordBytes = 96;
inline constexpr uint32_t kSmokeEmitterRecordBytes = 64;
inline constexpr uint64_t kCounterBlockBytes = 64;
inline constexpr uint64_t kIndirectArgumentBytes = 96;
inline constexpr uint64_t kExposureStateBytes = 64;
inline constexpr uint64_t kCpuDrawArgumentBytes = 256;
inline constexpr uint32_t kPreparedSparkBytes = 40;
inline constexpr uint32_t kSparkTileSize = 4; // pixels; the splat's tiles are square
// The splats' groups are dealt out over this many bands of tiles (see
// spark_tiles.hlsl): enough that every thread of the software device gets a
// part of each band.
inline constexpr uint32_t kSplatBands = 256;
// A spark the splat takes covers at most this many tiles; larger ones are drawn.
inline constexpr uint32_t kMostSplatTilesPerSpark = 9;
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
// Where the instance count of a draw record lies within it.
inline constexpr uint64_t kDrawInstanceCountOffset = 4;

// The prepared sparks' arguments, by byte offset: the number of records,
// then a dispatch over them (x, 1, 1). The large sparks' arguments are one
// draw record: six vertices each, one instance.
inline constexpr uint64_t kArgPreparedRecords = 0;
inline constexpr uint64_t kArgPreparedDispatch = 4;
inline constexpr uint64_t kPreparedSparkArgumentBytes = 16;
inline constexpr uint64_t kLargeSparkArgumentBytes = 16;
inline constexpr uint32_t kPreparedPuffBytes = 44;
inline constexpr uint64_t kPreparedPuffArgumentBytes = 16; // six vertices a puff, one instance
inline constexpr uint64_t kLargePuffArgumentBytes = 16;    // the same, from the list's first entry
inline constexpr uint32_t kSmokeTileSize = 8;              // pixels; the smoke splat's tiles are square
// A puff the smoke splat takes covers at most this many tiles; larger ones are drawn.
inline constexpr uint32_t kMostSplatTilesPerPuff = 36;

// Counts of the processor particles that fit this frame: all sparks up to
// the capacity and up to what the ring holds beyond its reserve for drawing,
// all smoke up to its capacity.
// The tiles of `tileSize` pixels that cover `pixels`.
inline uint32_t tilesAcross(int32_t pixels, uint32_t tileSize) {
    return (static_cast<uint32_t>(pixels) + tileSize - 1) / tileSize;
}

struct CpuParticleCounts {
    uint32_t sparks = 0;
    uint32_t smoke = 0;
};
CpuParticleCounts cpuParticleCounts(uint64_t sparkCount, uint64_t smokeCount, uint32_t sparkCapacity,
                                    uint32_t smokeCapacity, uint64_t ringOffset, uint64_t ringSize);

} // namespace vl
