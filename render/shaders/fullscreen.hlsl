// The composite: one triangle over the output whose pixel program builds the
// night background (horizon glow, Milky Way or procedural stars, the Sun and
// Moon glows, the ground silhouette and the water reflection), lays the
// scene, smoke and bloom over it, applies exposure, lens ghosts, saturation
// and vignette, and maps the result to the display.
#include "drawing.hlsli"

Texture2D<float4> colourSource : register(t0);
Texture2D<float4> smokeTarget : register(t1);
Texture2D<float4> bloom : register(t2);
StructuredBuffer<float> exposureState : register(t4);
SamplerState linearClamp : register(s0);

// One triangle that covers the target.
float4 VSFullscreen(uint v : SV_VertexID) : SV_Position {
    return float4(float((v << 1) & 2u) * 2.0 - 1.0, 1.0 - float(v & 2u) * 2.0, 0.0, 1.0);
}

static const uint kGalacticRows = 1488u;

float groundKind() { return viewFloat(152u); }
float scenarioHash() { return viewFloat(148u); }

float3 viewDirection(float azimuth, float tangent) {
    return normalize(float3(sin(azimuth), tangent, cos(azimuth)));
}

// The tangent of elevation of the ground's skyline at azimuth A, or -1.
float skyline(float azimuth, float tangent) {
    float ground = groundKind();
    if (tangent > viewFloat(1476u) || ground < 0.5) {
        return -1.0;
    }
    float hash = scenarioHash();
    float a = azimuth + hash;
    int kind = int(ground + 0.5);
    if (kind == 1) { // hills
        return 0.01 + 0.022 * fbm(2.2 * a, hash, 4);
    }
    if (kind == 2) { // tree line with single trees
        float n = valueNoise2(900.0 * a, hash);
        return 0.006 + 0.012 * fbm(1.6 * a, hash, 3) + 0.006 * fbm(220.0 * a, 3.1 * hash, 3) + 0.004 * n * n * n;
    }
    if (kind == 3) { // city skyline
        float cell = floor(160.0 * a);
        float c = hash2(cell, floor(hash));
        float height = c > 0.85 ? 0.035 : (c > 0.6 ? 0.018 : 0.009);
        height *= 0.5 + 0.5 * hash2(cell, floor(hash + 7.0));
        return height + 0.004 + 0.003 * fbm(3.0 * a, hash, 2);
    }
    return -1.0;
}

float3 milkyWay(float azimuth, float tangent, float elevation) {
    float4 row0 = viewFloat4(kGalacticRows);
    float4 row1 = viewFloat4(kGalacticRows + 16u);
    float4 row2 = viewFloat4(kGalacticRows + 32u);
    float3 d = viewDirection(azimuth + row1.w, tangent);
    float l = atan2(dot(row1.xyz, d), dot(row0.xyz, d));
    float b = asin(clamp(dot(row2.xyz, d), -1.0, 1.0));
    float k = exp(-3.306 * l * l);
    float s = saturate((l + 0.55) * 5.0);
    float t = saturate((l - 1.0) * 3.33);
    float lane = (b - 0.018) / 0.028;
    float dust = 0.65 * smoothUnit(s) * (1.0 - smoothUnit(t)) * exp(-lane * lane);
    float width = b / (0.09 + 0.09 * k);
    float band = exp(-width * width) * (0.675 + 0.9 * k + 0.325 * cos(l)) *
                 (0.55 + 0.9 * fbm(7.0 * l + 11.0, 22.0 * b + 11.0, 4)) * (1.0 - dust) *
                 smoothUnit(saturate(4.0 * elevation));
    return band * row0.w * 0.0016 * float3(0.95, 0.92, 0.85);
}

float cellHash(float i, float j, float k) {
    return hash2(floor(i + k), floor(j + k));
}

float3 proceduralStars(float azimuth, float elevation) {
    float X = azimuth * pixelsPerUnit() / 3.0;
    float Y = elevation * pixelsPerUnit() / 3.0;
    float i = floor(X);
    float j = floor(Y);
    if (hash2(i, j) > 0.03 * viewFloat(176u) + 0.002) {
        return float3(0.0, 0.0, 0.0);
    }
    float2 place = float2(i + cellHash(i, j, 11.3), j + cellHash(i, j, 27.1));
    float2 d = 3.0 * (float2(X, Y) - place);
    float h = cellHash(i, j, 5.7);
    float brightness = 0.002 + 0.12 * pow(h, 7.0);
    float twinkle = 1.0 + 0.35 * sin((2.0 + 5.0 * cellHash(i, j, 2.2)) * showTime() + 6.28 * cellHash(i, j, 9.9));
    float tintHash = cellHash(i, j, 3.3);
    float3 tint = float3(0.75 + 0.25 * tintHash, 0.85, 1.0 - 0.3 * tintHash);
    return brightness * viewFloat(92u) * twinkle * smoothUnit(saturate(8.33 * elevation)) * exp(-1.6 * dot(d, d)) *
           tint;
}

float3 background(float azimuth, float tangent) {
    float horizon = viewFloat(112u);
    if (horizon == 0.0) {
        return float3(0.0, 0.0, 0.0);
    }
    float e = atan(tangent);
    float g = exp(-11.111 * max(e, 0.0));
    float3 base = float3(0.0011, 0.0016, 0.0034);
    float3 colour = horizon * (g * (viewFloat(1484u) * float3(0.006, 0.0052, 0.0048) - base) + base);
    bool starsOn = viewFloat(92u) > 0.0;
    bool realSky = viewFloat(kGalacticRows + 44u) > 0.5;
    if (realSky && starsOn && viewFloat(kGalacticRows + 12u) > 0.0) {
        colour += milkyWay(azimuth, tangent, e);
    } else if (!realSky && starsOn && e >= 0.004) {
        colour += proceduralStars(azimuth, e);
    }
    return colour;
}

