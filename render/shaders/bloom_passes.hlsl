// The six-level bloom: a 13-tap down-sampling filter (the first level
// weighted against fireflies) and a tent up-sampling filter, each drawn as
// one triangle over its level: the software device's rasterizer shares a
// level's tiles among its threads as they come free, where a compute
// dispatch splits its groups in fixed shares that wait for the slowest.
// A small level, though, is only a few of the rasterizer's 64 x 64 tiles,
// each filled by one thread, so the small levels are computed by groups of
// 8 x 8 instead (the CS programs), which every thread shares.
//
// Where a level is exactly twice as large as the coarser one, the tent of
// nine bilinear samples is, along each axis, four coarser texels with fixed
// weights (by whether the pixel is even or odd); each pair of neighbours is
// one bilinear sample between them, so four samples give the same filter.
//
// The finest up level is drawn at the scene's size as the fold (PSBloomFold):
// a two-layer target that the composite samples once per pixel. Layer 0 is
// the sky layer, the scene behind the smoke, the smoke's own light and the
// bloom at its strength, with the smoke's transmittance in alpha; layer 1
// is the bloom alone (for the ground, the water's glow and the lens ghosts).
// Laid together at the scene's size, the scene, smoke and bloom cost the
// composite one sample instead of three at the full output size.
#include "fullscreen_triangle.hlsli"
#include "view_records.hlsli"

Texture2D<float4> source0 : register(t0);
Texture2D<float4> source1 : register(t1);
Texture2D<float4> scene : register(t2);       // the fold's
Texture2D<float4> smokeTarget : register(t3); // the fold's
// The level written by the CS programs; its format is patched to the
// levels' own when the pipeline is made.
RWTexture2D<float4> level : register(u0);
SamplerState linearClamp : register(s0);
SamplerState pointClamp : register(s1);

static const float3 kLuminance = float3(0.2126, 0.7152, 0.0722);

// The pass constants, handed on by the vertex program as flat varyings: the
// software device reads a constant buffer lane by lane, with a bounds check,
// in every pixel program, where a vertex program reads it once.
struct BloomVertex {
    float4 position : SV_Position;
    nointerpolation int4 ints : PASSINTS;
    nointerpolation float4 floats : PASSFLOATS;
};

static int4 g_passInts;
static float4 g_passFloats;

// One triangle that covers the level.
BloomVertex VSBloom(uint v : SV_VertexID) {
    BloomVertex vertex;
    vertex.position = fullscreenTriangle(v);
    vertex.ints = g_passI0;
    vertex.floats = g_passF0;
    return vertex;
}

void takePassConstants(BloomVertex input) {
    g_passInts = input.ints;
    g_passFloats = input.floats;
}

// 1: the down pass's source is as large as its level, so that every tap of it
// lies on a texel's centre, where a point sample reads what a bilinear one
// does, at a quarter of the fetches.
[[vk::constant_id(1)]] const int kTapsOnTexels = 0;

float3 tap(float2 uv, float2 texel, float x, float y) {
    float2 at = uv + texel * float2(x, y);
    return (kTapsOnTexels == 1 ? source0.SampleLevel(pointClamp, at, 0.0) : source0.SampleLevel(linearClamp, at, 0.0))
        .rgb;
}

float3 weightedBox(float3 a, float3 b, float3 c, float3 d) {
    float3 box = (a + b + c + d) * 0.25;
    return box / (1.0 + dot(box, kLuminance));
}

// 1: the first level (weighted against fireflies), 0: a later one; -1: as
// the pass constants say (i0.z).
[[vk::constant_id(0)]] const int kFirstLevel = -1;

bool firstLevel() {
    return kFirstLevel >= 0 ? kFirstLevel == 1 : g_passInts.z == 1;
}

float2 levelUv(uint2 id) {
    return (float2(id) + 0.5) / float2(g_passInts.xy);
}

float3 bloomDownAt(uint2 id) {
    float2 uv = levelUv(id);
    float2 t = g_passFloats.xy;
    float3 a = tap(uv, t, -2.0, -2.0), b = tap(uv, t, 0.0, -2.0), c = tap(uv, t, 2.0, -2.0);
    float3 d = tap(uv, t, -2.0, 0.0), e = tap(uv, t, 0.0, 0.0), f = tap(uv, t, 2.0, 0.0);
    float3 g = tap(uv, t, -2.0, 2.0), h = tap(uv, t, 0.0, 2.0), k = tap(uv, t, 2.0, 2.0);
    float3 i0 = tap(uv, t, -1.0, -1.0), i1 = tap(uv, t, 1.0, -1.0);
    float3 i2 = tap(uv, t, -1.0, 1.0), i3 = tap(uv, t, 1.0, 1.0);
    float3 inner = weightedBox(i0, i1, i2, i3);
    float3 outer = weightedBox(a, b, d, e) + weightedBox(b, c, e, f) + weightedBox(d, e, g, h) +
                   weightedBox(e, f, h, k);
    float3 weighted = 0.5 * inner + 0.125 * outer;
    weighted /= max(1.0 - dot(weighted, kLuminance), 0.001);
    float3 plain = 0.03125 * (a + c + g + k) + 0.0625 * (b + d + f + h) + 0.125 * (i0 + i1 + i2 + i3 + e);
    // A select, not a branch, on the level: the software driver compiles a new
    // copy of a program for every draw whose constants decide a branch that
    // removes much of it, and never unmaps the copies' code. The specialised
    // forms drop the side they do not take.
    float3 result = firstLevel() ? weighted : plain;
    return max(result, 0.0);
}

