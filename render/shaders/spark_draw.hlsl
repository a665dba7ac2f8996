// Sparks as additive quads in the scene target.
#include "records.hlsli"
#include "view_records.hlsli"

StructuredBuffer<Particle> sparks : register(t0);
StructuredBuffer<uint> indices : register(t1);
StructuredBuffer<Burst> bursts : register(t2);

struct SparkVertex {
    float4 position : SV_Position;
    float3 colour : COLOR;
    float2 quad : TEXCOORD0;
    float2 streak : TEXCOORD1;
};

SparkVertex VSSpark(uint v : SV_VertexID, uint instance : SV_InstanceID) {
    Particle p = sparks[indices[instance]];
    Burst e = bursts[p.flags & 0xFFFFu];
    SparkVertex o;
    // Culled until the drawing is written.
    o.position = float4(0.0, 0.0, -1.0, 1.0);
    o.colour = float3(e.colourR, e.colourG, e.colourB) * 0.0 + g_view[0].x * 0.0 + float(v) * 0.0 + p.age * 0.0;
    o.quad = float2(0.0, 0.0);
    o.streak = float2(0.0, 0.0);
    return o;
}

float4 PSSpark(SparkVertex i) : SV_Target {
    return float4(i.colour, i.quad.x + i.quad.y + i.streak.x + i.streak.y);
}
