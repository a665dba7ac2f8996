/*
 * Formats printf-style text into owned strings and encodes code points as UTF-8. The variadic
 * functions only start a va_list and pass it to their V forms, which must find the output size
 * themselves: the narrow one by a counting pass, the wide one by retrying with larger buffers.
 */
#include "core/text.h"

#include <cstdio>
#include <cwchar>
#include <vector>

namespace vl {

void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        // U+00E9 gives 0xC3 (0xC0 | 3) and then 0xA9 (0x80 | 0x29).
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string formatNarrowV(const char* format, va_list args) {
    // The counting pass uses up the list it reads, so it gets a copy and `args` stays unread for
    // the writing pass.
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0) {
        return {};
    }
    std::string out(static_cast<size_t>(length), '\0');
    // The extra character is the terminator, which lands on the string's own closing null.
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    return out;
}

std::string formatNarrow(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = formatNarrowV(format, args);
    va_end(args);
    return out;
}

// vswprintf has no counting mode, and it reports a short buffer and an
// encoding error alike, so the buffer grows until the text fits or a cap.
std::wstring formatWideV(const wchar_t* format, va_list args) {
    constexpr size_t kMaxChars = size_t{1} << 24;
    std::vector<wchar_t> buffer(256);
    // Sizes run 256, 1024 and so on up to exactly 2^24; an encoding error goes through them all
    // before the empty result.
    while (buffer.size() <= kMaxChars) {
        va_list attempt;
        va_copy(attempt, args);
        const int length = std::vswprintf(buffer.data(), buffer.size(), format, attempt);
        va_end(attempt);
        if (length >= 0 && static_cast<size_t>(length) < buffer.size()) {
            return std::wstring(buffer.data(), static_cast<size_t>(length));
        }
        buffer.resize(buffer.size() * 4);
    }
    return {};
}

std::wstring formatWide(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    std::wstring out = formatWideV(format, args);
    va_end(args);
    return out;
}

std::wstring errorTextWithCode(std::wstring systemText, uint32_t code) {
    while (!systemText.empty()) {
        const wchar_t last = systemText.back();
        if (last != L'\n' && last != L'\r' && last != L' ') {
            break;
        }
        systemText.pop_back();
    }
    // "Denied.\r\n" with code 5 becomes "Denied. (0x00000005)"; an empty text leaves the leading
    // space.
    return formatWide(L"%ls (0x%08X)", systemText.c_str(), static_cast<unsigned>(code));
}

} // namespace vl
