// Sparks drawn as motion-streaked Gaussian dots of light added into the
// scene target: those too large for the tiled splat, or all of them in a
// frame without it, listed by `largeSparks`. Their per-spark work was done by
// CSPrepareSparks; the vertex stage only places the corners of each record's
// quad, six vertices (two triangles) per spark, found from the vertex index
// alone. A culled record makes no pixels.
#include "drawing.hlsli"

StructuredBuffer<PreparedSpark> prepared : register(t0);
StructuredBuffer<uint> largeSparks : register(t1);

struct SparkVertex {
    float4 position : SV_Position;
    nointerpolation float3 colour : COLOR;
    float2 quad : TEXCOORD0;                   // pixels along the streak and across it
    nointerpolation float2 streak : TEXCOORD1; // streak length in pixels, 0.5 / sigma^2
};

static const uint kVerticesPerSpark = 6u;

SparkVertex VSSpark(uint v : SV_VertexID) {
    PreparedSpark s = prepared[largeSparks[v / kVerticesPerSpark]];
    if (!(s.halfWidth > 0.0)) {
        SparkVertex culled = (SparkVertex)0;
        culled.position = kCulledPosition;
        return culled;
    }
    // Triangles (0, 1, 2) and (3, 2, 1) of the quad whose corner bit 0 is the
    // far end of the streak and bit 1 the upper side.
    uint i = v % kVerticesPerSpark;
    uint corner = i < 3u ? i : kVerticesPerSpark - i;
    float m = s.halfWidth;
    float along = (corner & 1u) != 0u ? s.length + m : -m;
    float across = (corner & 2u) != 0u ? m : -m;
    float2 w = float2(s.directionX, s.directionY);
    float2 pixel = float2(s.tailX, s.tailY) + along * w + across * float2(-w.y, w.x);

    SparkVertex o;
    o.position = pixelToClip(pixel);
    o.colour = float3(s.r, s.g, s.b);
    o.quad = float2(along, across);
    o.streak = float2(s.length, s.falloff);
    return o;
}

float4 PSSpark(SparkVertex i) : SV_Target {
    float c = clamp(i.quad.x, 0.0, i.streak.x);
    float along = i.quad.x - c;
    float d2 = along * along + i.quad.y * i.quad.y;
    return float4(i.colour * exp(-i.streak.y * d2), 0.0);
}

