#pragma once
// The flat 2D quads drawn last on each output: sky labels and grid marks,
// the compass strip and the diagnostics panel, in output pixels, textured
// from the renderer's font atlas or solid. Pure functions; engine thread.

#include "sky/sky_overlay_records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vl {

// GPU buffer record read by the overlay shaders (48 bytes).
struct OverlayQuad {
    float rect[4] = {0, 0, 0, 0};   // x0, y0, x1, y1 in output pixels, y downward
    float uv[4] = {-1, 0, 0, 0};    // left, top, right, bottom in the atlas; left -1 = solid
    float colour[4] = {0, 0, 0, 0}; // r, g, b, a
};
static_assert(sizeof(OverlayQuad) == 48);

// Cell size and size of the font atlas; 16 cells per row.
struct FontGrid {
    float cellWidth = 8;
    float cellHeight = 16;
    float atlasWidth = 128;
    float atlasHeight = 96;
};

// The atlas glyph of a character code: c - 32 for 32..127, the question mark otherwise.
int32_t glyphIndex(int32_t code);

// Appends one record's rectangles and text runs.
void appendOverlayQuads(const OverlayLists& lists, const FontGrid& font, std::vector<OverlayQuad>& quads);

// Appends the diagnostics panel: a dark box behind the lines, then the glyphs.
void appendTextPanel(const std::vector<std::wstring>& lines, const FontGrid& font, std::vector<OverlayQuad>& quads);

} // namespace vl
