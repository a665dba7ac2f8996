// The tiles of the spark splat: squares of kSparkTileSize pixels over the
// scene target, in rows, and the tiles a prepared spark's quad may cover.
#ifndef VL_SPARK_TILES_HLSLI
#define VL_SPARK_TILES_HLSLI

static const uint kSparkTileSize = 4u;
// A spark the splat takes covers at most this many tiles; larger ones are drawn.
static const uint kMostSplatTiles = 9u;

struct TileRange {
    int2 first;
    int2 last; // inclusive; empty when any last < first
};

// The tiles holding the pixel centres that the spark's quad may cover on a
// target of `size` pixels: its bounding box, widened a little so that
// rounding never leaves one out.
TileRange tilesOf(PreparedSpark s, float2 size) {
    float2 w = float2(s.directionX, s.directionY);
    float halfLength = 0.5 * s.length;
    float2 centre = float2(s.tailX, s.tailY) + w * halfLength;
    float2 reach = abs(w) * (halfLength + s.halfWidth) + abs(w.yx) * s.halfWidth + 0.01;
    // Pixel x has its centre at x + 0.5: the first and last pixels the box reaches.
    float2 low = ceil(centre - reach - 0.5);
    float2 high = floor(centre + reach - 0.5);
    TileRange r;
    r.first = int2(max(low, float2(0.0, 0.0))) / int(kSparkTileSize);
    r.last = int2(min(high, size - 1.0)) / int(kSparkTileSize);
    if (any(high < float2(0.0, 0.0)) || any(low > size - 1.0)) {
        r.last = r.first - 1;
    }
    return r;
}

uint tilesIn(TileRange r) {
    int2 span = max(r.last - r.first + 1, int2(0, 0));
    return uint(span.x * span.y);
}

#endif
