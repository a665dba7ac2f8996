// The six-level bloom: a 13-tap down-sampling filter (the first level
// weighted against fireflies) and a tent up-sampling filter. The storage
// image is patched to the format of the levels (packed or half floats)
// when the pipeline is made.
//
// Where a level is exactly twice as large as the coarser one, the tent of
// nine bilinear samples is, along each axis, four coarser texels with fixed
// weights (by whether the pixel is even or odd); each pair of neighbours is
// one bilinear sample between them, so four samples give the same filter.
#include "view_records.hlsli"

Texture2D<float4> source0 : register(t0);
Texture2D<float4> source1 : register(t1);
RWTexture2D<float4> destination : register(u0);
SamplerState linearClamp : register(s0);

static const float3 kLuminance = float3(0.2126, 0.7152, 0.0722);

float3 tap(float2 uv, float2 texel, float x, float y) {
    return source0.SampleLevel(linearClamp, uv + texel * float2(x, y), 0.0).rgb;
}

float3 weightedBox(float3 a, float3 b, float3 c, float3 d) {
    float3 box = (a + b + c + d) * 0.25;
    return box / (1.0 + dot(box, kLuminance));
}

[numthreads(8, 8, 1)]
void CSBloomDown(uint3 id : SV_DispatchThreadID) {
    if (int(id.x) >= g_passI0.x || int(id.y) >= g_passI0.y) {
        return;
    }
    float2 uv = (float2(id.xy) + 0.5) / float2(g_passI0.xy);
    float2 t = g_passF0.xy;
    float3 a = tap(uv, t, -2.0, -2.0), b = tap(uv, t, 0.0, -2.0), c = tap(uv, t, 2.0, -2.0);
    float3 d = tap(uv, t, -2.0, 0.0), e = tap(uv, t, 0.0, 0.0), f = tap(uv, t, 2.0, 0.0);
    float3 g = tap(uv, t, -2.0, 2.0), h = tap(uv, t, 0.0, 2.0), k = tap(uv, t, 2.0, 2.0);
    float3 i0 = tap(uv, t, -1.0, -1.0), i1 = tap(uv, t, 1.0, -1.0);
    float3 i2 = tap(uv, t, -1.0, 1.0), i3 = tap(uv, t, 1.0, 1.0);
    float3 result;
    if (g_passI0.z == 1) {
        float3 inner = weightedBox(i0, i1, i2, i3);
        float3 outer = weightedBox(a, b, d, e) + weightedBox(b, c, e, f) + weightedBox(d, e, g, h) +
                       weightedBox(e, f, h, k);
        result = 0.5 * inner + 0.125 * outer;
        result /= max(1.0 - dot(result, kLuminance), 0.001);
    } else {
        result = 0.03125 * (a + c + g + k) + 0.0625 * (b + d + f + h) + 0.125 * (i0 + i1 + i2 + i3 + e);
    }
    destination[id.xy] = float4(max(result, 0.0), 0.0);
}

[numthreads(8, 8, 1)]
void CSBloomUp(uint3 id : SV_DispatchThreadID) {
    if (int(id.x) >= g_passI0.x || int(id.y) >= g_passI0.y) {
        return;
    }
    float2 uv = (float2(id.xy) + 0.5) / float2(g_passI0.xy);
    float2 t = g_passF0.xy;
    float3 tent = (tap(uv, t, -1.0, -1.0) + tap(uv, t, 1.0, -1.0) + tap(uv, t, -1.0, 1.0) + tap(uv, t, 1.0, 1.0) +
                   2.0 * (tap(uv, t, 0.0, -1.0) + tap(uv, t, -1.0, 0.0) + tap(uv, t, 1.0, 0.0) + tap(uv, t, 0.0, 1.0)) +
                   4.0 * tap(uv, t, 0.0, 0.0)) / 16.0;
    float3 finer = source1.Load(int3(id.xy, 0)).rgb;
    destination[id.xy] = float4(finer + g_passF0.z * tent, 0.0);
}

// A pair of neighbouring texels with the weights of a tent along one axis:
// the offsets (coarser texels) of the two samples from the pixel's centre and
// their weights; the odd pixels mirror the even ones.
static const float2 kPairOffsets = float2(-0.91666667, 0.55);
static const float2 kPairWeights = float2(0.375, 0.625);

[numthreads(8, 8, 1)]
void CSBloomUpDouble(uint3 id : SV_DispatchThreadID) {
    if (int(id.x) >= g_passI0.x || int(id.y) >= g_passI0.y) {
        return;
    }
    float2 uv = (float2(id.xy) + 0.5) / float2(g_passI0.xy);
    float2 t = g_passF0.xy;
    bool2 odd = (id.xy & 1u) != 0u;
    float2 offsetsX = odd.x ? -kPairOffsets.yx : kPairOffsets;
    float2 weightsX = odd.x ? kPairWeights.yx : kPairWeights;
    float2 offsetsY = odd.y ? -kPairOffsets.yx : kPairOffsets;
    float2 weightsY = odd.y ? kPairWeights.yx : kPairWeights;
    float3 tent = weightsY.x * (weightsX.x * tap(uv, t, offsetsX.x, offsetsY.x) +
                                weightsX.y * tap(uv, t, offsetsX.y, offsetsY.x)) +
                  weightsY.y * (weightsX.x * tap(uv, t, offsetsX.x, offsetsY.y) +
                                weightsX.y * tap(uv, t, offsetsX.y, offsetsY.y));
    float3 finer = source1.Load(int3(id.xy, 0)).rgb;
    destination[id.xy] = float4(finer + g_passF0.z * tent, 0.0);
}
