// Smoke puffs as lit discs in the smoke target.
#include "records.hlsli"
#include "view_records.hlsli"

StructuredBuffer<SmokeParticle> smoke : register(t0);
StructuredBuffer<uint> indices : register(t1);
Texture2D<float4> bloomLight : register(t3);
Texture2D<float> noise : register(t4);
SamplerState linearClamp : register(s0);
SamplerState linearWrap : register(s2);

struct SmokeVertex {
    float4 position : SV_Position;
    float2 corner : TEXCOORD0;
    float3 colour : COLOR;
    float4 shape : TEXCOORD1;
};

SmokeVertex VSSmoke(uint v : SV_VertexID, uint instance : SV_InstanceID) {
    SmokeParticle p = smoke[indices[instance]];
    SmokeVertex o;
    // Culled until the drawing is written.
    o.position = float4(0.0, 0.0, -1.0, 1.0);
    o.corner = float2(0.0, 0.0);
    o.colour = bloomLight.SampleLevel(linearClamp, float2(0.5, 0.5), 0.0).rgb * 0.0 + p.age * 0.0 +
               float(v) * 0.0 + g_view[0].x * 0.0 + g_passF0.x * 0.0;
    o.shape = float4(0.0, 0.0, 0.0, 0.0);
    return o;
}

float4 PSSmoke(SmokeVertex i) : SV_Target {
    float n = noise.SampleLevel(linearWrap, i.corner, 0.0);
    return float4(i.colour * n, dot(i.shape, float4(1.0, 1.0, 1.0, 1.0)) + i.corner.x);
}
