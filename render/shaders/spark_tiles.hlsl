// The small prepared sparks added into the scene target by tiles instead of
// through the rasterizer: the tile counts of CSPrepareSparks are laid out as
// lists by a prefix sum, each small spark is listed in the tiles its quad
// covers, and one group per tile adds up the sparks of its list for each of
// its pixels. A pixel gets exactly what the spark's quad would give it: the
// Gaussian of its distance from the streak, where its centre lies inside
// the quad.
#include "drawing.hlsli"
#include "spark_tiles.hlsli"

StructuredBuffer<PreparedSpark> prepared : register(t0);
StructuredBuffer<uint> tileEntries : register(t1); // the lists, as the splat reads them
ByteAddressBuffer tileTable : register(t2);        // `tiles`, as the splat reads it
ByteAddressBuffer preparedArguments : register(t3);
RWByteAddressBuffer tiles : register(u0);        // counts of the g_passI0.z tiles, then their list offsets
RWStructuredBuffer<uint> entries : register(u3); // the lists
RWTexture2D<float4> scene : register(u4);

#include "spark_arguments.hlsli"

uint tileColumns() { return uint(g_passI0.x); }
uint tileCount() { return uint(g_passI0.z); }
bool sumsTruncate() { return g_passI0.w != 0; }

groupshared uint s_chunkSums[256];

// Exclusive prefix sum of the counts into the offsets; the counts start
// again from zero for the scatter that fills the lists.
[numthreads(256, 1, 1)]
void CSScanSparkTiles(uint local : SV_GroupIndex) {
    uint n = tileCount();
    uint chunk = (n + 255u) / 256u;
    uint first = min(local * chunk, n);
    uint last = min(first + chunk, n);
    uint sum = 0;
    for (uint i = first; i < last; ++i) {
        sum += tiles.Load(i * 4u);
    }
    s_chunkSums[local] = sum;
    GroupMemoryBarrierWithGroupSync();
    if (local == 0u) {
        uint running = 0;
        for (uint c = 0; c < 256u; ++c) {
            uint value = s_chunkSums[c];
            s_chunkSums[c] = running;
            running += value;
        }
    }
    GroupMemoryBarrierWithGroupSync();
    uint offset = s_chunkSums[local];
    for (uint j = first; j < last; ++j) {
        uint count = tiles.Load(j * 4u);
        tiles.Store((n + j) * 4u, offset);
        tiles.Store(j * 4u, 0u);
        offset += count;
    }
}

// Lists each small spark in its tiles.
[numthreads(256, 1, 1)]
void CSScatterSparks(uint3 id : SV_DispatchThreadID) {
    if (id.x >= preparedArguments.Load(kArgRecords)) {
        return;
    }
    PreparedSpark s = prepared[id.x];
    if (!(s.halfWidth > 0.0)) {
        return; // culled
    }
    TileRange r = tilesOf(s, viewSize());
    if (tilesIn(r) > kMostSplatTiles) {
        return;
    }
    uint n = tileCount();
    for (int y = r.first.y; y <= r.last.y; ++y) {
        for (int x = r.first.x; x <= r.last.x; ++x) {
            uint tile = uint(y) * tileColumns() + uint(x);
            uint position = 0;
            tiles.InterlockedAdd(tile * 4u, 1u, position);
            entries[tiles.Load((n + tile) * 4u) + position] = id.x;
        }
    }
}

// What a prepared spark adds to the pixel whose centre is `p`: its quad
// covers the points within half-width of the streak's rectangle.
float3 sparkAt(PreparedSpark s, float2 p) {
    float2 w = float2(s.directionX, s.directionY);
    float2 rel = p - float2(s.tailX, s.tailY);
    float along = dot(rel, w);
    float across = dot(rel, float2(-w.y, w.x));
    float m = s.halfWidth;
    if (along < -m || along > s.length + m || abs(across) > m) {
        return float3(0.0, 0.0, 0.0);
    }
    float beyond = along - clamp(along, 0.0, s.length);
    return float3(s.r, s.g, s.b) * exp(-s.falloff * (beyond * beyond + across * across));
}

#if VL_WAVE
// Lane `k`'s spark, for every lane of the wave.
PreparedSpark sharedSpark(PreparedSpark s, uint k) {
    PreparedSpark o;
    o.tailX = WaveReadLaneAt(s.tailX, k);
    o.tailY = WaveReadLaneAt(s.tailY, k);
    o.directionX = WaveReadLaneAt(s.directionX, k);
    o.directionY = WaveReadLaneAt(s.directionY, k);
    o.length = WaveReadLaneAt(s.length, k);
    o.halfWidth = WaveReadLaneAt(s.halfWidth, k);
    o.falloff = WaveReadLaneAt(s.falloff, k);
    o.r = WaveReadLaneAt(s.r, k);
    o.g = WaveReadLaneAt(s.g, k);
    o.b = WaveReadLaneAt(s.b, k);
    return o;
}
#endif

float3 blended(float3 sum, float3 light) {
    return blendedHalf(sum, light, sumsTruncate());
}

// The sum of the sparks listed for a tile at one of its pixels, added up as
// the drawing would blend them into the half-float scene.
float3 tileSum(uint first, uint count, float2 p) {
    float3 sum = float3(0.0, 0.0, 0.0);
#if VL_WAVE
    // Each lane reads one spark of a batch and the wave shares them: the
    // sparks of a tile are the same for all its pixels. A group smaller than
    // a wave leaves lanes unused; the ones in use follow each other.
    uint lanes = WaveActiveCountBits(true);
    uint firstLane = WaveReadLaneFirst(WaveGetLaneIndex());
    uint rank = WavePrefixCountBits(true);
    for (uint batch = 0; batch < count; batch += lanes) {
        PreparedSpark mine = (PreparedSpark)0;
        if (batch + rank < count) {
            mine = prepared[tileEntries[first + batch + rank]];
        }
        uint inBatch = min(lanes, count - batch);
        for (uint k = 0; k < inBatch; ++k) {
            sum = blended(sum, sparkAt(sharedSpark(mine, firstLane + k), p));
        }
    }
#else
    for (uint i = 0; i < count; ++i) {
        sum = blended(sum, sparkAt(prepared[tileEntries[first + i]], p));
    }
#endif
    return sum;
}

// One group per tile writes every pixel of it, so no clear is needed. The
// group is a row of threads: the software device forms its waves along x.
// The software device gives each of its threads a fixed share of a
// dispatch's groups, in order, and waits for the slowest; the sparks crowd
// into a few places of the picture, so the groups are dealt out over the
// tiles: group (x, y) takes tile x * g_passI1.x + y, the tiles being cut
// into bands of g_passI1.x, one band for each x, so that every thread's share
// holds a part of every band.
[numthreads(16, 1, 1)]
void CSSplatSparks(uint3 group : SV_GroupID, uint local : SV_GroupIndex) {
    uint tile = bandedTile(group, uint(g_passI1.x));
    if (tile >= tileCount()) {
        return; // the bands' last places stay empty
    }
    uint count = tileTable.Load(tile * 4u);
    uint first = tileTable.Load((tileCount() + tile) * 4u);
    uint2 pixel = tilePixel(tile, tileColumns(), kSparkTileSize, local);
    float2 p = float2(pixel) + 0.5;
    float3 sum = tileSum(first, count, p);
    float2 size = viewSize();
    if (p.x < size.x && p.y < size.y) {
        scene[pixel] = float4(sum, 0.0);
    }
}
