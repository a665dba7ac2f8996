/*
 * Converts between UTF-8 and UTF-16 with the system converters and fetches system error messages.
 * Each conversion calls its converter twice, first without a buffer to learn the length, then to
 * fill a string of that size.
 */
#include "core/text.h"

#include <windows.h>

namespace vl {

std::wstring toWide(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    // The length is passed explicitly because a view need not end in a null; the count then
    // includes no terminator.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (length <= 0) {
        return {};
    }
    std::wstring out(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), length);
    return out;
}

std::string toNarrow(std::wstring_view wide) {
    if (wide.empty()) {
        return {};
    }
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    if (length <= 0) {
        return {};
    }
    std::string out(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), length, nullptr,
                        nullptr);
    return out;
}

std::wstring windowsErrorText(uint32_t code) {
    wchar_t* buffer = nullptr;
    // Inserts stay unexpanded because no arguments are supplied. The system allocates the buffer
    // and stores its address through the cast pointer, so LocalFree must release it.
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text;
    if (length > 0 && buffer != nullptr) {
        text.assign(buffer, length);
    }
    if (buffer != nullptr) {
        LocalFree(buffer);
    }
    return errorTextWithCode(std::move(text), code);
}

} // namespace vl
