// Afterglow and exposure: compute passes on an output's half-float targets.
// The storage image is patched to half floats when the pipeline is made.
#include "view_records.hlsli"

Texture2D<float4> source0 : register(t0);
Texture2D<float4> source1 : register(t1);
RWTexture2D<float4> destination : register(u0);
RWStructuredBuffer<float> exposureState : register(u1);

static const float3 kLuminance = float3(0.2126, 0.7152, 0.0722);

// The scene plus the decayed history, texel by texel.
[numthreads(8, 8, 1)]
void CSPersist(uint3 id : SV_DispatchThreadID) {
    if (int(id.x) >= g_passI0.x || int(id.y) >= g_passI0.y) {
        return;
    }
    float3 scene = source0.Load(int3(id.xy, 0)).rgb;
    float3 history = source1.Load(int3(id.xy, 0)).rgb;
    destination[id.xy] = float4(scene + g_passF0.z * history, 0.0);
}

groupshared float g_sums[256];
groupshared float g_maxima[256];

// Mean and largest luminance of a small bloom level, and the exposure that
// follows the mean: fast when darkening, slow when brightening.
[numthreads(256, 1, 1)]
void CSExposure(uint3 thread : SV_GroupThreadID) {
    uint index = thread.x;
    int width = max(g_passI0.x, 1);
    uint count = uint(max(g_passI0.x, 0) * max(g_passI0.y, 0));
    float sum = 0.0;
    float largest = 0.0;
    for (uint i = index; i < count; i += 256u) {
        float l = dot(source0.Load(int3(int(i) % width, int(i) / width, 0)).rgb, kLuminance);
        sum += l;
        largest = max(largest, l);
    }
    g_sums[index] = sum;
    g_maxima[index] = largest;
    GroupMemoryBarrierWithGroupSync();
    for (uint stride = 128u; stride > 0u; stride >>= 1) {
        if (index < stride) {
            g_sums[index] += g_sums[index + stride];
            g_maxima[index] = max(g_maxima[index], g_maxima[index + stride]);
        }
        GroupMemoryBarrierWithGroupSync();
    }
    if (index != 0u) {
        return;
    }
    float mean = g_sums[0] / float(max(count, 1u));
    float target = g_passF0.z > 0.5 ? min(max(g_passF0.x / max(mean, 1e-6), 0.35), 1.0) : 1.0;
    float previous = exposureState[0];
    if (!(previous > 0.0 && previous < 10.0)) {
        previous = 1.0;
    }
    float tau = target < previous ? 0.12 : 1.2;
    exposureState[0] = previous + (target - previous) * (1.0 - exp2(-g_passF0.y / tau * 1.442695));
    exposureState[1] = mean;
    exposureState[2] = g_maxima[0];
}
