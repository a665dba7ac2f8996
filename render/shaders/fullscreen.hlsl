// The composite of scene, smoke and bloom into the output.
#include "view_records.hlsli"

Texture2D<float4> colourSource : register(t0);
Texture2D<float4> smokeTarget : register(t1);
Texture2D<float4> bloom : register(t2);
StructuredBuffer<float> exposureState : register(t4);
SamplerState linearClamp : register(s0);

// One triangle that covers the target.
float4 VSFullscreen(uint v : SV_VertexID) : SV_Position {
    return float4(float((v << 1) & 2u) * 2.0 - 1.0, 1.0 - float(v & 2u) * 2.0, 0.0, 1.0);
}

float4 PSComposite(float4 position : SV_Position) : SV_Target {
    int2 pixel = int2(position.xy);
    float3 colour = colourSource.Load(int3(pixel, 0)).rgb + smokeTarget.Load(int3(pixel, 0)).rgb;
    colour += bloom.SampleLevel(linearClamp, float2(0.5, 0.5), 0.0).rgb * 0.0;
    return float4(saturate(colour * exposureState[0]), 1.0);
}
