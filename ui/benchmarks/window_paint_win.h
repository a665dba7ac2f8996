#pragma once
// GDI helpers shared by the benchmarks window and its graph panel: painting
// through a memory bitmap, text in a rectangle, filled rectangles. Main thread.
#include <string>
#include <windows.h>

namespace vl {

inline constexpr COLORREF kTextColour = RGB(32, 31, 30);
inline constexpr COLORREF kSecondaryColour = RGB(96, 94, 92);
inline constexpr COLORREF kFaintColour = RGB(150, 148, 146);
inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kRunningColour = RGB(0, 95, 184);
inline constexpr COLORREF kNoticeBorder = RGB(236, 208, 128);
inline constexpr COLORREF kNoticeFill = RGB(255, 244, 206);
inline constexpr COLORREF kPreviousColour = RGB(232, 118, 28);
inline constexpr COLORREF kCurrentColour = RGB(0, 120, 212);

// Draws `paint` into a compatible memory bitmap (with `font` selected and a
// transparent text background), then copies it to `dc`. Nothing for an
// empty rectangle.
template <typename Paint> void paintDoubleBuffered(HDC dc, const RECT& client, HFONT font, Paint&& paint) {
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0) {
        return;
    }
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    if (memory != nullptr && bitmap != nullptr) {
        HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
        HGDIOBJ oldFont = SelectObject(memory, font);
        SetBkMode(memory, TRANSPARENT);
        paint(memory);
        BitBlt(dc, client.left, client.top, width, height, memory, 0, 0, SRCCOPY);
        SelectObject(memory, oldFont);
        SelectObject(memory, oldBitmap);
    }
    if (bitmap != nullptr) {
        DeleteObject(bitmap);
    }
    if (memory != nullptr) {
        DeleteDC(memory);
    }
}

// DrawTextW of `text` in `rect` with the font and colour; record texts may
// hold "&", so prefix processing is always off.
void drawTextIn(HDC dc, const std::wstring& text, RECT rect, HFONT font, COLORREF colour, UINT format);
void fillRectWith(HDC dc, const RECT& rect, COLORREF colour);
// The size of a one-line text in the font.
SIZE textExtentIn(HDC dc, const std::wstring& text, HFONT font);
// The font's line height (ascent and descent).
int fontHeightIn(HDC dc, HFONT font);

} // namespace vl
