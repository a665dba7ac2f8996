#include "ui/settings/dialog_template.h"

namespace vl {

void DialogTemplate::addString(const std::wstring& text) {
    // Text is UTF-16 in the template; natively wchar_t is wider, so code
    // points above the BMP become surrogate pairs here.
    for (const wchar_t c : text) {
        const uint32_t code = static_cast<uint32_t>(c);
        if (code > 0xFFFF) {
            const uint32_t v = code - 0x10000;
            words.push_back(static_cast<uint16_t>(0xD800 + (v >> 10)));
            words.push_back(static_cast<uint16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            words.push_back(static_cast<uint16_t>(code));
        }
    }
    words.push_back(0);
}

void DialogTemplate::addDword(uint32_t value) {
    words.push_back(static_cast<uint16_t>(value & 0xFFFF));
    words.push_back(static_cast<uint16_t>(value >> 16));
}

void DialogTemplate::addHeader(uint32_t style, int16_t width, int16_t height) {
    words.clear();
    words.push_back(1);      // version
    words.push_back(0xFFFF); // signature of an extended template
    addDword(0);             // help id
    addDword(0);             // extended style
    addDword(style);
    itemCountPosition = words.size();
    words.push_back(0);
    words.push_back(0); // x
    words.push_back(0); // y
    words.push_back(static_cast<uint16_t>(width));
    words.push_back(static_cast<uint16_t>(height));
    words.push_back(0); // no menu
    words.push_back(0); // default class
    words.push_back(0); // empty title
    words.push_back(9); // point size
    words.push_back(400);
    words.push_back(static_cast<uint16_t>(0 | (1 << 8))); // not italic, charset 1
    addString(L"Segoe UI");
}

void DialogTemplate::addItem(const std::wstring& className, const std::wstring& text, int32_t id,
                             uint32_t style, int16_t x, int16_t y, int16_t width, int16_t height,
                             uint32_t extendedStyle) {
    if (words.size() % 2 != 0) {
        words.push_back(0);
    }
    addDword(0); // help id
    addDword(extendedStyle);
    addDword(style | childVisibleStyle);
    words.push_back(static_cast<uint16_t>(x));
    words.push_back(static_cast<uint16_t>(y));
    words.push_back(static_cast<uint16_t>(width));
    words.push_back(static_cast<uint16_t>(height));
    addDword(static_cast<uint32_t>(id));
    addString(className);
    addString(text);
    words.push_back(0); // no creation data
    ++words[itemCountPosition];
}

uint16_t DialogTemplate::itemCount() const {
    return itemCountPosition < words.size() ? words[itemCountPosition] : 0;
}

} // namespace vl
