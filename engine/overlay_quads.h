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

// Breaks lines longer than `maxChars` (at least 1) at their last space
// within the limit, or in a word that alone is longer; a continued line is
// indented by two spaces.
std::vector<std::wstring> wrapPanelLines(const std::vector<std::wstring>& lines, size_t maxChars);

// Appends the diagnostics panel: a dark box behind the lines, then the
// glyphs. Lines are broken so that the box ends within `viewWidth` pixels
// (0: no limit).
void appendTextPanel(const std::vector<std::wstring>& lines, const FontGrid& font, float viewWidth,
                     std::vector<OverlayQuad>& quads);

} // namespace vl
