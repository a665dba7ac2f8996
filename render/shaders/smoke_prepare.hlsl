// The per-puff work of the smoke drawing, done once per puff and output
// instead of once per corner: size and opacity, culling, projection, and the
// light of the flash lights and of the previous frame's bloom. Every puff
// gets a PreparedPuff record in the order of its list, the simulated puffs
// first and the processor's after them, so that the same puffs are always
// blended in the same order; a culled puff's record has no radius. Word 0 of
// the drawing's indirect arguments counts six vertices (two triangles) per
// record. Where the output has smoke tiles, every visible puff is counted in
// the table entries of the tiles it covers (see smoke_tiles.hlsli), or in
// the large puffs' row.
#include "drawing.hlsli"
#include "smoke_tiles.hlsli"

StructuredBuffer<SmokeParticle> smoke : register(t0);
StructuredBuffer<uint> indices : register(t1);
Texture2D<float4> bloomLight : register(t3);
ByteAddressBuffer sourceCount : register(t5);  // the number of entries of `indices`, at byte g_passI0.y
ByteAddressBuffer earlierCount : register(t6); // the simulated puffs, at byte g_passI1.x: the records before the processor's
SamplerState linearClamp : register(s0);
RWStructuredBuffer<PreparedPuff> prepared : register(u0); // g_passI0.z records
RWByteAddressBuffer drawArguments : register(u1);
RWByteAddressBuffer tiles : register(u2); // the table's counts; g_passI1.z x g_passI1.w tiles, or none

static const uint kLightsOffset = 192u;
static const uint kLightBytes = 32u;
static const uint kVerticesPerPuff = 6u;

// Light scattered toward the camera from the flash lights (Henyey-Greenstein
// phase with g = 0.45), plus the previous frame's bloom around the puff.
float3 puffLight(float3 position, float3 d, float2 centre) {
    float3 sum = float3(0.0, 0.0, 0.0);
    int count = min(viewInt(124u), 32);
    float3 toCamera = -d / length(d);
    for (int i = 0; i < count; ++i) {
        uint base = kLightsOffset + uint(i) * kLightBytes;
        float4 positionStrength = viewFloat4(base);
        float4 colourRadius = viewFloat4(base + 16u);
        float3 l = position - positionStrength.xyz;
        float distance2 = dot(l, l);
        float n2 = max(distance2, 0.001);
        float c = dot(l / sqrt(n2), toCamera);
        float phase = 0.7975 / pow(1.2025 - 0.9 * c, 1.5);
        sum += phase * positionStrength.w / (distance2 + colourRadius.w * colourRadius.w) * colourRadius.xyz;
    }
    float2 uv = centre * float2(viewFloat(40u), viewFloat(44u));
    float3 bloom = bloomLight.SampleLevel(linearClamp, uv, 0.0).rgb * viewFloat(108u);
    return sum * exposureScale() * 0.000004 + bloom;
}

// False when the puff is too thin, not drawable, too small or wholly off the target.
bool preparePuff(SmokeParticle p, out PreparedPuff o) {
    o = (PreparedPuff)0;
    // The record holds size, growth and density (the puff's opacity).
    float radius = p.size + 2.0 * p.growth * (sqrt(1.0 + 4.0 * p.age) - 1.0);
    float sizeFloor = max(p.size, 0.1);
    float opacity = p.density * sizeFloor * sizeFloor / (radius * radius) * radius * saturate(p.age * 1.6667) *
                    saturate((p.lifetime - p.age) / (0.35 * p.lifetime)) * g_passF0.x;
    if (!(opacity >= 0.0001)) {
        return false;
    }
    float3 position = float3(p.px, p.py, p.pz);
    bool drawable;
    float2 centre = projectToPixel(position, drawable);
    if (!drawable) {
        return false;
    }
    float3 d = position - cameraPosition();
    float r = pixelsPerUnit() * radius / length(d);
    if (!(r >= 0.75)) {
        return false;
    }
    float2 size = viewSize();
    float largest = 0.35 * size.y;
    if (r > largest) {
        opacity *= largest / r; // a puff that would fill the view is drawn smaller and thinner
        r = largest;
    }
    if (centre.x + r < 0.0 || centre.y + r < 0.0 || centre.x - r > size.x || centre.y - r > size.y) {
        return false;
    }
    float3 colour = g_passI0.x != 0 ? puffLight(position, d, centre) : float3(0.0, 0.0, 0.0);
    colour += 0.5 * flashAmbient() + viewFloat(112u) * float3(0.003, 0.0028, 0.003);

    o.centreX = centre.x;
    o.centreY = centre.y;
    o.radius = r;
    o.r = colour.r;
    o.g = colour.g;
    o.b = colour.b;
    o.opacity = opacity;
    o.textureOffset = float(p.seed & 4095u) * 0.173;
    o.age = p.age;
    float angle = float(p.seed & 1023u) * 0.00614 + 0.02 * p.age;
    o.turnCos = cos(angle);
    o.turnSin = sin(angle);
    return true;
}

// Counts a visible puff in the table: in the tiles it covers, or as a
// large one; nothing when the output has no tiles. The frame's `records`
// are cut into g_passF1.x chunks. The pass constants are tested in selects:
// the software device compiles a program anew for each value of a constant
// that a branch tests.
void binPuff(PreparedPuff record, uint position, uint records) {
    uint columns = uint(g_passI1.z);
    uint tileCount = columns * uint(g_passI1.w);
    uint chunks = max(uint(g_passF1.x), 1u);
    uint chunk = position / recordsPerChunk(records, chunks);
    TileRange r = tilesOfPuff(record, viewSize());
    r.last = tileCount != 0u ? r.last : r.first - 1; // none
    if (tilesIn(r) > kMostSplatTilesPerPuff) {
        tiles.InterlockedAdd(tableEntry(tileCount, chunk, chunks) * 4u, 1u);
        return;
    }
    for (int y = r.first.y; y <= r.last.y; ++y) {
        for (int x = r.first.x; x <= r.last.x; ++x) {
            tiles.InterlockedAdd(tableEntry(uint(y) * columns + uint(x), chunk, chunks) * 4u, 1u);
        }
    }
}

[numthreads(256, 1, 1)]
void CSPrepareSmoke(uint3 id : SV_DispatchThreadID) {
    uint count = sourceCount.Load(uint(g_passI0.y));
    uint capacity = uint(g_passI0.z);
    uint simulated = earlierCount.Load(uint(g_passI1.x));
    uint first = g_passI1.y != 0 ? min(simulated, capacity) : 0u;
    // The simulated puffs and the processor's (g_passI0.w).
    uint records = min(simulated + uint(g_passI0.w), capacity);
    if (id.x == 0u) {
        drawArguments.InterlockedMax(0, min(first + count, capacity) * kVerticesPerPuff);
    }
    uint position = first + id.x;
    if (id.x >= count || position >= capacity) {
        return; // only `capacity` records exist
    }
    PreparedPuff record;
    if (preparePuff(smoke[indices[id.x]], record)) {
        binPuff(record, position, records);
    } else {
        record = (PreparedPuff)0; // no radius: culled
    }
    prepared[position] = record;
}
