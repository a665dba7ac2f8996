// What the splats of sparks and smoke share: square tiles over a target, the
// tiles a box reaches, and sums rounded to half floats as the device's
// additive blending rounds them.
#ifndef VL_SPLAT_TILES_HLSLI
#define VL_SPLAT_TILES_HLSLI

struct TileRange {
    int2 first;
    int2 last; // inclusive; empty when any last < first
};

// The tiles of `tileSize` pixels holding the pixel centres within `reach`
// of `centre` on a target of `size` pixels, widened a little so that
// rounding never leaves one out.
TileRange tilesOfBox(float2 centre, float2 reach, float2 size, uint tileSize) {
    reach += 0.01;
    // Pixel x has its centre at x + 0.5: the first and last pixels the box reaches.
    float2 low = ceil(centre - reach - 0.5);
    float2 high = floor(centre + reach - 0.5);
    TileRange r;
    r.first = int2(max(low, float2(0.0, 0.0))) / int(tileSize);
    r.last = int2(min(high, size - 1.0)) / int(tileSize);
    if (any(high < float2(0.0, 0.0)) || any(low > size - 1.0)) {
        r.last = r.first - 1;
    }
    return r;
}

// The tile that a splat's group takes: group (x, y) takes tile
// x * `tilesPerBand` + y (see CSSplatSparks for why the groups are dealt out
// over the tiles in bands).
uint bandedTile(uint3 group, uint tilesPerBand) {
    return group.x * tilesPerBand + group.y;
}

// The pixel of `tile` (of a row of `columns` tiles) that thread `local` of
// its group writes: the group is a row of threads, as the software device
// forms its waves along x.
uint2 tilePixel(uint tile, uint columns, uint tileSize, uint local) {
    uint2 tileXY = uint2(tile % columns, tile / columns);
    return tileXY * tileSize + uint2(local % tileSize, local / tileSize);
}

uint tilesIn(TileRange r) {
    int2 span = max(r.last - r.first + 1, int2(0, 0));
    return uint(span.x * span.y);
}

// `sum` + `light` rounded to a half float as the device's blending rounds
// it: toward zero when `truncate`, else to nearest. The callers pass a pass
// constant; it is tested in a select, as a branch on it would make the
// software device compile the program for its value.
float3 blendedHalf(float3 sum, float3 light, bool truncate) {
    float3 exact = sum + light;
    float3 truncated = asfloat(asuint(exact) & 0xFFFFE000u); // the half float's ten mantissa bits
    return f16tof32(f32tof16(truncate ? truncated : exact));
}

float4 blendedHalf(float4 sum, float4 light, bool truncate) {
    float4 exact = sum + light;
    float4 truncated = asfloat(asuint(exact) & 0xFFFFE000u);
    return f16tof32(f32tof16(truncate ? truncated : exact));
}

#endif
