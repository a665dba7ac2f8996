#include "render/font_atlas.h"

namespace vl {

bool rasterizeFontAtlas(FontAtlasImage& out, std::wstring& error) {
    // The overlay's font comes from GDI, which only the Windows build has;
    // without an atlas the overlay draw is skipped.
    out = FontAtlasImage{};
    error = L"no font rasterizer in this build";
    return false;
}

} // namespace vl
