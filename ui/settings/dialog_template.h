#pragma once
// An extended dialog template written into memory, word by word, for
// CreateDialogIndirectParamW: the page header with its font, then one item
// per control. Portable (styles are plain numbers); one builder per page.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vl {

struct DialogTemplate {
    std::vector<uint16_t> words;
    int32_t page = 0;
    size_t itemCountPosition = 0; // word index of the header's item count

    // The header: version 1, signature 0xFFFF, `style`, no items yet, the
    // given size in dialog units, no menu, class or title, 9 point
    // "Segoe UI" (weight 400, charset 1).
    void addHeader(uint32_t style, int16_t width, int16_t height);
    // One item on a four-byte boundary; `style` gets `childVisibleStyle` added.
    void addItem(const std::wstring& className, const std::wstring& text, int32_t id, uint32_t style,
                 int16_t x, int16_t y, int16_t width, int16_t height, uint32_t extendedStyle);
    void addString(const std::wstring& text);
    void addDword(uint32_t value);
    uint16_t itemCount() const;

    // WS_CHILD | WS_VISIBLE, added to every item.
    static constexpr uint32_t childVisibleStyle = 0x40000000u | 0x10000000u;
};

} // namespace vl
