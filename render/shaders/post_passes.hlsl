// Post-processing compute passes on the scene's half-float targets. Until
// the bloom and exposure filters are written those passes only clear.
#include "view_records.hlsli"

Texture2D<float4> source0 : register(t0);
Texture2D<float4> source1 : register(t1);
[[vk::image_format("rgba16f")]] RWTexture2D<float4> destination : register(u0);
RWStructuredBuffer<float> exposureState : register(u1);
SamplerState linearClamp : register(s0);

// Afterglow: the scene plus the decayed history.
[numthreads(8, 8, 1)]
void CSPersist(uint3 id : SV_DispatchThreadID) {
    if (int(id.x) >= g_passI0.x || int(id.y) >= g_passI0.y) {
        return;
    }
    float3 scene = source0.Load(int3(id.xy, 0)).rgb;
    float3 history = source1.Load(int3(id.xy, 0)).rgb;
    destination[id.xy] = float4(scene + g_passF0.z * history, 0.0);
}

[numthreads(8, 8, 1)]
void CSBloomDown(uint3 id : SV_DispatchThreadID) {
    if (int(id.x) >= g_passI0.x || int(id.y) >= g_passI0.y) {
        return;
    }
    destination[id.xy] = float4(0.0, 0.0, 0.0, 0.0);
}

[numthreads(8, 8, 1)]
void CSBloomUp(uint3 id : SV_DispatchThreadID) {
    if (int(id.x) >= g_passI0.x || int(id.y) >= g_passI0.y) {
        return;
    }
    destination[id.xy] = float4(0.0, 0.0, 0.0, 0.0);
}

[numthreads(256, 1, 1)]
void CSExposure(uint3 id : SV_DispatchThreadID) {
    if (id.x == 0) {
        exposureState[0] = 1.0;
        exposureState[1] = 0.0;
        exposureState[2] = 0.0;
    }
}
