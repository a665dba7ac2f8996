#pragma once
// Writing a picture of 8-bit B, G, R, A rows as a PNG file. Any thread that
// may use COM on Windows.

#include <cstdint>
#include <string>

namespace vl {

// `pixels` holds width x height x 4 bytes. False on any failure; a partly
// written file may remain.
bool writePngFile(const std::wstring& path, const uint8_t* pixels, uint32_t width, uint32_t height);

} // namespace vl
