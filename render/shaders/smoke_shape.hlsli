// The shape of a prepared puff at a point of its square, shared by its
// drawing and by the smoke splat: a disc fading as (1 - rho^2)^1.5 toward
// its edge, shaped by two samples of the turned noise texture.
#ifndef VL_SMOKE_SHAPE_HLSLI
#define VL_SMOKE_SHAPE_HLSLI

Texture2D<float> noise : register(t4);
SamplerState linearWrap : register(s2);

// The puff's optical depth at `corner` (its square's coordinates, -1 to 1
// across); 0 outside its disc. `shape` is (opacity, texture offset, age),
// `turn` the cosine and sine of the noise's rotation.
float puffAlpha(float2 corner, float3 shape, float2 turn) {
    float rho2 = dot(corner, corner);
    float inside = 1.0 - rho2;
    float falloff = inside * sqrt(max(inside, 0.0)); // inside^1.5, without pow's exp2(log2) approximations
    float c = turn.x;
    float s = turn.y;
    float2 turned = float2(c * corner.x - s * corner.y, s * corner.x + c * corner.y);
    float2 uv = float2(0.42 * turned.x + shape.y, 0.42 * turned.y + 0.006 * shape.z);
    float n = 0.65 * noise.SampleLevel(linearWrap, uv, 0.0) + 0.35 * noise.SampleLevel(linearWrap, 2.3 * uv + 0.37, 0.0);
    return saturate((1.3 * n * n + 0.35) * falloff) * shape.x;
}

#endif
