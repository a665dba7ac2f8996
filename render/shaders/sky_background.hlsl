// The parts of the night background that change only with the sky or the
// view, drawn for an output and kept until either moves. Per pixel:
// rgb = the horizon glow with the Milky Way, as the sky in that direction
// shows it whatever stands in front; alpha = S - E where the ground's
// skyline S rises above the pixel's tangent of elevation E (a ground
// pixel, > 0), else minus the procedural star's amount before its twinkle
// (<= 0). The skyline is worked out once per pixel column first. The
// programs are specialised for the sky's mode and the ground's kind, so
// that they run only what that background holds; the background is drawn
// in bands of rows (i0.x the first, i0.y how many). The storage image is
// patched to half floats when the pipeline is made.
#include "sky_background.hlsli"

StructuredBuffer<float> skyline : register(t0);
RWTexture2D<float4> background : register(u0);
RWStructuredBuffer<float> skylineOut : register(u1);

[[vk::constant_id(0)]] const int kSkyMode = kSkyGlowOnly; // -1: no sky at all, only the ground
[[vk::constant_id(1)]] const int kGroundKind = 0;

bool silhouette() {
    return kGroundKind >= 1 && kGroundKind <= 3;
}

[numthreads(64, 1, 1)]
void CSSkyline(uint3 id : SV_DispatchThreadID) {
    float2 size = viewSize();
    if (float(id.x) < size.x) {
        float azimuth = viewAngles(float2((float(id.x) + 0.5) / size.x, 0.5)).x;
        skylineOut[id.x] = skylineHeight(kGroundKind, azimuth);
    }
}

[numthreads(8, 8, 1)]
void CSSkyBackground(uint3 id : SV_DispatchThreadID) {
    float2 size = viewSize();
    uint row = uint(g_passI0.x) + id.y;
    if (float(id.x) >= size.x || int(id.y) >= g_passI0.y || float(row) >= size.y) {
        return;
    }
    uint2 pixel = uint2(id.x, row);
    float2 angles = viewAngles((float2(pixel) + 0.5) / size);
    float E = angles.y;
    float elevation = atan(E);
    float3 colour = kSkyMode >= 0 ? horizonGlow(elevation) : float3(0.0, 0.0, 0.0);
    float alpha = 0.0;
    if (kSkyMode == kSkyMilkyWay) {
        colour += milkyWay(angles.x, E, elevation);
    } else if (kSkyMode == kSkyProceduralStars) {
        alpha = -proceduralStarAmount(angles.x, elevation);
    }
    if (silhouette()) {
        float S = E <= viewFloat(1476u) ? skyline[pixel.x] : -1.0;
        alpha = E < S ? S - E : alpha;
    }
    background[pixel] = float4(colour, alpha);
}
