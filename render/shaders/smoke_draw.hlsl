// Smoke puffs as lit, noise-shaped, growing discs, added into the smoke
// target (premultiplied colour, optical depth in alpha). The puffs were
// prepared by CSPrepareSmoke; the vertex stage only places the corners of
// each record's square, six vertices (two triangles) per puff, found from
// the vertex index alone. A culled record makes no pixels.
#include "drawing.hlsli"

StructuredBuffer<PreparedPuff> prepared : register(t0);
Texture2D<float> noise : register(t4);
SamplerState linearWrap : register(s2);

struct SmokeVertex {
    float4 position : SV_Position;
    float2 corner : TEXCOORD0;
    nointerpolation float3 colour : COLOR;
    nointerpolation float3 shape : TEXCOORD1; // opacity, texture offset, age
    nointerpolation float2 turn : TEXCOORD2;  // cosine and sine of the noise's rotation
};

static const uint kVerticesPerPuff = 6u;

SmokeVertex VSSmoke(uint v : SV_VertexID) {
    PreparedPuff s = prepared[v / kVerticesPerPuff];
    if (!(s.radius > 0.0)) {
        SmokeVertex culled = (SmokeVertex)0;
        culled.position = kCulledPosition;
        return culled;
    }
    // Triangles (0, 1, 2) and (3, 2, 1) of the square whose corner bit 0 is
    // its right side and bit 1 its lower side.
    uint i = v % kVerticesPerPuff;
    uint index = i < 3u ? i : kVerticesPerPuff - i;
    float2 corner = float2((index & 1u) != 0u ? 1.0 : -1.0, (index & 2u) != 0u ? 1.0 : -1.0);
    SmokeVertex o;
    o.position = pixelToClip(float2(s.centreX, s.centreY) + s.radius * corner);
    o.corner = corner;
    o.colour = float3(s.r, s.g, s.b);
    o.shape = float3(s.opacity, s.textureOffset, s.age);
    o.turn = float2(s.turnCos, s.turnSin);
    return o;
}

float4 PSSmoke(SmokeVertex i) : SV_Target {
    float rho2 = dot(i.corner, i.corner);
    if (rho2 >= 1.0) {
        discard;
    }
    float falloff = pow(1.0 - rho2, 1.5);
    float c = i.turn.x;
    float s = i.turn.y;
    float2 turned = float2(c * i.corner.x - s * i.corner.y, s * i.corner.x + c * i.corner.y);
    float2 uv = float2(0.42 * turned.x + i.shape.y, 0.42 * turned.y + 0.006 * i.shape.z);
    float n = 0.65 * noise.SampleLevel(linearWrap, uv, 0.0) + 0.35 * noise.SampleLevel(linearWrap, 2.3 * uv + 0.37, 0.0);
    float alpha = saturate((1.3 * n * n + 0.35) * falloff) * i.shape.x;
    return float4(i.colour * alpha, alpha);
}
