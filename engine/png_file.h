#pragma once
// Writing a picture of 8-bit B, G, R, A rows as a PNG file. Any thread that
// may use COM on Windows.

#include <cstdint>
#include <string>

namespace vl {

// `pixels` holds width x height x 4 bytes. False on any failure; a partly
// written file may remain. An existing file of that name is replaced.
bool writePngFile(const std::wstring& path, const uint8_t* pixels, uint32_t width, uint32_t height);

// Writes the picture as a new file: at `path`, or when that name is taken at
// the first free numberedPath of it. An existing file is never replaced, even
// by another writer racing for the same name. `written` (when given)
// receives the name used. False when nothing could be written; no partial
// or temporary file remains then.
bool writeNewPngFile(const std::wstring& path, const uint8_t* pixels, uint32_t width, uint32_t height,
                     std::wstring* written);

// `path` itself for n <= 1, else "name (n).ext" ("name (n)" without an extension).
std::wstring numberedPath(const std::wstring& path, int n);

} // namespace vl
