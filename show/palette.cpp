/*
 * Holds the colour and scheme tables and draws colours from them by weight. A pick takes the
 * scheme's weights, for a second colour rescales them by hue distance from the first, and passes
 * them to `weightedIndex`, whose negative result leads to a fixed fallback. The tables are
 * constant, so the caller's generator is the only state that changes.
 */
#include "show/palette.h"

#include <algorithm>
#include <cmath>

namespace vl {
namespace {

// Row order is the colour index: the `kColour` constants and the columns of `kSchemes` rely on it,
// so a row cannot be moved alone.
constexpr std::array<PaletteColor, kPaletteColorCount> kColours = {{
    {4.0613f, 0.1828f, 0.0812f, 0.85f, 0.0f, "red"},
    {2.3292f, 0.6988f, 0.0699f, 0.95f, 0.07f, "orange"},
    {1.3811f, 0.9668f, 0.2072f, 1.15f, 0.14f, "yellow"},
    {0.2610f, 1.3048f, 0.1566f, 1.0f, 0.33f, "green"},
    {0.6564f, 1.1935f, 0.0955f, 1.05f, 0.25f, "lime"},
    {0.0844f, 1.2666f, 1.0555f, 0.8f, 0.48f, "teal"},
    {0.3245f, 0.8923f, 4.0559f, 0.42f, 0.64f, "blue"},
    {2.2117f, 0.3686f, 3.6862f, 0.5f, 0.76f, "purple"},
    {2.3196f, 0.5799f, 1.2758f, 0.7f, 0.92f, "pink"},
    {1.0272f, 0.9964f, 0.9553f, 1.5f, -1.0f, "white"},
    {1.5972f, 0.8944f, 0.2875f, 0.95f, -1.0f, "gold"},
    {0.9594f, 1.0030f, 1.0902f, 1.3f, -1.0f, "silver"},
}};

using Weights = std::array<float, kPaletteColorCount>;

constexpr std::array<Weights, kPaletteSchemeCount> kSchemes = {{
    {1.0f, 0.4f, 0.3f, 0.9f, 0.3f, 0.3f, 0.7f, 0.6f, 0.3f, 0.5f, 0.9f, 0.6f}, // natural mix
    {1.0f, 0.2f, 0.2f, 1.0f, 0.0f, 0.0f, 0.8f, 0.3f, 0.0f, 0.6f, 0.7f, 0.5f}, // classic
    {1.0f, 0.9f, 0.7f, 0.2f, 0.3f, 0.0f, 0.0f, 0.2f, 0.6f, 0.2f, 1.0f, 0.1f}, // warm
    {0.1f, 0.0f, 0.0f, 0.8f, 0.3f, 1.0f, 1.0f, 0.9f, 0.3f, 0.5f, 0.0f, 1.0f}, // cool
    {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.4f}, // red, white and blue
    {0.2f, 0.4f, 0.4f, 0.3f, 0.5f, 0.7f, 0.5f, 0.7f, 1.0f, 0.4f, 0.2f, 0.4f}, // pastel
    {0.0f, 0.0f, 0.1f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.4f, 1.0f, 1.0f}, // gold and silver
    {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.3f, 0.3f, 0.3f}, // rainbow
}};

bool validIndex(int index) { return index >= 0 && index < kPaletteColorCount; }

// Factor on a candidate's weight by how far its hue lies from the excluded one.
float hueContrastFactor(int excluded, int candidate) {
    if (!validIndex(excluded) || isAchromatic(excluded) || isAchromatic(candidate))
        return 1.0f;
    const float d = std::fabs(kColours[excluded].hue - kColours[candidate].hue);
    // Hue wraps around at 1, so the shorter way round counts: red at 0 and pink at 0.92 are 0.08
    // apart, which makes them near neighbours with factor 0.25.
    const float circular = std::min(d, 1.0f - d);
    if (circular > 0.28f)
        return 1.4f;
    if (circular > 0.12f)
        return 0.8f;
    return 0.25f;
}

} // namespace

const std::array<PaletteColor, kPaletteColorCount>& paletteColors() { return kColours; }

const PaletteColor& paletteColor(int index) {
    return kColours[validIndex(index) ? index : kColourWhite];
}

Vec3 paletteRgb(int index) {
    const PaletteColor& c = paletteColor(index);
    return {c.r, c.g, c.b};
}

// A negative hue marks the colours without one. An invalid index also counts as achromatic,
// because it reads as white.
bool isAchromatic(int index) { return paletteColor(index).hue < 0.0f; }

const std::array<float, kPaletteColorCount>& paletteSchemeWeights(int scheme) {
    return kSchemes[static_cast<std::size_t>(std::clamp(scheme, 0, kPaletteSchemeCount - 1))];
}

int pickPaletteColor(int scheme, Pcg32& rng) {
    const int index = weightedIndex(rng, paletteSchemeWeights(scheme));
    return index < 0 ? 0 : index;
}

int pickOtherPaletteColor(int scheme, Pcg32& rng, int excluded) {
    const Weights& base = paletteSchemeWeights(scheme);
    Weights weights{};
    for (int i = 0; i < kPaletteColorCount; ++i) {
        // Skipped entries keep weight 0 and cannot be drawn. The negated test also drops a NaN
        // weight.
        if (i == excluded || !(base[i] > 0.0f))
            continue;
        // In the classic scheme with red excluded, green gets 1.0 * 1.4 = 1.4 and orange 0.2 *
        // 0.25 = 0.05.
        weights[i] = base[i] * hueContrastFactor(excluded, i);
    }
    const int index = weightedIndex(rng, weights);
    if (index >= 0)
        return index;
    // Even this fallback differs from `excluded`, so callers can rely on two distinct colours.
    return excluded == kColourGold ? kColourSilver : kColourGold;
}

} // namespace vl
