// The tiles of the smoke splat: squares of kSmokeTileSize pixels over the
// smoke target, in rows, and its table. The records are cut into a fixed
// number of chunks of consecutive records; the table counts, for every tile and chunk, the
// puffs of the chunk that the tile lists, at entry tile * chunks + chunk,
// with one more row after the tiles' for the large puffs, which are drawn.
// Laid out so, the offsets that a prefix sum gives the entries put every
// tile's list in the order of the records.
#ifndef VL_SMOKE_TILES_HLSLI
#define VL_SMOKE_TILES_HLSLI

#include "splat_tiles.hlsli"

static const uint kSmokeTileSize = 8u;
// A puff the splat takes covers at most this many tiles; larger ones are drawn.
static const uint kMostSplatTilesPerPuff = 36u;

TileRange tilesOfPuff(PreparedPuff p, float2 size) {
    return tilesOfBox(float2(p.centreX, p.centreY), float2(p.radius, p.radius), size, kSmokeTileSize);
}

// The records of a frame are cut into `chunks` chunks of this many.
uint recordsPerChunk(uint records, uint chunks) {
    return max((records + chunks - 1u) / chunks, 1u);
}

uint tableEntry(uint tile, uint chunk, uint chunks) {
    return tile * chunks + chunk;
}

#endif
