#pragma once
// The twelve palette colours a shell's three colour indices point into, and
// the eight weighting schemes (the `Palette` setting) from which a salvo draws
// its colours. The table is read directly by the burst recipes and by salvo
// scoring.

#include "core/vec3.h"
#include "show/pcg32.h"

#include <array>
#include <cstdint>

namespace vl {

struct PaletteColor {
    float r, g, b;    // linear RGB of unit Rec. 709 luminance
    float brightness;
    float hue;        // 0..1 around the wheel; -1 for white, gold and silver
    const char* name;
};

inline constexpr int kPaletteColorCount = 12;
inline constexpr int kPaletteSchemeCount = 8;

// Indices the recipes name directly.
inline constexpr int kColourRed = 0;
inline constexpr int kColourOrange = 1;
inline constexpr int kColourYellow = 2;
inline constexpr int kColourBlue = 6;
inline constexpr int kColourWhite = 9;
inline constexpr int kColourGold = 10;
inline constexpr int kColourSilver = 11;

const std::array<PaletteColor, kPaletteColorCount>& paletteColors();

// Colour by index; an index outside 0..11 reads as white.
const PaletteColor& paletteColor(int index);
Vec3 paletteRgb(int index);
// White, gold and silver have no hue.
bool isAchromatic(int index);

// The twelve weights of a scheme; the scheme is clamped to 0..7.
const std::array<float, kPaletteColorCount>& paletteSchemeWeights(int scheme);

// A first colour by the scheme's weights (one generator step); 0 when every
// weight is 0.
int pickPaletteColor(int scheme, Pcg32& rng);

// A colour other than `excluded`, preferring hues far from it (one step).
// Gold, or silver when gold is the excluded one, when nothing else may be drawn.
int pickOtherPaletteColor(int scheme, Pcg32& rng, int excluded);

} // namespace vl