float3 directLights(float3 direction) {
    float3 sum = float3(0.0, 0.0, 0.0);
    int count = min(viewInt(1472u), 8);
    for (int i = 0; i < count; ++i) {
        float4 directionIntensity = viewFloat4(1216u + uint(i) * 16u);
        float4 colourSize = viewFloat4(1344u + uint(i) * 16u);
        sum += directionIntensity.w /
               (colourSize.w + max(0.0, 2.0 - 2.0 * dot(direction, directionIntensity.xyz))) * colourSize.rgb;
    }
    return sum;
}

// Transmittance of the smoke and the colour it adds.
float3 smokeOver(float2 uv, out float transmittance) {
    float4 smoke = smokeTarget.SampleLevel(linearClamp, uv, 0.0);
    transmittance = exp(-smoke.a);
    return smoke.a > 0.00001 ? smoke.rgb / smoke.a * (1.0 - transmittance) : float3(0.0, 0.0, 0.0);
}

float3 sampleScene(float2 uv) { return colourSource.SampleLevel(linearClamp, uv, 0.0).rgb; }
float3 sampleBloom(float2 uv) { return bloom.SampleLevel(linearClamp, uv, 0.0).rgb; }

float3 agxTonemap(float3 c) {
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
    return pow(saturate(y), 2.2);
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

float4 PSComposite(float4 position : SV_Position) : SV_Target {
    float2 size = viewSize();
    float2 uv = position.xy / size;
    float x = 2.0 * uv.x - 1.0;
    float y = 1.0 - 2.0 * uv.y;
    float A = viewHalfWidth() * x + viewCentreX();
    float E = viewHalfHeight() * y + viewCentreY();
    float3 direction = viewDirection(A, E);
    float3 ambient = flashAmbient();
    float bloomStrength = viewFloat(96u);
    int ground = int(groundKind() + 0.5);

    float S = skyline(A, E);
    bool water = viewFloat(120u) > 0.5 && E < 0.0;
    bool groundPixel = !water && (E < S || (E < 0.0 && ground != 0));
    float3 colour;
    float bloomWeight;
    if (water) {
        float t = showTime();
        float r = (valueNoise2(900.0 * A, 0.8 * t - 4000.0 * E) - 0.5) * (0.002 - 0.4 * E);
        float mirroredA = A + 0.3 * r;
        float mirroredE = r - E;
        float2 mirroredUv = float2(uv.x + 0.3 * r * pixelsPerUnit() / size.x,
                                   0.5 - 0.5 * (mirroredE - viewCentreY()) / viewHalfHeight());
        float mirroredT;
        float3 mirroredSmoke = smokeOver(mirroredUv, mirroredT);
        float3 reflection =
            (sampleScene(mirroredUv) + 0.02 * ambient + background(mirroredA, mirroredE) +
             directLights(viewDirection(mirroredA, mirroredE))) * mirroredT +
            mirroredSmoke + bloomStrength * sampleBloom(mirroredUv);
        colour = reflection * (0.25 - 0.2 * saturate(-8.0 * E));
        bloomWeight = 0.3;
    } else if (groundPixel) {
        colour = (0.004 + 0.02 * saturate(1.0 - 250.0 * (S - E))) * ambient; // the rim catches the flashes
        if (ground == 3 && E <= S) {
            float hash = scenarioHash();
            float h = hash2(floor(floor(4200.0 * A) + hash), floor(floor(4200.0 * E) + hash));
            if (h > 0.93) {
                colour += (h + 0.4) * float3(0.0025, 0.001875, 0.001125); // lit windows
            }
        }
        bloomWeight = 0.8;
    } else {
        float T;
        float3 smoke = smokeOver(uv, T);
        colour = (background(A, E) + directLights(direction) + sampleScene(uv) + 0.02 * ambient) * T + smoke;
        bloomWeight = 1.0;
    }

    if (viewFloat(1480u) > 0.5) { // lens ghosts
        float2 centred = float2(uv.x - 0.5, 0.6 * (uv.y - 0.5));
        float fade = saturate(1.0 - 1.1 * length(centred));
        colour += (sampleBloom(0.5 + (0.5 - uv) * 0.55) * float3(0.021, 0.033, 0.06) +
                   sampleBloom(0.5 + (0.5 - uv) * 1.35) * float3(0.035, 0.0245, 0.01225)) * fade;
    }

    float3 c = (colour + bloomStrength * sampleBloom(uv) * bloomWeight) * exposureState[0];
    float luminance = dot(c, kLuminance);
    c = max(0.0, luminance + (c - luminance) * viewFloat(172u));
    float aspect = size.x / size.y;
    float vx = 0.35 * aspect * x;
    c *= 1.0 - viewFloat(180u) * saturate(0.35 * (vx * vx + y * y));

    if (viewFloat(188u) == 1.0) {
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

    int toneMapper = viewInt(160u);
    float3 mapped = toneMapper == 1 ? acesTonemap(c) : (toneMapper == 2 ? neutralTonemap(c) : agxTonemap(c));
    float3 encoded = srgbEncode(mapped);
    float grainOffset = 711.0 * frac(61.0 * showTime());
    float grain = (hash2(position.x + grainOffset, position.y + grainOffset) - 0.5) *
                  (viewFloat(184u) * 0.03 + 1.0 / 255.0);
    return float4(encoded + grain, 1.0);
}
