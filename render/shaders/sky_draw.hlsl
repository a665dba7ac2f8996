// Night-sky sprites as additive quads in the scene target.
#include "view_records.hlsli"

struct SkySprite {
    float x, y;
    float size;
    int type;
    float r, g, b;
    float brightness;
    float4 a;
    float4 b4;
};

StructuredBuffer<SkySprite> sprites : register(t0);

struct SkyVertex {
    float4 position : SV_Position;
    float2 quad : TEXCOORD0;
    float instance : TEXCOORD1;
    float lineLength : TEXCOORD2;
};

SkyVertex VSSky(uint v : SV_VertexID, uint instance : SV_InstanceID) {
    SkySprite s = sprites[instance];
    SkyVertex o;
    // Culled until the drawing is written.
    o.position = float4(0.0, 0.0, -1.0, 1.0);
    o.quad = float2(s.x, s.y) * 0.0 + float(v) * 0.0 + g_view[0].xy * 0.0;
    o.instance = float(instance);
    o.lineLength = 0.0;
    return o;
}

float4 PSSky(SkyVertex i) : SV_Target {
    SkySprite s = sprites[uint(i.instance)];
    return float4(float3(s.r, s.g, s.b) * g_view[0].x, i.quad.x + i.quad.y + i.lineLength);
}
