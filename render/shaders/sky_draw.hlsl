// Night-sky sprites added into the scene target: stars and planets as
// twinkling points, the Moon as a lit textured disc, constellation and grid
// lines, Messier objects as small procedural ellipses. One instance per
// sprite, four vertices as a strip. Quad coordinates are pixels relative to
// the sprite with y up (along increasing altitude).
#include "drawing.hlsli"

struct SkySprite {
    float x, y; // normalised view coordinates, y up
    float size; // pixels x 2 / view height
    int type;
    float r, g, b;
    float brightness;
    float4 a;
    float4 b4;
};

StructuredBuffer<SkySprite> sprites : register(t0);

static const int kSpritePoint = 0;
static const int kSpriteMoon = 1;
static const int kSpriteLine = 2;
static const int kSpriteEllipse = 3;

// The sprite's own fields travel with the quad, so the pixel program reads
// no buffer.
struct SkyVertex {
    float4 position : SV_Position;
    float2 quad : TEXCOORD0;
    nointerpolation float4 shape : TEXCOORD1; // size p in pixels, type, line length, 0
    nointerpolation float3 colour : TEXCOORD2;  // colour x brightness
    nointerpolation float4 a : TEXCOORD3;
    nointerpolation float4 b : TEXCOORD4;
};

// Normalised view coordinates in pixels from the view's centre, y up.
float2 toCentredPixels(float2 normalised) {
    return normalised * viewSize() * 0.5;
}

SkyVertex VSSky(uint v : SV_VertexID, uint instance : SV_InstanceID) {
    SkySprite s = sprites[instance];
    float2 size = viewSize();
    float p = s.size * size.y * 0.5;
    float2 start = toCentredPixels(float2(s.x, s.y));
    float2 corner;
    SkyVertex o;
    float lineLength = 0.0;
    if (s.type == kSpriteLine) {
        float2 delta = toCentredPixels(s.a.xy) - start;
        float len = max(length(delta), 0.001);
        float2 w = delta / len;
        float along = (v & 1u) != 0u ? len + 1.0 : -1.0;
        float across = (v & 2u) != 0u ? -(p + 1.0) : p + 1.0;
        corner = start + along * w + across * float2(-w.y, w.x);
        o.quad = float2(along, across);
        lineLength = len;
    } else {
        float h = s.type == kSpritePoint ? max(1.75 * p, 2.0) : p + 2.0;
        float2 offset = float2((v & 1u) != 0u ? h : -h, (v & 2u) != 0u ? -h : h);
        corner = start + offset;
        o.quad = offset;
    }
    o.position = float4(corner / (size * 0.5), 0.0, 1.0);
    o.shape = float4(p, float(s.type), lineLength, 0.0);
    o.colour = float3(s.r, s.g, s.b) * s.brightness;
    o.a = s.a;
    o.b = s.b4;
    return o;
}

static const float4 kMaria[12] = {
    float4(0.72, 0.30, 11.111, 13.333), float4(0.58, -0.08, 10.0, 6.667), float4(0.38, 0.10, 6.25, 7.692),
    float4(0.27, 0.42, 8.333, 9.091),   float4(-0.20, 0.48, 4.762, 5.882), float4(0.45, -0.27, 14.286, 14.286),
    float4(-0.14, -0.30, 7.143, 9.091), float4(-0.45, -0.38, 12.5, 12.5),   float4(-0.55, 0.20, 5.882, 3.846),
    float4(-0.62, -0.10, 7.692, 5.556), float4(0.05, 0.76, 2.632, 14.286),  float4(0.04, 0.20, 11.111, 14.286),
};

float moonShade(float2 q, float p, float4 sun, float4 north) {
    float radius = max(p, 0.001);
    float d = length(q) / radius;
    float coverage = saturate((1.0 - d) * radius + 0.5);
    if (coverage <= 0.0) {
        return 0.0;
    }
    float2 unit = q / radius;
    float3 normal = float3(unit, sqrt(saturate(1.0 - d * d)));
    float lit = saturate(1.15 * dot(normal, sun.xyz));
    float u = dot(unit, float2(north.y, -north.x));
    float v = dot(unit, float2(north.x, north.y));
    float u2 = u + 0.09 * (fbm(3.1 * u + 1.7, 3.1 * v + 1.7, 4) - 0.5);
    float v2 = v + 0.09 * (fbm(3.1 * u + 8.3, 3.1 * v + 8.3, 4) - 0.5);
    float maria = 0.0;
    for (int i = 0; i < 12; ++i) {
        float du = (u2 - kMaria[i].x) * kMaria[i].z;
        float dv = (v2 - kMaria[i].y) * kMaria[i].w;
        maria += exp(-0.9 * (du * du + dv * dv));
    }
    float darkness = 0.55 * (1.0 - exp(-1.6 * maria));
    float cu = u + 0.12;
    float cv = v + 0.66;
    float crater2 = cu * cu + cv * cv;
    float albedo = (0.9 + 0.2 * fbm(14.0 * u + 3.1, 14.0 * v + 3.1, 3)) * (1.0 - darkness) +
                   0.3 * exp(-900.0 * crater2) + 0.05 * exp(-20.0 * crater2);
    return coverage * albedo * (lit + sun.w);
}

