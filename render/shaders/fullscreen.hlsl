// The composite: one triangle over the output whose pixel program lays the
// night background (drawn by the sky background pass, plus the stars'
// twinkle and the glows of the direct lights), the ground silhouette or the
// water reflection, the scene, smoke and bloom (laid together at the scene's
// size by the bloom's fold, see bloom_passes.hlsl), applies exposure, lens
// ghosts, saturation and vignette, and maps the result to the display.
//
// The program is specialised for what a frame uses (tone curve, HDR, water,
// ground, lens ghosts, background, the number of direct lights): a switch
// left at -1 is read from the view constants instead. Only the specialised
// forms are fast on devices that run every branch and loop for every pixel.
#define VL_OWN_B2
#define VL_VIEW_ROWS_ELSEWHERE
#include "fullscreen_triangle.hlsli"
#include "view_records.hlsli"

// The exposure state, read as constants: [0] is the exposure multiplier.
cbuffer ExposureState : register(b2) {
    float4 g_exposure[4];
};

// The software device reads a constant buffer lane by lane, with a bounds
// check, in every pixel program (as the first lane may not run there),
// where a vertex program reads it once. So the vertex program hands on the
// rows of the view constants that the composite reads, and the exposure, as
// flat varyings: the window, time and switches (rows 0 to 11) and the
// direct lights with their count and switches (rows 76 to 92).
static const uint kLowRows = 12u;
static const uint kLightRowsFirst = 76u;
static const uint kLightRows = 17u;

struct CompositeVertex {
    float4 position : SV_Position;
    nointerpolation float4 lowRows[12] : VIEWLOW;
    nointerpolation float4 lightRows[17] : VIEWLIGHTS;
    nointerpolation float exposure : EXPOSURE;
};

static float4 g_lowRows[12];
static float4 g_lightRows[17];

float4 viewRow(uint row) {
    if (row < kLowRows) {
        return g_lowRows[row];
    }
    if (row >= kLightRowsFirst && row < kLightRowsFirst + kLightRows) {
        return g_lightRows[row - kLightRowsFirst];
    }
    return g_view[row];
}

#include "sky_background.hlsli"

Texture2DArray<float4> fold : register(t2);
Texture2D<float4> skyBackground : register(t3); // see sky_background.hlsl
SamplerState linearClamp : register(s0);
SamplerState pointClamp : register(s1);

[[vk::constant_id(0)]] const int kToneMapper = -1; // 0 filmic, 1 ACES, 2 neutral
[[vk::constant_id(1)]] const int kHdr = -1;
[[vk::constant_id(2)]] const int kWater = -1;
[[vk::constant_id(3)]] const int kGround = -1;     // groundKindOf
[[vk::constant_id(4)]] const int kLensGhosts = -1;
[[vk::constant_id(5)]] const int kBackground = -1; // 0 none, 1 drawn, 2 drawn with twinkling stars
// Direct lights evaluated: 0, 1, 2, 4 or 8 (the renderer zeroes the entries
// beyond the record's count, which then add nothing).
[[vk::constant_id(6)]] const int kDirectLights = -1;

// One triangle that covers the target, with the composite's constants.
CompositeVertex VSComposite(uint v : SV_VertexID) {
    CompositeVertex vertex;
    vertex.position = fullscreenTriangle(v);
    [unroll] for (uint i = 0u; i < kLowRows; ++i) {
        vertex.lowRows[i] = g_view[i];
    }
    [unroll] for (uint k = 0u; k < kLightRows; ++k) {
        vertex.lightRows[k] = g_view[kLightRowsFirst + k];
    }
    vertex.exposure = g_exposure[0].x;
    return vertex;
}

int toneMapper() {
    if (kToneMapper >= 0) {
        return kToneMapper;
    }
    int chosen = viewInt(160u);
    return chosen == 1 || chosen == 2 ? chosen : 0;
}
bool hdrOutput() { return kHdr >= 0 ? kHdr == 1 : viewFloat(188u) == 1.0; }
bool waterOn() { return kWater >= 0 ? kWater == 1 : viewFloat(120u) > 0.5; }
int groundKind() { return kGround >= 0 ? kGround : groundKindOf(groundValue()); }
bool lensGhostsOn() { return kLensGhosts >= 0 ? kLensGhosts == 1 : viewFloat(1480u) > 0.5; }
int backgroundKind() {
    if (kBackground >= 0) {
        return kBackground;
    }
    int mode = skyModeOf();
    return mode < 0 ? 0 : (mode == kSkyProceduralStars ? 2 : 1);
}

float3 directLight(int i, float3 direction) {
    float4 directionIntensity = viewFloat4(1216u + uint(i) * 16u);
    float4 colourSize = viewFloat4(1344u + uint(i) * 16u);
    return directionIntensity.w / (colourSize.w + max(0.0, 2.0 - 2.0 * dot(direction, directionIntensity.xyz))) *
           colourSize.rgb;
}

