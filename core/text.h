#pragma once
// Text helpers: UTF-8 <-> wide conversion, printf-style formatting into owned
// strings, and the readable text of a Windows error code. Narrow strings hold
// UTF-8; wide strings hold UTF-16 on Windows (32-bit code points natively).
// All functions are thread-safe and report failure only through an empty result.

#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>

namespace vl {

std::wstring toWide(std::string_view utf8);
std::string toNarrow(std::wstring_view wide);

// Appends one code point as UTF-8 (surrogate values are encoded as they are).
void appendUtf8(std::string& out, char32_t code);

// Empty result for an empty output or a formatting error. Use %ls for wide
// string arguments in wide formats, on both builds.
std::string formatNarrow(const char* format, ...);
std::string formatNarrowV(const char* format, va_list args);
std::wstring formatWide(const wchar_t* format, ...);
std::wstring formatWideV(const wchar_t* format, va_list args);

// "<system text> (0x%08X)"; the system text loses trailing line breaks and spaces.
std::wstring windowsErrorText(uint32_t code);
// The portable half of windowsErrorText: trims `systemText` and appends the code.
std::wstring errorTextWithCode(std::wstring systemText, uint32_t code);

} // namespace vl
