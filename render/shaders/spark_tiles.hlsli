// The tiles of the spark splat: squares of kSparkTileSize pixels over the
// scene target, in rows, and the tiles a prepared spark's quad may cover.
#ifndef VL_SPARK_TILES_HLSLI
#define VL_SPARK_TILES_HLSLI

#include "splat_tiles.hlsli"

static const uint kSparkTileSize = 4u;
// A spark the splat takes covers at most this many tiles; larger ones are drawn.
static const uint kMostSplatTiles = 9u;

// The tiles holding the pixel centres that the spark's quad may cover on a
// target of `size` pixels: its bounding box.
TileRange tilesOf(PreparedSpark s, float2 size) {
    float2 w = float2(s.directionX, s.directionY);
    float halfLength = 0.5 * s.length;
    float2 centre = float2(s.tailX, s.tailY) + w * halfLength;
    float2 reach = abs(w) * (halfLength + s.halfWidth) + abs(w.yx) * s.halfWidth;
    return tilesOfBox(centre, reach, size, kSparkTileSize);
}

#endif
