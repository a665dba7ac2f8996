// Smoke puffs as lit, noise-shaped, growing discs, added into the smoke
// target (premultiplied colour, optical depth in alpha). The puffs were
// prepared by CSPrepareSmoke; the vertex stage only places the corners of
// each listed record's square, six vertices (two triangles) per list entry,
// found from the vertex index alone (the draw's first vertex included). A
// culled record makes no pixels.
#include "drawing.hlsli"
#include "smoke_shape.hlsli"

StructuredBuffer<PreparedPuff> prepared : register(t0);
StructuredBuffer<uint> records : register(t1); // the records to draw, in their order

struct SmokeVertex {
    float4 position : SV_Position;
    float2 corner : TEXCOORD0;
    nointerpolation float3 colour : COLOR;
    nointerpolation float3 shape : TEXCOORD1; // opacity, texture offset, age
    nointerpolation float2 turn : TEXCOORD2;  // cosine and sine of the noise's rotation
};

static const uint kVerticesPerPuff = 6u;

SmokeVertex VSSmoke(uint v : SV_VertexID) {
    PreparedPuff s = prepared[records[v / kVerticesPerPuff]];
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
    // The square is cut to the target, so that no vertex needs clipping (see
    // kCulledPosition); the corner coordinates follow the cut, so the disc
    // stays where it was.
    float2 centre = float2(s.centreX, s.centreY);
    float2 at = clamp(centre + s.radius * corner, 0.0, viewSize());
    SmokeVertex o;
    o.position = pixelToClip(at);
    o.corner = (at - centre) / s.radius;
    o.colour = float3(s.r, s.g, s.b);
    o.shape = float3(s.opacity, s.textureOffset, s.age);
    o.turn = float2(s.turnCos, s.turnSin);
    return o;
}

float4 PSSmoke(SmokeVertex i) : SV_Target {
    if (dot(i.corner, i.corner) >= 1.0) {
        discard;
    }
    float alpha = puffAlpha(i.corner, i.shape, i.turn);
    return float4(i.colour * alpha, alpha);
}