// Resolved stars in square cells of `cell` pixels; `found` is false in a
// cell without a star.
float cellStar(float2 q, float cell, float k, float phase, out bool found) {
    float i = floor(q.x / cell);
    float j = floor(q.y / cell);
    float h1 = hash2(floor(i + 137.0 * phase), floor(j + 137.0 * phase));
    float h2 = hash2(floor(1.7 * i + phase + 17.3), floor(1.7 * j + phase + 17.3));
    found = h2 < k;
    if (!found) {
        return 0.0;
    }
    float2 star = float2(i + 0.2 + 0.6 * h1, j + 0.2 + 0.6 * h2 / k) * cell;
    float2 d = q - star;
    return (0.4 + 0.6 * h1) * exp(-1.4 * dot(d, d));
}

float ellipseProfile(float2 q, float4 axes, float4 kind) {
    float det = axes.x * axes.w - axes.z * axes.y;
    if (abs(det) < 0.000001) {
        return 0.0; // squeezed to a line
    }
    float a = (axes.w * q.x - axes.z * q.y) / det;
    float b = (-axes.y * q.x + axes.x * q.y) / det;
    float r = length(float2(a, b));
    float edge = saturate((1.25 - r) * 4.0);
    uint objectClass = uint(kind.x + 0.5);
    float phase = kind.y;
    bool found;
    if (objectClass == 0u) { // galaxy
        float n = fbm(3.0 * a + 31.0 * phase, 3.0 * b + 31.0 * phase, 3);
        float core = exp(-1.9 * r);
        if (kind.z > 0.5) {
            core *= 1.0 + saturate(3.0 * r) * 0.3 *
                              (cos(2.0 * atan2(b, a) + 6.2831 * phase - 5.0 * log(max(r, 0.04))) - 1.0);
        }
        return edge * (core * (0.48 + 0.24 * n) + 0.7 * exp(-45.0 * r * r));
    }
    if (objectClass == 1u) { // globular cluster
        float star = cellStar(q, 2.2, 0.35, phase, found);
        float s = found ? 0.35 + 0.9 * star : 0.35;
        return edge * (s * exp(-3.0 * r * r) + 0.55 * exp(-22.0 * r * r));
    }
    if (objectClass == 2u) { // open cluster
        float star = cellStar(q, 4.0, 0.1, phase, found);
        return edge * (0.06 * exp(-2.0 * r * r) + 0.8 * saturate(3.0 * (1.1 - r)) * star);
    }
    if (objectClass == 3u) { // diffuse nebula
        float w1 = fbm(2.0 * a + 11.0 * phase, 2.0 * b + 11.0 * phase, 3);
        float w2 = fbm(2.0 * a + 23.0 * phase, 2.0 * b + 23.0 * phase, 3);
        float2 warped = float2(a + 0.35 * (w1 - 0.5), b + 0.35 * (w2 - 0.5));
        float n = fbm(2.4 * warped.x + 7.0 * phase, 2.4 * warped.y + 7.0 * phase, 4);
        return edge * (1.3 * saturate(1.1 - length(warped)) * pow(saturate(1.5 * n - 0.3), 1.4) +
                       0.25 * exp(-4.0 * r * r));
    }
    if (objectClass == 4u) { // planetary nebula: a ring over a faint centre
        float ring = (r - 0.62) / 0.24;
        return edge * (0.9 * exp(-ring * ring) + 0.3 * exp(-3.0 * r * r));
    }
    if (objectClass == 5u) { // supernova remnant
        float n = fbm(5.0 * (a + phase), 5.0 * (b + phase), 4);
        return edge * saturate(1.05 - r) * (0.35 + 1.2 * n * n);
    }
    if (objectClass == 6u) { // reflection nebula
        float n = fbm(3.0 * a + 31.0 * phase, 3.0 * b + 31.0 * phase, 3);
        return edge * exp(-2.2 * r * r) * (0.6 + 0.6 * n);
    }
    if (objectClass == 7u) { // star cloud
        float n = fbm(3.0 * a + 31.0 * phase, 3.0 * b + 31.0 * phase, 3);
        float star = cellStar(q, 2.0, 0.3, phase, found);
        return edge * saturate(1.1 - r) * (0.25 * n + 0.7 * star);
    }
    return 0.0; // double stars and asterisms: only their label
}

float4 PSSky(SkyVertex i) : SV_Target {
    float p = i.shape.x;
    int type = int(i.shape.y + 0.5);
    float2 q = i.quad;
    float shade = 0.0;
    if (type == kSpriteLine) {
        float len = i.shape.z;
        shade = saturate(p + 0.5 - abs(q.y)) * saturate(0.5 + 0.5 * min(q.x, len - q.x));
    } else if (type == kSpritePoint) {
        float sigma = max(p, 0.5);
        float g = exp(-dot(q, q) / (2.0 * sigma * sigma));
        float t = showTime();
        float phase = i.a.y;
        float twinkle = max(0.0, 1.0 + i.a.x * (0.6 * sin(6.2831 * phase + (9.0 + 7.0 * frac(13.7 * phase)) * t) +
                                                0.4 * sin(18.8493 * phase + (23.0 + 11.0 * frac(7.3 * phase)) * t)));
        shade = g * twinkle;
    } else if (type == kSpriteMoon) {
        shade = moonShade(q, p, i.a, i.b);
    } else if (type == kSpriteEllipse) {
        shade = ellipseProfile(q, i.a, i.b);
    }
    return float4(i.colour * shade, 0.0);
}
