// The text overlay: solid and glyph quads blended over the output.
#include "view_records.hlsli"

struct OverlayQuad {
    float4 rect;     // x0, y0, x1, y1 in output pixels
    float4 texCoord; // uA, vA, uB, vB; uA < 0 marks a solid quad
    float4 colour;
};

StructuredBuffer<OverlayQuad> quads : register(t0);
Texture2D<float> fontAtlas : register(t1);
SamplerState pointClamp : register(s1);

struct OverlayVertex {
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
    float4 colour : COLOR;
    float solid : TEXCOORD1;
};

OverlayVertex VSOverlay(uint v : SV_VertexID, uint instance : SV_InstanceID) {
    OverlayQuad q = quads[instance];
    float2 corner = float2(float(v & 1u), float((v >> 1) & 1u));
    float2 pixel = lerp(q.rect.xy, q.rect.zw, corner);
    OverlayVertex o;
    o.position = float4(2.0 * g_passF0.x * pixel.x - 1.0, 1.0 - 2.0 * g_passF0.y * pixel.y, 0.0, 1.0);
    o.uv = lerp(q.texCoord.xy, q.texCoord.zw, corner);
    o.colour = q.colour;
    o.solid = q.texCoord.x < 0.0 ? 1.0 : 0.0;
    return o;
}

float4 PSOverlay(OverlayVertex i) : SV_Target {
    float coverage = i.solid > 0.5 ? 1.0 : fontAtlas.SampleLevel(pointClamp, i.uv, 0.0);
    return float4(i.colour.rgb, i.colour.a * coverage);
}
