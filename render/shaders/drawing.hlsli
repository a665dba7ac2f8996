// What the drawing programs share: the fields of the view constants by byte
// offset, the panorama projection of a world point, and the 2D hash noise.
#ifndef VL_DRAWING_HLSLI
#define VL_DRAWING_HLSLI

#include "records.hlsli"
#include "particle_math.hlsli"
#include "view_records.hlsli"

// A program that hands the rows on from elsewhere (see fullscreen.hlsl)
// defines VL_VIEW_ROWS_ELSEWHERE and its own viewRow.
#ifndef VL_VIEW_ROWS_ELSEWHERE
float4 viewRow(uint row) {
    return g_view[row];
}
#endif

float viewFloat(uint byteOffset) {
    return viewRow(byteOffset >> 4)[(byteOffset >> 2) & 3u];
}
int viewInt(uint byteOffset) {
    return asint(viewFloat(byteOffset));
}
float3 viewFloat3(uint byteOffset) {
    return float3(viewFloat(byteOffset), viewFloat(byteOffset + 4u), viewFloat(byteOffset + 8u));
}
float4 viewFloat4(uint byteOffset) {
    return viewRow(byteOffset >> 4);
}

float3 cameraPosition() { return viewFloat3(0u); }
float viewCentreX() { return viewFloat(12u); }
float viewHalfWidth() { return viewFloat(16u); }
float viewCentreY() { return viewFloat(20u); }
float viewHalfHeight() { return viewFloat(24u); }
float pixelsPerUnit() { return viewFloat(28u); }
float2 viewSize() { return float2(viewFloat(32u), viewFloat(36u)); }
float exposureScale() { return viewFloat(48u); }
float showTime() { return viewFloat(76u); }
float3 flashAmbient() { return viewFloat3(128u); }

static const float kPi = 3.14159265;
static const float3 kLuminance = float3(0.2126, 0.7152, 0.0722);

float smoothUnit(float x) { return x * x * (3.0 - 2.0 * x); }

// A world point on the view: azimuth maps linearly to x, the tangent of
// the elevation linearly to y. `drawable` is false behind the view and
// within a metre horizontally.
float2 projectToPixel(float3 world, out bool drawable) {
    float3 d = world - cameraPosition();
    float h = length(d.xz);
    float a = atan2(d.x, d.z) - viewCentreX();
    a -= 2.0 * kPi * floor((a + kPi) / (2.0 * kPi));
    float u = 0.5 + 0.5 * a / viewHalfWidth();
    float v = 0.5 - 0.5 * (d.y / max(h, 0.001) - viewCentreY()) / viewHalfHeight();
    drawable = abs(a) < 2.6 && h > 1.0;
    return float2(u, v) * viewSize();
}

float4 pixelToClip(float2 pixel) {
    float2 size = viewSize();
    return float4(2.0 * pixel.x / size.x - 1.0, 1.0 - 2.0 * pixel.y / size.y, 0.5, 1.0);
}

// A vertex that produces no pixels: every vertex of a culled primitive is
// this one point, so the primitive has no area. It lies inside the clip
// volume, because one vertex outside it sends the software device's whole
// draw through its clipping path, which costs that device more than the
// pixels of the draw.
static const float4 kCulledPosition = float4(0.0, 0.0, 0.5, 1.0);

uint floatCell(float x) {
    return uint(int(floor(x)));
}

float hash2(float i, float j) {
    return float(PcgHash((floatCell(i) * 1597334677u) ^ (floatCell(j) * 3812015801u))) * 2.3283064e-10;
}

float valueNoise2(float x, float y) {
    float i = floor(x);
    float j = floor(y);
    float fx = x - i;
    float fy = y - j;
    float wx = smoothUnit(fx);
    float wy = smoothUnit(fy);
    float a = hash2(i, j);
    float b = hash2(i + 1.0, j);
    float c = hash2(i, j + 1.0);
    float d = hash2(i + 1.0, j + 1.0);
    return lerp(lerp(a, b, wx), lerp(c, d, wx), wy);
}

float fbm(float x, float y, int octaves) {
    float sum = 0.0;
    float amplitude = 0.5;
    float2 p = float2(x, y);
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * valueNoise2(p.x, p.y);
        amplitude *= 0.5;
        p = p * 2.03 + float2(17.1, 9.3);
    }
    return sum;
}

#endif
