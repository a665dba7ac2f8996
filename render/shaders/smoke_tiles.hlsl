// The prepared puffs added into the smoke target by tiles instead of
// through the rasterizer, which gives each of the software device's large
// raster tiles to one thread while the puffs crowd where the fireworks
// burst. After the prefix sum of the table's counts (CSScanSparkTiles), one
// thread per chunk of records lists its puffs in order in the tiles they
// cover, and one group per tile adds up its list at each of its pixels as
// the blending would, in the order of the records, so that the same puffs
// always give the same picture. The large puffs are listed in order for
// their drawing, which follows.
#include "drawing.hlsli"
#include "smoke_shape.hlsli"
#include "smoke_tiles.hlsli"

StructuredBuffer<PreparedPuff> prepared : register(t0);
StructuredBuffer<uint> tileEntries : register(t1); // the lists, as the splat reads them
ByteAddressBuffer tileTable : register(t2);        // `tiles`, as the splat reads it
ByteAddressBuffer puffArguments : register(t3);    // word 0: six vertices per record
RWByteAddressBuffer tiles : register(u0);          // the table: counts, then their offsets
RWByteAddressBuffer largeArguments : register(u1); // the large puffs' draw
RWStructuredBuffer<uint> entries : register(u3);   // the lists
RWTexture2D<float4> smokeTarget : register(u4);

static const uint kVerticesPerPuff = 6u;

uint tileColumns() { return uint(g_passI0.x); }
uint tileCount() { return uint(g_passI0.x) * uint(g_passI0.y); }
uint chunks() { return uint(g_passI0.z); }
bool sumsTruncate() { return g_passI0.w != 0; }
// The counts, one for each tile and chunk and for the large puffs of each chunk.
uint tableSize() { return (tileCount() + 1u) * chunks(); }

// Appends record `position` to the part of `tile`'s list that `chunk` owns.
// Only this chunk's thread writes that part, so its count is no atomic.
void listIn(uint tile, uint chunk, uint position) {
    uint entry = tableEntry(tile, chunk, chunks());
    uint listed = tiles.Load(entry * 4u);
    tiles.Store(entry * 4u, listed + 1u);
    entries[tiles.Load((tableSize() + entry) * 4u) + listed] = position;
}

// One thread per chunk; the scan left the counts at zero.
[numthreads(1, 1, 1)]
void CSScatterPuffs(uint3 group : SV_GroupID) {
    uint chunk = group.x;
    uint records = puffArguments.Load(0) / kVerticesPerPuff;
    uint perChunk = recordsPerChunk(records, chunks());
    uint first = chunk * perChunk;
    uint last = min(first + perChunk, records);
    for (uint position = first; position < last; ++position) {
        PreparedPuff s = prepared[position];
        if (!(s.radius > 0.0)) {
            continue; // culled
        }
        // As CSPrepareSmoke counted it.
        TileRange r = tilesOfPuff(s, viewSize());
        if (tilesIn(r) > kMostSplatTilesPerPuff) {
            listIn(tileCount(), chunk, position);
            continue;
        }
        for (int y = r.first.y; y <= r.last.y; ++y) {
            for (int x = r.first.x; x <= r.last.x; ++x) {
                listIn(uint(y) * tileColumns() + uint(x), chunk, position);
            }
        }
    }
    if (chunk == chunks() - 1u) {
        // The large puffs' list runs from the row's first offset to the end
        // of this chunk's part of it.
        uint row = tableEntry(tileCount(), 0u, chunks());
        uint start = tiles.Load((tableSize() + row) * 4u);
        uint end = tiles.Load((tableSize() + row + chunk) * 4u) + tiles.Load((row + chunk) * 4u);
        largeArguments.Store4(0, uint4((end - start) * kVerticesPerPuff, 1u, start * kVerticesPerPuff, 0u));
    }
}

// `sum` with the puff `s` blended in at the pixel whose centre is `p`.
float4 withPuff(float4 sum, PreparedPuff s, float2 p) {
    float2 corner = (p - float2(s.centreX, s.centreY)) / s.radius;
    if (dot(corner, corner) < 1.0) {
        float alpha = puffAlpha(corner, float3(s.opacity, s.textureOffset, s.age), float2(s.turnCos, s.turnSin));
        sum = blendedHalf(sum, float4(float3(s.r, s.g, s.b) * alpha, alpha), sumsTruncate());
    }
    return sum;
}

#if VL_WAVE
// Lane `k`'s puff, for every lane of the wave.
PreparedPuff sharedPuff(PreparedPuff s, uint k) {
    PreparedPuff o;
    o.centreX = WaveReadLaneAt(s.centreX, k);
    o.centreY = WaveReadLaneAt(s.centreY, k);
    o.radius = WaveReadLaneAt(s.radius, k);
    o.r = WaveReadLaneAt(s.r, k);
    o.g = WaveReadLaneAt(s.g, k);
    o.b = WaveReadLaneAt(s.b, k);
    o.opacity = WaveReadLaneAt(s.opacity, k);
    o.textureOffset = WaveReadLaneAt(s.textureOffset, k);
    o.age = WaveReadLaneAt(s.age, k);
    o.turnCos = WaveReadLaneAt(s.turnCos, k);
    o.turnSin = WaveReadLaneAt(s.turnSin, k);
    return o;
}
#endif

// The puffs listed for a tile added up at the pixel whose centre is `p`, as
// the drawing would blend them into the half-float target.
float4 tileSum(uint first, uint end, float2 p) {
    float4 sum = float4(0.0, 0.0, 0.0, 0.0);
#if VL_WAVE
    // Each lane reads one puff of a batch and the wave shares them: the
    // puffs of a tile are the same for all its pixels.
    uint lanes = WaveActiveCountBits(true);
    uint firstLane = WaveReadLaneFirst(WaveGetLaneIndex());
    uint rank = WavePrefixCountBits(true);
    for (uint batch = first; batch < end; batch += lanes) {
        PreparedPuff mine = (PreparedPuff)0;
        if (batch + rank < end) {
            mine = prepared[tileEntries[batch + rank]];
        }
        uint inBatch = min(lanes, end - batch);
        for (uint k = 0; k < inBatch; ++k) {
            sum = withPuff(sum, sharedPuff(mine, firstLane + k), p);
        }
    }
#else
    for (uint i = first; i < end; ++i) {
        sum = withPuff(sum, prepared[tileEntries[i]], p);
    }
#endif
    return sum;
}

// One group per tile writes every pixel of it, so no clear is needed; the
// groups are dealt out over the tiles in bands of g_passI1.x as in
// CSSplatSparks.
[numthreads(64, 1, 1)]
void CSSplatPuffs(uint3 group : SV_GroupID, uint local : SV_GroupIndex) {
    uint tile = bandedTile(group, uint(g_passI1.x));
    if (tile >= tileCount()) {
        return; // the bands' last places stay empty
    }
    uint firstEntry = tableEntry(tile, 0u, chunks());
    uint lastEntry = tableEntry(tile, chunks() - 1u, chunks());
    uint first = tileTable.Load((tableSize() + firstEntry) * 4u);
    uint end = tileTable.Load((tableSize() + lastEntry) * 4u) + tileTable.Load(lastEntry * 4u);
    uint2 pixel = tilePixel(tile, tileColumns(), kSmokeTileSize, local);
    float2 p = float2(pixel) + 0.5;
    float4 sum = tileSum(first, end, p);
    float2 size = viewSize();
    if (p.x < size.x && p.y < size.y) {
        smokeTarget[pixel] = sum;
    }
}
