/*
 * Numbers the cells row by row: code 65 is 33 past the first, so column 1, row 2.
 */
#include "render/font_atlas.h"

namespace vl {

FontCell fontCellOf(int code) {
    return {(code - kFontFirstCode) % kFontAtlasColumns, (code - kFontFirstCode) / kFontAtlasColumns};
}

wchar_t fontCellCharacter(int code) {
    return code == kFontLastCode ? static_cast<wchar_t>(0x00B0) : static_cast<wchar_t>(code);
}

} // namespace vl