// The Sun, Moon and flash glows in a direction.
float3 directLights(float azimuth, float tangent) {
    float3 sum = float3(0.0, 0.0, 0.0);
    if (kDirectLights == 0) {
        return sum;
    }
    float3 direction = viewDirection(azimuth, tangent);
    if (kDirectLights > 0) {
        [unroll] for (int i = 0; i < 8; ++i) {
            if (i < kDirectLights) {
                sum += directLight(i, direction);
            }
        }
        return sum;
    }
    int count = min(viewInt(1472u), 8);
    for (int i = 0; i < count; ++i) {
        sum += directLight(i, direction);
    }
    return sum;
}

// The sky in a direction (azimuth, tangent) that lies at `uv` on the view,
// from a texel of the drawn background.
float3 skyAt(float4 drawn, float azimuth, float tangent) {
    int kind = backgroundKind();
    if (kind == 0) {
        return float3(0.0, 0.0, 0.0);
    }
    float3 colour = drawn.rgb;
    if (kind == 2) {
        colour += max(-drawn.a, 0.0) * proceduralStarLight(azimuth, atan(tangent));
    }
    return colour;
}

// The fold's layers: the sky layer (rgb: the scene behind the smoke, the
// smoke's light and the bloom at its strength; alpha: the smoke's
// transmittance) and the bloom alone.
static const float kSkyLayer = 0.0;
static const float kBloomLayer = 1.0;

float4 sampleFold(float2 uv, float layer) { return fold.SampleLevel(linearClamp, float3(uv, layer), 0.0); }
float3 sampleBloom(float2 uv) { return sampleFold(uv, kBloomLayer).rgb; }

// The filmic curve up to its outset and clamp: display-linear after pow 2.2.
float3 agxCurve(float3 c) {
    // Inset matrix, by columns.
    float3 x = c.r * float3(0.842479062253094, 0.0423282422610123, 0.0423756549057051) +
               c.g * float3(0.0784335999999992, 0.878468636469772, 0.0784336) +
               c.b * float3(0.0792237451477643, 0.0791661274605434, 0.879142973793104);
    const float minEv = -12.47393;
    const float maxEv = 4.026069;
    x = clamp(log2(max(x, 1e-10)), minEv, maxEv);
    x = (x - minEv) / (maxEv - minEv);
    float3 x2 = x * x;
    float3 x4 = x2 * x2;
    x = 15.5 * x4 * x2 - 40.14 * x4 * x + 31.96 * x4 - 6.868 * x2 * x + 0.4298 * x2 + 0.1191 * x - 0.00232;
    float3 y = x.r * float3(1.19687900512017, -0.0528968517574562, -0.0529716355144438) +
               x.g * float3(-0.0980208811401368, 1.15190312990417, -0.0980434501171241) +
               x.b * float3(-0.0990297440797205, -0.0989611768448433, 1.15107367264116);
    return saturate(y);
}

float3 acesTonemap(float3 c) {
    float3 x = 0.6 * c;
    return saturate(x * (2.51 * x + 0.03) / (x * (2.43 * x + 0.59) + 0.14));
}

float3 neutralTonemap(float3 c) {
    const float startCompression = 0.8 - 0.04;
    const float desaturation = 0.15;
    float x = min(c.r, min(c.g, c.b));
    float offset = x < 0.08 ? x - 6.25 * x * x : 0.04;
    c -= offset;
    float peak = max(c.r, max(c.g, c.b));
    if (peak < startCompression) {
        return c;
    }
    const float d = 1.0 - startCompression;
    float newPeak = 1.0 - d * d / (peak + d - startCompression);
    c *= newPeak / peak;
    float g = 1.0 - 1.0 / (desaturation * (peak - newPeak) + 1.0);
    return lerp(c, float3(newPeak, newPeak, newPeak), g);
}

float3 srgbEncode(float3 c) {
    float3 low = 12.92 * c;
    float3 high = 1.055 * pow(max(c, 0.0), 1.0 / 2.4) - 0.055;
    return float3(c.r <= 0.0031308 ? low.r : high.r, c.g <= 0.0031308 ? low.g : high.g,
                  c.b <= 0.0031308 ? low.b : high.b);
}

// The filmic curve's output y in [0, 1] as sRGB of y^2.2, with one logarithm
// and one power: y^2.2 <= 0.0031308 exactly where log2(y) <= log2(0.0031308)
// / 2.2, and then the sRGB value is 12.92 y^2.2, else 1.055 y^(2.2/2.4) - 0.055.
float3 agxEncoded(float3 c) {
    const float lowestHigh = -3.7814786; // log2(0.0031308) / 2.2
    float3 l = log2(agxCurve(c));
    bool3 low = l <= lowestHigh;
    float3 power = exp2(l * float3(low.r ? 2.2 : 2.2 / 2.4, low.g ? 2.2 : 2.2 / 2.4, low.b ? 2.2 : 2.2 / 2.4));
    return float3(low.r ? 12.92 * power.r : 1.055 * power.r - 0.055, low.g ? 12.92 * power.g : 1.055 * power.g - 0.055,
                  low.b ? 12.92 * power.b : 1.055 * power.b - 0.055);
}

