// Smoke puffs as lit, noise-shaped, growing discs, added into the smoke
// target (premultiplied colour, optical depth in alpha). One instance per
// living puff, four vertices as a strip.
#include "drawing.hlsli"

StructuredBuffer<SmokeParticle> smoke : register(t0);
StructuredBuffer<uint> indices : register(t1);
Texture2D<float4> bloomLight : register(t3);
Texture2D<float> noise : register(t4);
SamplerState linearClamp : register(s0);
SamplerState linearWrap : register(s2);

struct SmokeVertex {
    float4 position : SV_Position;
    float2 corner : TEXCOORD0;
    float3 colour : COLOR;
    float4 shape : TEXCOORD1; // opacity, texture offset, age, rotation angle
};

static const uint kLightsOffset = 192u;
static const uint kLightBytes = 32u;

SmokeVertex culledPuff() {
    SmokeVertex o;
    o.position = kCulledPosition;
    o.corner = float2(0.0, 0.0);
    o.colour = float3(0.0, 0.0, 0.0);
    o.shape = float4(0.0, 0.0, 0.0, 0.0);
    return o;
}

// Light scattered toward the camera from the flash lights (Henyey-Greenstein
// phase with g = 0.45), plus the previous frame's bloom around the puff.
float3 puffLight(float3 position, float3 d, float2 centre) {
    float3 sum = float3(0.0, 0.0, 0.0);
    int count = min(viewInt(124u), 32);
    float3 toCamera = -d / length(d);
    for (int i = 0; i < count; ++i) {
        uint base = kLightsOffset + uint(i) * kLightBytes;
        float4 positionStrength = viewFloat4(base);
        float4 colourRadius = viewFloat4(base + 16u);
        float3 l = position - positionStrength.xyz;
        float distance2 = dot(l, l);
        float n2 = max(distance2, 0.001);
        float c = dot(l / sqrt(n2), toCamera);
        float phase = 0.7975 / pow(1.2025 - 0.9 * c, 1.5);
        sum += phase * positionStrength.w / (distance2 + colourRadius.w * colourRadius.w) * colourRadius.xyz;
    }
    float2 uv = centre * float2(viewFloat(40u), viewFloat(44u));
    float3 bloom = bloomLight.SampleLevel(linearClamp, uv, 0.0).rgb * viewFloat(108u);
    return sum * exposureScale() * 0.000004 + bloom;
}

SmokeVertex VSSmoke(uint v : SV_VertexID, uint instance : SV_InstanceID) {
    SmokeParticle p = smoke[indices[instance]];
    // The record holds size, growth and density (the puff's opacity).
    float radius = p.size + 2.0 * p.growth * (sqrt(1.0 + 4.0 * p.age) - 1.0);
    float sizeFloor = max(p.size, 0.1);
    float opacity = p.density * sizeFloor * sizeFloor / (radius * radius) * radius * saturate(p.age * 1.6667) *
                    saturate((p.lifetime - p.age) / (0.35 * p.lifetime)) * g_passF0.x;
    if (!(opacity >= 0.0001)) {
        return culledPuff();
    }
    float3 position = float3(p.px, p.py, p.pz);
    bool drawable;
    float2 centre = projectToPixel(position, drawable);
    if (!drawable) {
        return culledPuff();
    }
    float3 d = position - cameraPosition();
    float r = pixelsPerUnit() * radius / length(d);
    if (r < 0.75) {
        return culledPuff();
    }
    float2 size = viewSize();
    float largest = 0.35 * size.y;
    if (r > largest) {
        opacity *= largest / r; // a puff that would fill the view is drawn smaller and thinner
        r = largest;
    }
    if (centre.x + r < 0.0 || centre.y + r < 0.0 || centre.x - r > size.x || centre.y - r > size.y) {
        return culledPuff();
    }
    float3 colour = g_passI0.x != 0 ? puffLight(position, d, centre) : float3(0.0, 0.0, 0.0);
    colour += 0.5 * flashAmbient() + viewFloat(112u) * float3(0.003, 0.0028, 0.003);

    float2 corner = float2((v & 1u) != 0u ? 1.0 : -1.0, (v & 2u) != 0u ? 1.0 : -1.0);
    SmokeVertex o;
    o.position = pixelToClip(centre + r * corner);
    o.corner = corner;
    o.colour = colour;
    o.shape = float4(opacity, float(p.seed & 4095u) * 0.173, p.age, float(p.seed & 1023u) * 0.00614 + 0.02 * p.age);
    return o;
}

float4 PSSmoke(SmokeVertex i) : SV_Target {
    float rho2 = dot(i.corner, i.corner);
    if (rho2 >= 1.0) {
        discard;
    }
    float falloff = pow(1.0 - rho2, 1.5);
    float s = sin(i.shape.w);
    float c = cos(i.shape.w);
    float2 turned = float2(c * i.corner.x - s * i.corner.y, s * i.corner.x + c * i.corner.y);
    float2 uv = float2(0.42 * turned.x + i.shape.y, 0.42 * turned.y + 0.006 * i.shape.z);
    float n = 0.65 * noise.SampleLevel(linearWrap, uv, 0.0) + 0.35 * noise.SampleLevel(linearWrap, 2.3 * uv + 0.37, 0.0);
    float alpha = saturate((1.3 * n * n + 0.35) * falloff) * i.shape.x;
    return float4(i.colour * alpha, alpha);
}
