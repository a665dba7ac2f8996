// The per-spark work of the spark drawing, done once per spark and output
// instead of once per corner: light, distance, projection, streak and size,
// and the culling of sparks that would add nothing to the picture. Every
// spark gets a PreparedSpark record in the order of its list, the simulated
// sparks first and the processor's after them, so that the same sparks are
// always added up in the same order; a culled spark's record says so. A
// visible spark is counted in the splat tiles it covers, or listed for the
// drawing when it covers more.
#include "spark_light.hlsli"
#include "spark_tiles.hlsli"

StructuredBuffer<Particle> sparks : register(t0);
StructuredBuffer<uint> indices : register(t1);
StructuredBuffer<Burst> bursts : register(t2);
ByteAddressBuffer sourceCount : register(t3); // the number of entries of `indices`, at byte g_passI0.x
ByteAddressBuffer earlierCount : register(t4); // the records before this list's, at byte g_passI1.x when g_passI1.y
RWStructuredBuffer<PreparedSpark> prepared : register(u0); // g_passI0.y records
RWByteAddressBuffer arguments : register(u1);
RWByteAddressBuffer tiles : register(u2);          // the counts of the g_passI0.z x g_passI0.w tiles
RWByteAddressBuffer largeArguments : register(u3); // the draw of the large sparks
RWStructuredBuffer<uint> largeSparks : register(u4);

#include "spark_arguments.hlsli"

static const float kMaxStreak = 400.0;

// False when the spark is too faint, not drawable or wholly off the target.
bool prepareSpark(Particle p, out PreparedSpark o) {
    o = (PreparedSpark)0;
    Burst e = bursts[p.flags & 0xFFFFu];
    SparkLight light = sparkLight(p, e);
    float3 rgb = light.colour * light.intensity * highHalf(p.carryAndBrightness);

    float3 position = positionOf(p);
    float3 d = position - cameraPosition();
    float q = max(dot(d, d), 1.0);
    float extinction = exp(-sqrt(q) * viewFloat(60u));
    float l = dot(rgb, kLuminance);
    if (!(exposureScale() * l / q * extinction >= 0.00001)) {
        return false; // too faint (or not a number)
    }

    bool headDrawable;
    bool tailDrawable;
    float2 head = projectToPixel(position, headDrawable);
    float streakSeconds = viewFloat(104u) * viewFloat(52u);
    float2 tail = projectToPixel(position - velocityOf(p) * streakSeconds, tailDrawable);
    if (!headDrawable || !tailDrawable) {
        return false;
    }
    float2 s = head - tail;
    float len = length(s);
    if (len > kMaxStreak) {
        tail = head - s * (kMaxStreak / len);
        len = kMaxStreak;
    }
    float2 w = len > 0.001 ? (head - tail) / len : float2(1.0, 0.0);

    float sigma = max(0.5 * max(2.0 * light.size * pixelsPerUnit() / sqrt(q), viewFloat(56u)), 0.55);
    float m = 2.8 * sigma + 0.5;
    float2 size = viewSize();
    float2 low = min(head, tail) - m;
    float2 high = max(head, tail) + m;
    if (high.x < 0.0 || high.y < 0.0 || low.x > size.x || low.y > size.y) {
        return false;
    }
    float spread = sigma * 2.5066283; // sigma * sqrt(2 pi)
    float weight = 1.0 / (spread * (spread + len));
    float3 colour = rgb * weight * extinction * exposureScale() / q;

    o.tailX = tail.x;
    o.tailY = tail.y;
    o.directionX = w.x;
    o.directionY = w.y;
    o.length = len;
    o.halfWidth = m;
    o.falloff = 0.5 / (sigma * sigma);
    o.r = colour.r;
    o.g = colour.g;
    o.b = colour.b;
    return true;
}

// Whether the output adds small sparks by tiles. Tested in selects rather
// than branches: the software device compiles a program anew for each value
// of a constant that a branch tests.
bool hasTiles() { return uint(g_passI0.z) * uint(g_passI0.w) != 0u; }

// The list's records end at `end`: the record count and the dispatch over the
// records cover them, and so does the drawing of every record when the
// output has no tiles.

void noteRecords(uint end) {
    arguments.InterlockedMax(kArgRecords, end);
    arguments.InterlockedMax(kArgRecordGroups, (end + kRecordGroupSize - 1u) / kRecordGroupSize);
    largeArguments.InterlockedMax(0, hasTiles() ? 0u : end * kVerticesPerLargeSpark);
}

// Counts a small spark in its tiles and lists a large one for the drawing;
// nothing when the output has no tiles (every record is drawn).
void binSpark(PreparedSpark record, uint position) {
    uint columns = uint(g_passI0.z);
    TileRange r = tilesOf(record, viewSize());
    r.last = hasTiles() ? r.last : r.first - 1; // none
    if (tilesIn(r) > kMostSplatTiles) {
        uint base = 0;
        largeArguments.InterlockedAdd(0, kVerticesPerLargeSpark, base);
        largeSparks[base / kVerticesPerLargeSpark] = position;
        return;
    }
    for (int y = r.first.y; y <= r.last.y; ++y) {
        for (int x = r.first.x; x <= r.last.x; ++x) {
            tiles.InterlockedAdd((uint(y) * columns + uint(x)) * 4u, 1u);
        }
    }
}

[numthreads(256, 1, 1)]
void CSPrepareSparks(uint3 id : SV_DispatchThreadID) {
    uint count = sourceCount.Load(uint(g_passI0.x));
    uint capacity = uint(g_passI0.y);
    uint first = g_passI1.y != 0 ? min(earlierCount.Load(uint(g_passI1.x)), capacity) : 0u;
    if (id.x == 0u) {
        noteRecords(min(first + count, capacity));
    }
    uint position = first + id.x;
    if (id.x >= count || position >= capacity) {
        return; // only `capacity` records exist
    }
    PreparedSpark record;
    if (prepareSpark(sparks[indices[id.x]], record)) {
        binSpark(record, position);
    } else {
        record = (PreparedSpark)0; // no half-width: culled
    }
    prepared[position] = record;
}
