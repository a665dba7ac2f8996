// The night background behind the fireworks, as functions of a view
// direction: the horizon glow, the Milky Way, the procedural star field and
// the ground's skyline. The sky background pass evaluates the parts that
// change only with the sky or the view once per pixel; the composite adds
// what changes every frame (the stars' twinkle).
#ifndef VL_SKY_BACKGROUND_HLSLI
#define VL_SKY_BACKGROUND_HLSLI

#include "drawing.hlsli"

static const uint kGalacticRows = 1488u;

// What the sky background holds, as the sky background pass is specialised.
static const int kSkyGlowOnly = 0;
static const int kSkyMilkyWay = 1;
static const int kSkyProceduralStars = 2;

float groundValue() { return viewFloat(152u); }
float scenarioHash() { return viewFloat(148u); }
bool starsOn() { return viewFloat(92u) > 0.0; }
bool realSky() { return viewFloat(kGalacticRows + 44u) > 0.5; }

// The ground choice as the composite tells its kinds apart: 0 none, 1 hills,
// 2 tree line, 3 city skyline, 4 any other value (ground below the horizon,
// no silhouette).
int groundKindOf(float value) {
    int kind = int(value + 0.5);
    return kind >= 0 && kind <= 3 ? kind : 4;
}

// The sky's mode by the view constants; the horizon value 0 means no
// background at all (-1).
int skyModeOf() {
    if (viewFloat(112u) == 0.0) {
        return -1;
    }
    if (realSky()) {
        return starsOn() && viewFloat(kGalacticRows + 12u) > 0.0 ? kSkyMilkyWay : kSkyGlowOnly;
    }
    return starsOn() ? kSkyProceduralStars : kSkyGlowOnly;
}

// Azimuth and tangent of elevation at a normalised position of the view.
float2 viewAngles(float2 uv) {
    float x = 2.0 * uv.x - 1.0;
    float y = 1.0 - 2.0 * uv.y;
    return float2(viewHalfWidth() * x + viewCentreX(), viewHalfHeight() * y + viewCentreY());
}

float3 viewDirection(float azimuth, float tangent) {
    return normalize(float3(sin(azimuth), tangent, cos(azimuth)));
}

// The tangent of elevation of the skyline of ground kind 1 to 3 at an
// azimuth; -1 for the other kinds.
float skylineHeight(int kind, float azimuth) {
    float hash = scenarioHash();
    float a = azimuth + hash;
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

float3 horizonGlow(float elevation) {
    float g = exp(-11.111 * max(elevation, 0.0));
    float3 base = float3(0.0011, 0.0016, 0.0034);
    return viewFloat(112u) * (g * (viewFloat(1484u) * float3(0.006, 0.0052, 0.0048) - base) + base);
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

// The procedural star field is made of cells of 3 x 3 pixels at the
// horizon, each holding at most one star.
float2 starCellPosition(float azimuth, float elevation) {
    return float2(azimuth, elevation) * (pixelsPerUnit() / 3.0);
}

float cellHash(float2 cell, float k) {
    return hash2(floor(cell.x + k), floor(cell.y + k));
}

// A procedural star's light at a direction without its twinkle and tint:
// brightness, stars value, fade toward the horizon and the star's shape.
float proceduralStarAmount(float azimuth, float elevation) {
    if (elevation < 0.004) {
        return 0.0;
    }
    float2 position = starCellPosition(azimuth, elevation);
    float2 cell = floor(position);
    if (hash2(cell.x, cell.y) > 0.03 * viewFloat(176u) + 0.002) {
        return 0.0;
    }
    float2 place = cell + float2(cellHash(cell, 11.3), cellHash(cell, 27.1));
    float2 d = 3.0 * (position - place);
    float h = cellHash(cell, 5.7);
    float brightness = 0.002 + 0.12 * pow(h, 7.0);
    return brightness * viewFloat(92u) * smoothUnit(saturate(8.33 * elevation)) * exp(-1.6 * dot(d, d));
}

// The twinkle and tint of the star of the cell at a direction, by which its
// amount is multiplied.
float3 proceduralStarLight(float azimuth, float elevation) {
    float2 cell = floor(starCellPosition(azimuth, elevation));
    float twinkle = 1.0 + 0.35 * sin((2.0 + 5.0 * cellHash(cell, 2.2)) * showTime() + 6.28 * cellHash(cell, 9.9));
    float tintHash = cellHash(cell, 3.3);
    return twinkle * float3(0.75 + 0.25 * tintHash, 0.85, 1.0 - 0.3 * tintHash);
}

#endif