float4 PSComposite(CompositeVertex input) : SV_Target {
    g_lowRows = input.lowRows;
    g_lightRows = input.lightRows;
    float4 position = input.position;
    float2 size = viewSize();
    float2 uv = position.xy / size;
    float x = 2.0 * uv.x - 1.0;
    float y = 1.0 - 2.0 * uv.y;
    float A = viewHalfWidth() * x + viewCentreX();
    float E = viewHalfHeight() * y + viewCentreY();
    float3 ambient = flashAmbient();
    float bloomStrength = viewFloat(96u);
    int ground = groundKind();
    bool silhouette = ground >= 1 && ground <= 3;
    bool drawnBackground = backgroundKind() != 0 || silhouette;

    // The pixel's own texel (a point sample at its centre is cheaper than a
    // bounds-checked load on the software device).
    float4 drawn =
        drawnBackground ? skyBackground.SampleLevel(pointClamp, uv, 0.0) : float4(0.0, 0.0, 0.0, 0.0);
    // S - E: the skyline's height above the pixel, or as if it were at -1.
    float aboveSkyline = silhouette && drawn.a > 0.0 ? drawn.a : -1.0 - E;
    bool water = waterOn() && E < 0.0;
    bool groundPixel = !water && (aboveSkyline > 0.0 || (E < 0.0 && ground != 0));

    // A water pixel shows the sky, scene and smoke of its mirrored direction
    // (rippled), a sky pixel those of its own.
    float2 at = uv;
    float atA = A;
    float atE = E;
    if (waterOn()) {
        float r = (valueNoise2(900.0 * A, 0.8 * showTime() - 4000.0 * E) - 0.5) * (0.002 - 0.4 * E);
        float2 mirroredUv = float2(uv.x + 0.3 * r * pixelsPerUnit() / size.x,
                                   0.5 - 0.5 * (r - E - viewCentreY()) / viewHalfHeight());
        at = water ? mirroredUv : uv;
        atA = water ? A + 0.3 * r : A;
        atE = water ? r - E : E;
        if (drawnBackground) {
            drawn = water ? skyBackground.SampleLevel(linearClamp, at, 0.0) : drawn;
        }
    }
    // One sample of the fold: a ground pixel shows only the bloom, any other
    // the sky layer of its direction, with the bloom of that direction.
    float4 folded = sampleFold(at, groundPixel ? kBloomLayer : kSkyLayer);
    float3 sky = (skyAt(drawn, atA, atE) + directLights(atA, atE) + 0.02 * ambient) * folded.a + folded.rgb;

    float3 colour;
    if (water) {
        colour = sky * (0.25 - 0.2 * saturate(-8.0 * E)) + 0.3 * bloomStrength * sampleBloom(uv);
    } else if (groundPixel) {
        // The rim catches the flashes.
        colour = (0.004 + 0.02 * saturate(1.0 - 250.0 * aboveSkyline)) * ambient + 0.8 * bloomStrength * folded.rgb;
        if (ground == 3 && aboveSkyline >= 0.0) {
            float hash = scenarioHash();
            float h = hash2(floor(floor(4200.0 * A) + hash), floor(floor(4200.0 * E) + hash));
            if (h > 0.93) {
                colour += (h + 0.4) * float3(0.0025, 0.001875, 0.001125); // lit windows
            }
        }
    } else {
        colour = sky;
    }

    if (lensGhostsOn()) {
        float2 centred = float2(uv.x - 0.5, 0.6 * (uv.y - 0.5));
        float fade = saturate(1.0 - 1.1 * length(centred));
        colour += (sampleBloom(0.5 + (0.5 - uv) * 0.55) * float3(0.021, 0.033, 0.06) +
                   sampleBloom(0.5 + (0.5 - uv) * 1.35) * float3(0.035, 0.0245, 0.01225)) * fade;
    }

    float3 c = colour * input.exposure;
    float luminance = dot(c, kLuminance);
    c = max(0.0, luminance + (c - luminance) * viewFloat(172u));
    float aspect = size.x / size.y;
    float vx = 0.35 * aspect * x;
    c *= 1.0 - viewFloat(180u) * saturate(0.35 * (vx * vx + y * y));

    if (hdrOutput()) {
        c *= viewFloat(164u); // nits
        float P = viewFloat(168u);
        float m = max(c.r, max(c.g, c.b));
        float knee = 0.6 * P;
        if (m > knee) {
            float over = m - knee;
            float compressed = knee + 0.4 * P * over / (over + 0.4 * P);
            c *= compressed / m;
            c = lerp(c, dot(c, kLuminance), 0.6 * saturate(over / (4.0 * P)));
        }
        return float4(c * 0.0125, 1.0); // scRGB: 1.0 is 80 nits
    }

    int curve = toneMapper();
    float3 encoded = curve == 1 ? srgbEncode(acesTonemap(c)) : (curve == 2 ? srgbEncode(neutralTonemap(c)) : agxEncoded(c));
    float grainOffset = 711.0 * frac(61.0 * showTime());
    float grain = (hash2(position.x + grainOffset, position.y + grainOffset) - 0.5) *
                  (viewFloat(184u) * 0.03 + 1.0 / 255.0);
    return float4(encoded + grain, 1.0);
}
