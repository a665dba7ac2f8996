// The parts of the night background that change only with the sky or the
// view, drawn once for an output and kept until either moves. Per pixel:
// rgb = the horizon glow with the Milky Way, as the sky in that direction
// shows it whatever stands in front; alpha = S - E where the ground's
// skyline S rises above the pixel's tangent of elevation E (a ground
// pixel, > 0), else minus the procedural star's amount before its twinkle
// (<= 0). The program is specialised for the sky's mode and the ground's
// kind, so that it runs only what that background holds. The storage
// image is patched to half floats when the pipeline is made.
#include "sky_background.hlsli"

RWTexture2D<float4> background : register(u0);

[[vk::constant_id(0)]] const int kSkyMode = kSkyGlowOnly; // -1: no sky at all, only the ground
[[vk::constant_id(1)]] const int kGroundKind = 0;

[numthreads(8, 8, 1)]
void CSSkyBackground(uint3 id : SV_DispatchThreadID) {
    float2 size = viewSize();
    if (float(id.x) >= size.x || float(id.y) >= size.y) {
        return;
    }
    float2 angles = viewAngles((float2(id.xy) + 0.5) / size);
    float E = angles.y;
    float elevation = atan(E);
    float3 colour = kSkyMode >= 0 ? horizonGlow(elevation) : float3(0.0, 0.0, 0.0);
    float alpha = 0.0;
    if (kSkyMode == kSkyMilkyWay) {
        colour += milkyWay(angles.x, E, elevation);
    } else if (kSkyMode == kSkyProceduralStars) {
        alpha = -proceduralStarAmount(angles.x, elevation);
    }
    if (kGroundKind >= 1 && kGroundKind <= 3) {
        float S = E <= viewFloat(1476u) ? skylineHeight(kGroundKind, angles.x) : -1.0;
        alpha = E < S ? S - E : alpha;
    }
    background[id.xy] = float4(colour, alpha);
}
