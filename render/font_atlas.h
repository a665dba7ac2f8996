#pragma once
// The overlay font atlas: 16 columns x 6 rows of character cells for codes
// 32 to 127 (the cell of 127 holds the degree sign), one coverage byte per
// pixel. Rasterized once when the renderer initializes.

#include <cstdint>
#include <string>
#include <vector>

namespace vl {

inline constexpr int kFontAtlasColumns = 16;
inline constexpr int kFontAtlasRows = 6;
inline constexpr int kFontFirstCode = 32;
inline constexpr int kFontLastCode = 127;

struct FontAtlasImage {
    int cellWidth = 0;
    int cellHeight = 0;
    int width = 0;  // kFontAtlasColumns x cellWidth
    int height = 0; // kFontAtlasRows x cellHeight
    std::vector<uint8_t> coverage; // width x height, row by row
};

struct FontCell {
    int column = 0;
    int row = 0;
};

// The cell of character code `code` (32..127).
FontCell fontCellOf(int code);

// The character drawn into the cell of `code`: itself, or U+00B0 for 127.
wchar_t fontCellCharacter(int code);

// Draws the atlas with the system's font rasterizer. False with a reason
// where there is none.
bool rasterizeFontAtlas(FontAtlasImage& out, std::wstring& error);

} // namespace vl
