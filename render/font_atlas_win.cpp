/*
 * Draws the overlay's characters with GDI into an off-screen 32-bit bitmap and keeps one channel
 * of it as coverage. rasterizeFontAtlas fills an AtlasCanvas in order: device context, font, then
 * the bitmap, whose size follows from the font's metrics. A failed step returns early with a
 * reason and an empty image, and the canvas destructor releases what had been created by then.
 */
#include "render/font_atlas.h"

#include "core/text.h"

#include <windows.h>

#include <cstring>

namespace vl {
namespace {

// The GDI objects of one rasterization, released in reverse order.
struct AtlasCanvas {
    HDC dc = nullptr;
    HFONT font = nullptr;
    HGDIOBJ previousFont = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previousBitmap = nullptr;
    void* bits = nullptr;

    // GDI does not delete a bitmap or font properly while it is selected into a device context, so
    // the previous object is put back first. The context goes last because those selections need
    // it. Null members mark steps that were not reached.
    ~AtlasCanvas() {
        if (previousBitmap != nullptr) {
            SelectObject(dc, previousBitmap);
        }
        if (bitmap != nullptr) {
            DeleteObject(bitmap);
        }
        if (previousFont != nullptr) {
            SelectObject(dc, previousFont);
        }
        if (font != nullptr) {
            DeleteObject(font);
        }
        if (dc != nullptr) {
            DeleteDC(dc);
        }
    }
};

bool createBitmap(AtlasCanvas& canvas, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // The pixel memory behind `bits` belongs to the bitmap and goes away with it, so it must be
    // read while the canvas exists.
    canvas.bitmap = CreateDIBSection(canvas.dc, &info, DIB_RGB_COLORS, &canvas.bits, nullptr, 0);
    if (canvas.bitmap == nullptr || canvas.bits == nullptr) {
        return false;
    }
    canvas.previousBitmap = SelectObject(canvas.dc, canvas.bitmap);
    return true;
}

} // namespace

bool rasterizeFontAtlas(FontAtlasImage& out, std::wstring& error) {
    out = FontAtlasImage{};
    AtlasCanvas canvas;
    canvas.dc = CreateCompatibleDC(nullptr);
    if (canvas.dc == nullptr) {
        error = L"CreateCompatibleDC: " + windowsErrorText(GetLastError());
        return false;
    }
    // The negative height asks for a character height of 22 rather than a cell height. Antialiased
    // quality yields grey edges, from which the coverage is taken.
    canvas.font = CreateFontW(-22, 0, 0, 0, 600, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FF_MODERN | FIXED_PITCH, L"Consolas");
    if (canvas.font == nullptr) {
        error = L"CreateFontW: " + windowsErrorText(GetLastError());
        return false;
    }
    canvas.previousFont = SelectObject(canvas.dc, canvas.font);
    TEXTMETRICW metrics{};
    if (!GetTextMetricsW(canvas.dc, &metrics) || metrics.tmAveCharWidth <= 0 || metrics.tmHeight <= 0) {
        error = L"GetTextMetricsW gave no cell size";
        return false;
    }
    // A fixed-pitch font is requested, so the average width serves for all cells. A 12 x 26 cell
    // would give an atlas of 192 x 156.
    const int cellWidth = metrics.tmAveCharWidth;
    const int cellHeight = metrics.tmHeight;
    const int width = kFontAtlasColumns * cellWidth;
    const int height = kFontAtlasRows * cellHeight;
    if (!createBitmap(canvas, width, height)) {
        error = L"CreateDIBSection: " + windowsErrorText(GetLastError());
        return false;
    }
    // White on black makes a channel's value the coverage itself: 0 outside a glyph, 255 inside.
    SetBkColor(canvas.dc, RGB(0, 0, 0));
    SetTextColor(canvas.dc, RGB(255, 255, 255));
    const RECT whole{0, 0, width, height};
    // With no text, ETO_OPAQUE just fills the rectangle with the background colour.
    ExtTextOutW(canvas.dc, 0, 0, ETO_OPAQUE, &whole, nullptr, 0, nullptr);
    for (int code = kFontFirstCode; code <= kFontLastCode; ++code) {
        const FontCell cell = fontCellOf(code);
        const wchar_t character = fontCellCharacter(code);
        TextOutW(canvas.dc, cell.column * cellWidth, cell.row * cellHeight, &character, 1);
    }
    // GDI may batch drawing calls; they must be completed before the bitmap memory is read
    // directly.
    GdiFlush();

    out.cellWidth = cellWidth;
    out.cellHeight = cellHeight;
    out.width = width;
    out.height = height;
    out.coverage.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    const auto* pixels = static_cast<const uint8_t*>(canvas.bits);
    // Rows of 32-bit pixels need no padding, so one running index covers the whole bitmap.
    for (size_t i = 0; i < out.coverage.size(); ++i) {
        out.coverage[i] = pixels[i * 4 + 1]; // green of B, G, R, X
    }
    return true;
}

} // namespace vl
