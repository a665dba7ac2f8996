/*
 * Turns overlay rectangles, text runs and diagnostics lines into one flat list of quads, appended
 * to a vector that may already hold others. Boxes and glyphs share one record: solidQuad leaves uv
 * at its default, whose left of -1 means solid, and glyphQuad overwrites it with an atlas cell.
 * Panel text goes through wrapPanelLines first, so that the box can be measured and added ahead of
 * the glyphs that lie on it.
 */
#include "engine/overlay_quads.h"

#include <algorithm>
#include <cmath>

namespace vl {
namespace {

constexpr int32_t kGlyphsPerRow = 16;
// '?' is character 63, and the atlas begins at character 32, so its cell is 31.
constexpr int32_t kQuestionMarkGlyph = 31;
constexpr float kPanelColour[4] = {0.0f, 0.0f, 0.0f, 0.55f};
constexpr float kPanelTextColour[4] = {0.85f, 0.95f, 1.0f, 0.95f};
// The panel's box ends this far right of its text's width: 24 pixels of
// margin before the text, 10 after it.
constexpr float kPanelRightMargin = 34.0f;
const std::wstring kContinuationIndent = L"  ";

void setColour(OverlayQuad& quad, float r, float g, float b, float a) {
    quad.colour[0] = r;
    quad.colour[1] = g;
    quad.colour[2] = b;
    quad.colour[3] = a;
}

OverlayQuad solidQuad(float x0, float y0, float x1, float y1) {
    OverlayQuad quad;
    quad.rect[0] = x0;
    quad.rect[1] = y0;
    quad.rect[2] = x1;
    quad.rect[3] = y1;
    return quad;
}

// (x, y) is the cell's top-left corner. For 'A' (65) the glyph is 33, so column 1 and row 2; with
// 8 x 16 cells in a 128 x 96 atlas that is left 8, top 32, and a uv of 0.0625, 0.333, 0.125, 0.5.
OverlayQuad glyphQuad(int32_t code, float x, float y, const FontGrid& font) {
    OverlayQuad quad = solidQuad(x, y, x + font.cellWidth, y + font.cellHeight);
    const int32_t glyph = glyphIndex(code);
    const float left = static_cast<float>(glyph % kGlyphsPerRow) * font.cellWidth;
    const float top = static_cast<float>(glyph / kGlyphsPerRow) * font.cellHeight;
    quad.uv[0] = left / font.atlasWidth;
    quad.uv[1] = top / font.atlasHeight;
    quad.uv[2] = (left + font.cellWidth) / font.atlasWidth;
    quad.uv[3] = (top + font.cellHeight) / font.atlasHeight;
    return quad;
}

} // namespace

int32_t glyphIndex(int32_t code) {
    return code >= 32 && code <= 127 ? code - 32 : kQuestionMarkGlyph;
}

void appendOverlayQuads(const OverlayLists& lists, const FontGrid& font, std::vector<OverlayQuad>& quads) {
    for (const OverlayRect& rect : lists.rects) {
        OverlayQuad& quad = quads.emplace_back(solidQuad(rect.x0, rect.y0, rect.x1, rect.y1));
        setColour(quad, rect.colour.r, rect.colour.g, rect.colour.b, rect.colour.a);
    }
    for (const OverlayTextRun& run : lists.texts) {
        const float length = static_cast<float>(run.text.size());
        float x = run.x;
        // A negative alignment starts the text at x, 0 centres it on x and a positive one ends it
        // there. Five characters of 8 pixels at x = 100 start at 100, 80 or 60.
        if (run.alignment >= 0) {
            x -= run.alignment != 0 ? length * font.cellWidth : length * font.cellWidth / 2.0f;
        }
        // run.y is the middle of the text. Both coordinates are rounded to whole pixels so that
        // glyph cells line up with the output's pixels.
        const float y = std::floor(run.y - font.cellHeight / 2.0f + 0.5f);
        x = std::floor(x + 0.5f);
        for (const char c : run.text) {
            if (c != ' ') {
                // Bytes above 127 become negative here whether or not plain char is signed, and
                // glyphIndex turns them into question marks.
                OverlayQuad& quad = quads.emplace_back(glyphQuad(static_cast<signed char>(c), x, y, font));
                setColour(quad, run.colour.r, run.colour.g, run.colour.b, run.colour.a);
            }
            x += font.cellWidth;
        }
    }
}

std::vector<std::wstring> wrapPanelLines(const std::vector<std::wstring>& lines, size_t maxChars) {
    // A limit of 0 would cut nothing off in the loop below, which would then never end.
    const size_t limit = std::max<size_t>(maxChars, 1);
    // Very narrow panels get no indent, so every piece still carries text.
    const std::wstring indent = limit > kContinuationIndent.size() ? kContinuationIndent : std::wstring();
    std::vector<std::wstring> wrapped;
    for (const std::wstring& line : lines) {
        std::wstring rest = line;
        bool broken = false;
        while (rest.size() > limit) {
            const size_t text = rest.find_first_not_of(L' ');
            // The search includes position `limit` itself, so a head may fill the limit exactly.
            // With a limit of 10, "alpha beta gamma" is cut at the space at index 10 into "alpha
            // beta" and "  gamma".
            size_t cut = rest.find_last_of(L' ', limit);
            if (cut == std::wstring::npos || text == std::wstring::npos || cut <= text) {
                cut = limit; // no space after the first word: break inside it
            }
            std::wstring head = rest.substr(0, cut);
            // For a head of spaces only, npos + 1 wraps to 0 and the whole head is erased.
            head.erase(head.find_last_not_of(L' ') + 1);
            wrapped.push_back(std::move(head));
            const size_t next = rest.find_first_not_of(L' ', cut);
            rest = next == std::wstring::npos ? std::wstring() : indent + rest.substr(next);
            broken = true;
        }
        // An empty source line stays as an empty line, but a broken line that had only spaces left
        // adds nothing more.
        if (!broken || !rest.empty()) {
            wrapped.push_back(std::move(rest));
        }
    }
    return wrapped;
}

void appendTextPanel(const std::vector<std::wstring>& source, const FontGrid& font, float viewWidth,
                     std::vector<OverlayQuad>& quads) {
    std::vector<std::wstring> lines = source;
    const float room = viewWidth - kPanelRightMargin;
    if (viewWidth > 0.0f && font.cellWidth > 0.0f) {
        // The lower bound of 1 is applied before the cast, because a view narrower than the margin
        // makes `room` negative. At 320 pixels and 8-pixel cells, 286 / 8 gives 35 characters and
        // the box ends at 314.
        lines = wrapPanelLines(source, static_cast<size_t>(std::max(room / font.cellWidth, 1.0f)));
    }
    size_t longest = 0;
    for (const std::wstring& line : lines) {
        longest = std::max(longest, line.size());
    }
    OverlayQuad& panel = quads.emplace_back(
        solidQuad(14.0f, 16.0f, kPanelRightMargin + static_cast<float>(longest) * font.cellWidth,
                  32.0f + static_cast<float>(lines.size()) * font.cellHeight));
    // The colour must be set before the glyphs are added: a later emplace_back may move the
    // vector's storage and leave `panel` dangling.
    setColour(panel, kPanelColour[0], kPanelColour[1], kPanelColour[2], kPanelColour[3]);
    for (size_t i = 0; i < lines.size(); ++i) {
        float x = 24.0f;
        const float y = 24.0f + static_cast<float>(i) * font.cellHeight;
        for (const wchar_t c : lines[i]) {
            if (c != L' ') {
                // Anything outside printable ASCII, whatever the width of wchar_t, is a question mark.
                const int32_t code = static_cast<uint32_t>(c) > 127u ? -1 : static_cast<int32_t>(c);
                OverlayQuad& quad = quads.emplace_back(glyphQuad(code, x, y, font));
                setColour(quad, kPanelTextColour[0], kPanelTextColour[1], kPanelTextColour[2],
                          kPanelTextColour[3]);
            }
            x += font.cellWidth;
        }
    }
}

} // namespace vl