// The down level's texel under the pixel (as large as the up level): a point
// sample at its centre, cheaper than a bounds-checked load on the software
// device.
float3 finerTexel(float2 uv) {
    return source1.SampleLevel(pointClamp, uv, 0.0).rgb;
}

float3 bloomUpAt(uint2 id) {
    float2 uv = levelUv(id);
    float2 t = g_passFloats.xy;
    float3 tent = (tap(uv, t, -1.0, -1.0) + tap(uv, t, 1.0, -1.0) + tap(uv, t, -1.0, 1.0) + tap(uv, t, 1.0, 1.0) +
                   2.0 * (tap(uv, t, 0.0, -1.0) + tap(uv, t, -1.0, 0.0) + tap(uv, t, 1.0, 0.0) + tap(uv, t, 0.0, 1.0)) +
                   4.0 * tap(uv, t, 0.0, 0.0)) / 16.0;
    return finerTexel(uv) + g_passFloats.z * tent;
}

// A pair of neighbouring texels with the weights of a tent along one axis:
// the offsets (coarser texels) of the two samples from the pixel's centre and
// their weights; the odd pixels mirror the even ones.
static const float2 kPairOffsets = float2(-0.91666667, 0.55);
static const float2 kPairWeights = float2(0.375, 0.625);

float3 bloomUpDoubleAt(uint2 id) {
    float2 uv = levelUv(id);
    float2 t = g_passFloats.xy;
    bool2 odd = (id & 1u) != 0u;
    float2 offsetsX = odd.x ? -kPairOffsets.yx : kPairOffsets;
    float2 weightsX = odd.x ? kPairWeights.yx : kPairWeights;
    float2 offsetsY = odd.y ? -kPairOffsets.yx : kPairOffsets;
    float2 weightsY = odd.y ? kPairWeights.yx : kPairWeights;
    float3 tent = weightsY.x * (weightsX.x * tap(uv, t, offsetsX.x, offsetsY.x) +
                                weightsX.y * tap(uv, t, offsetsX.y, offsetsY.x)) +
                  weightsY.y * (weightsX.x * tap(uv, t, offsetsX.x, offsetsY.y) +
                                weightsX.y * tap(uv, t, offsetsX.y, offsetsY.y));
    return finerTexel(uv) + g_passFloats.z * tent;
}

// Pixel programs: the pixel of the level under the triangle.
float4 PSBloomDown(BloomVertex input) : SV_Target {
    takePassConstants(input);
    return float4(bloomDownAt(uint2(input.position.xy)), 0.0);
}

float4 PSBloomUp(BloomVertex input) : SV_Target {
    takePassConstants(input);
    return float4(bloomUpAt(uint2(input.position.xy)), 0.0);
}

float4 PSBloomUpDouble(BloomVertex input) : SV_Target {
    takePassConstants(input);
    return float4(bloomUpDoubleAt(uint2(input.position.xy)), 0.0);
}

// 1: the fold is the finest up level's size and twice the coarser one's, so
// it draws that level itself (source0 the coarser level, source1 the finest
// down level); 0: it is another size, and samples the finest up level,
// drawn before it (source0).
[[vk::constant_id(2)]] const int kFoldDrawsTheLevel = 0;

struct FoldTargets {
    float4 sky : SV_Target0;
    float4 bloom : SV_Target1;
};

// i0.xy the fold's size, f0 as for the finest up level, with f0.w the bloom
// strength.
FoldTargets PSBloomFold(BloomVertex input) {
    takePassConstants(input);
    uint2 id = uint2(input.position.xy);
    float2 uv = levelUv(id);
    float3 bloom = kFoldDrawsTheLevel == 1 ? bloomUpDoubleAt(id) : source0.SampleLevel(linearClamp, uv, 0.0).rgb;
    float4 smoke = smokeTarget.SampleLevel(linearClamp, uv, 0.0);
    float transmittance = exp(-smoke.a);
    float3 smokeLight = smoke.a > 0.00001 ? smoke.rgb / smoke.a * (1.0 - transmittance) : float3(0.0, 0.0, 0.0);
    float3 sceneLight = scene.SampleLevel(pointClamp, uv, 0.0).rgb; // the fold is as large as the scene
    FoldTargets targets;
    targets.sky = float4(sceneLight * transmittance + smokeLight + g_passFloats.w * bloom, transmittance);
    targets.bloom = float4(bloom, 1.0);
    return targets;
}

// Compute programs: the pixel of the level under the thread. The level's
// size is queried rather than read from the pass constants, so that no
// branch depends on a constant (see bloomDownAt).
bool takeComputeConstants(uint2 id) {
    uint width, height;
    level.GetDimensions(width, height);
    g_passInts = int4(int(width), int(height), g_passI0.z, 0);
    g_passFloats = g_passF0;
    return id.x < width && id.y < height;
}

[numthreads(8, 8, 1)]
void CSBloomDown(uint3 id : SV_DispatchThreadID) {
    if (takeComputeConstants(id.xy)) {
        level[id.xy] = float4(bloomDownAt(id.xy), 0.0);
    }
}

[numthreads(8, 8, 1)]
void CSBloomUp(uint3 id : SV_DispatchThreadID) {
    if (takeComputeConstants(id.xy)) {
        level[id.xy] = float4(bloomUpAt(id.xy), 0.0);
    }
}

[numthreads(8, 8, 1)]
void CSBloomUpDouble(uint3 id : SV_DispatchThreadID) {
    if (takeComputeConstants(id.xy)) {
        level[id.xy] = float4(bloomUpDoubleAt(id.xy), 0.0);
    }
}
